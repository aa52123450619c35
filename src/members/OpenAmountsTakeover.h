// Window OBG_M11, "Offene Beträge setzen": all open amounts of a member set
// by hand, used to take over balances from an earlier system. Fifteen
// amounts: dues of the next, current and three earlier years (OBTRGNEXT,
// OBTRG..OBTRG3), the premiums of the same years (OPRMNEXT, OPRM1..OPRM4,
// only with an insurance whose class is not "*"), and the fees (OAUFNG,
// OMAHNG, ONACHG1, ONACHG2, OALLG).
//
// With `replaceJournal` the member's journal is replaced by at most three
// rows of kind "00", one per group whose sum is not zero ("ALTSYSTEM",
// "ALTSYSTEM PRÄMIE", "ALTSYSTEM GEBÜHREN"; SOLL = -sum, a negative sum as
// HABEN). The replacement is all or nothing: the new rows are written
// first, then every old row is locked, and only then are the old rows
// deleted. A row that cannot be appended, or an old row another
// workstation holds, takes the new rows out again and leaves the journal
// as it was; the amounts are then not written either.
//
//   OpenAmountsTakeover t(ui, facts, tables, journal, today);
//   OpenAmountsTakeover::Entry e; e.amounts[1] = Money::fromEuro(60);   // OBTRG
//   if (!t.save("1000042", e)) ...   // told: "Fehler beim Buchen"
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "members/MemberTables.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class OpenAmountsTakeover {
 public:
  static constexpr int kAmounts = 15;
  // The field of each amount (rows 1-5 dues, 6-10 premiums, 11-15 fees).
  static const std::array<const char*, kAmounts>& fields();
  static bool isPremium(int index) { return index >= 5 && index < 10; }

  struct Entry {
    std::array<Money, kAmounts> amounts{};
    bool replaceJournal = false;  // check box 1068 "Bestehende Journaleinträge löschen"
    std::string beitart;          // 1066: the member's dues class
    Money btrg;                   // 1029: its yearly amount (0 without class)
    bool insured = false;         // the member has an insurance whose class is not "*"
    std::string pkl;              // 1067
    Money prm1;                   // 1030
  };
  // The three group sums: dues, premiums, fees.
  static std::array<Money, 3> groupSums(const Entry& e);

  OpenAmountsTakeover(Ui& ui, common::AppFacts facts, MemberTables& tables, xbase::WorkArea& journal, Date today)
      : ui_(ui), facts_(std::move(facts)), tables_(tables), journal_(journal), today_(today) {}

  // Writes the amounts (and replaces the journal); false when nothing was
  // written (the clerk was told why, then "Fehler beim Buchen").
  bool save(std::string_view mitgnr, const Entry& e);

 private:
  bool replaceJournal(std::string_view mitgnr, const Entry& e);
  void takeOut(const std::vector<uint32_t>& rows);

  Ui& ui_;
  common::AppFacts facts_;
  MemberTables& tables_;
  xbase::WorkArea& journal_;
  Date today_;
};

}  // namespace zev::members
