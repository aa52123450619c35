// What setting, moving or clearing the end of a membership (or exempting a
// member) books: a credit of the months no longer owed, a charge of the
// months owed again, or - when the end is cleared before the year was
// debited - the year's dues again. The dialog asks the clerk and books;
// this class only decides.
//
//   auto plan = MembershipEnd::plan(member, years, settings.cBklKurzm);
//   if (plan.kind == MembershipEnd::Kind::kCredit) ... ask, then book plan.amount as a payment
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "members/MemberDues.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class MembershipEnd {
 public:
  struct Member {
    std::string klasse;          // BEITART (trimmed)
    Date oldEnd, newEnd;         // ENDEM when the edit began / as entered
    bool oldExempt = false, exempt = false;  // KZBFREI
    MemberDues::Yearly yearly{};  // BTRG .. BTRG3
    MemberDues::Open open{};      // OBTRG .. OBTRG3
    Money openNext;               // OBTRGNEXT
    std::string jahrw;            // JAHRW: last digit of the year debited last
  };

  enum class Kind {
    kNone,        // nothing to book
    kCredit,      // months no longer owed (or all open dues of a member exempted)
    kChargeBack,  // months owed again: the end moved later, or cleared after the year was debited
    kReactivate,  // the end is cleared before the year was debited: the year's dues again
  };
  struct Plan {
    Kind kind = Kind::kNone;
    Money amount;                                // kCredit, kChargeBack: positive
    std::string currentText = "BEITRAGSKORREKTUR";  // booking text of the current year's credit
  };

  // The plan for the entries; `shortClass` is the short-membership class
  // (its members are never credited).
  static Plan plan(const Member& m, const MemberDues::Years& years, const std::string& shortClass);

  // The year's dues of a reactivated member: the member's own amount in
  // the free-amount class "X", else the class's rate on 31 December of the
  // current year (nothing when the class has no rates).
  static Money reactivationDues(xbase::WorkArea* duesTable, const std::string& klasse, Money ownAmount,
                                const MemberDues::Years& years);
};

}  // namespace zev::members
