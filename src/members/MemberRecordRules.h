// The derived fields and rules of the member record, applied on every save
// of the member's main page:
//
//   ANREDE    the first 35 characters of TABELLE "ANRD" + ANREDKZ
//   KEYNAME   nameSearchKey(NAME + VNAME)  ("Müller-Lüdenscheidt", "Hans" ->
//             "MUELLERLUEDENSCHEIDTHANS")
//   ZEITSCHR  "J" when ANZETK > 0, else "N"
//   LASTS     a MITGBANK record exists and its ZAHLRYMS is not "0"
//   RECHTS    a RECHTSCH record exists and its ENDER is empty or not before today
//   PERS2     a MIPERSON record exists
//   MB        a MAHNB record exists
//   AKTENZ    blanked when the member has no RBRAKTE record
//   VERWEIS   blanked when MITGVERW has no note with that number
//   SACHB, GUELTIG  the clerk stamp (MAKESACHB) and today
//
//   MemberRecordRules rules(facts, today);
//   if (!rules.saveDerived(tables)) return;   // locked: the person was told
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "common/AppFacts.h"
#include "members/MemberTables.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct MirrorFlags {
  bool lasts = false;
  bool rechts = false;
  bool pers2 = false;
  bool mb = false;
  friend bool operator==(const MirrorFlags&, const MirrorFlags&) = default;
};

class MemberRecordRules {
 public:
  static constexpr size_t kAnredeWidth = 35;
  // The width of KEYNAME.
  static constexpr size_t kKeyNameWidth = 60;

  MemberRecordRules(common::AppFacts facts, Date today) : facts_(std::move(facts)), today_(today) {}

  // nameSearchKey(NAME + VNAME) of the texts as the person sees them.
  static std::string keyName(std::string_view name, std::string_view vname);  // at most kKeyNameWidth
  // "J" for a positive number of newspaper copies, else "N".
  static std::string magazineFlag(int anzetk);
  // The salutation text of a code: the first 35 characters of TABTEXT of
  // "ANRD" + code; "" when the row is missing.
  static Result<std::string> salutation(xbase::WorkArea& tabelle, std::string_view anredkz);

  // The mirror flags of a member from the dependent tables (each table is
  // sought in its first order; orders and records are restored).
  Result<MirrorFlags> mirror(MemberTables& tables, std::string_view cMitgnr) const;
  // Whether the member has an advice file (RBRAKTE, or BEIHILFE where the
  // association keeps a legal-aid register, whichever the tables hold).
  static Result<bool> hasAdviceFile(MemberTables& tables, std::string_view cMitgnr);
  // Whether MITGVERW holds the note VERWEIS (order IVEMITGV). A blank
  // number counts as missing.
  static Result<bool> noteExists(xbase::WorkArea& mitgverw, std::string_view cVerweis);

  // Writes every derived field above into the current record of the member
  // table, which the caller holds locked (or exclusively).
  Status applyDerived(MemberTables& tables) const;
  // The save step: locks the current member record (a record this
  // workstation holds locked already stays locked afterwards), applies the
  // derived fields, commits and unlocks. A lock held elsewhere: the notice
  // "Mitglieds-Datensatz bereits gesperrt. " and false, nothing written.
  Result<bool> saveDerived(MemberTables& tables) const;

  // The clerk stamp alone: SACHB = clerkText(), GUELTIG = today, on the
  // current record of any table with these fields (locked by the caller).
  Status stamp(xbase::WorkArea& area) const;

  const common::AppFacts& facts() const { return facts_; }
  Date today() const { return today_; }

 private:
  common::AppFacts facts_;
  Date today_;
};

}  // namespace zev::members
