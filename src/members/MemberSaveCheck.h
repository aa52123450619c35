// The checks of saving the member data, in the order the clerk meets them:
// first the person of a new member (number, name, the same person stored
// already), then the membership (dues class, age, postcode, dates). Each
// check gives the first finding: a stop (the message, the dialog stays in
// its mode at the field) or a question the clerk may accept; an accepted
// question is passed back in `accepted` and the check goes on behind it.
//
//   MemberSaveCheck check(entries, context);
//   std::set<frs::Id> accepted;
//   while (auto f = check.person(accepted)) {
//     if (f->kind == MemberSaveCheck::Kind::kStop || !ask(*f)) return stay(f->field);
//     accepted.insert(f->id);
//   }
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/Date.h"
#include "base/Ui.h"
#include "members/MemberNumberFormat.h"
#include "members/MemberTexts.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class MemberSaveCheck {
 public:
  // The entry a finding points the clerk to.
  enum class Field { kMitgnr, kName, kBeitart, kKzbfrei, kGebdat, kPlz, kAufndat, kBtgab, kEndem };
  // kStop: told, not saved; kYesNo / kOkCancel: asked, "Ja" / "OK" goes on.
  enum class Kind { kStop, kYesNo, kOkCancel };

  struct Finding {
    frs::Id id;
    Kind kind = Kind::kStop;
    Field field = Field::kMitgnr;
    std::string title;  // "Hinweis", "Hinweis 2.P", "Hinweis auf ehemalige Mitglieder"
    std::string text;
    MessageIcon icon = MessageIcon::Exclamation;
    int defaultButton = 0;  // a question of the same person defaults to "Nein"
  };

  // What the clerk entered (trimmed) and what was stored when the edit began.
  struct Entries {
    bool isNew = false;
    std::string nr, name, vname, plz, klasse;
    bool exempt = false, oldExempt = false;
    Date gebdat, aufn, btgab, endem, oldBtgab;
  };
  // The tables the person checks search (each may be absent) and the dates.
  struct Context {
    Date today;
    int currentYear = 0;  // the current accounting year
    xbase::WorkArea* members = nullptr;        // MITGLIED
    xbase::WorkArea* secondPersons = nullptr;  // MIPERSON
    xbase::WorkArea* notes = nullptr;          // MITGVERW
    std::optional<MemberNumberFormat> numberFormat;  // a new number must fit it
  };

  MemberSaveCheck(Entries e, Context c) : e_(std::move(e)), c_(c) {}

  // A new member's number and name, and the same person stored already
  // (a member, a second person, notes on a former member). Nothing for a
  // changed member.
  std::optional<Finding> person(const std::set<frs::Id>& accepted) const;
  // The dues class (or the exemption taken back), the age, the postcode,
  // the admission date, the dues start and the end of membership.
  std::optional<Finding> membership(const std::set<frs::Id>& accepted) const;

 private:
  static Finding stop(frs::Id id, Field field, std::string_view value = {});

  Entries e_;
  Context c_;
};

}  // namespace zev::members
