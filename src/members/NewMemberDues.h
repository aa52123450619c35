// The dues and fees of a member being admitted, from the dues table: the
// fee rows ("G" + kind) valid at the dues start, the class's rates, the
// free-amount class "X" with the yearly amount the clerk gave. The dialog
// asks the question of a start in the next year and shows a refusal.
//
//   auto out = NewMemberDues::compute(beitrag, entries, years);
//   if (!out.refusal.empty()) ...;   // told, the dialog stays at the dues start
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "members/MemberDues.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class NewMemberDues {
 public:
  struct Entries {
    std::string klasse;     // BEITART (trimmed)
    bool exempt = false;    // KZBFREI
    Date btgab, endem;
    Money classXAmount;     // the yearly amount of class "X"
    int posBtgAb = 0;       // POSBTGAB: 6 and more: taken over, nothing debited
    std::string shortClass; // the short-membership class
  };
  struct Outcome {
    MemberDues::NewMember dues;
    // No class or a start after the current year: only the yearly amounts
    // are kept; the clerk is asked whether the admission counts for next year.
    bool askNextYear = false;
    std::string refusal;  // a message: the class has no (valid) rates
  };

  static Outcome compute(xbase::WorkArea* duesTable, const Entries& e, const MemberDues::Years& years, int currentYear);
};

}  // namespace zev::members
