// The rules of window X_PKLASSE ("Prämienklasse X"): the yearly premium of
// a legal-protection insurance of the free-amount class "X", which has no
// rates in the dues table. The insurance dialog opens the window in its own
// mode: viewing shows the stored PRM1, a changed insurance edits it, a new
// one starts empty.
//
//   if (auto refusal = FreePremiumAmount::check(amount); !refusal.empty()) ...
//   New:    FreePremiumAmount::premiumsOfNew(amount, years, prmgab, ender)
//           debits amount / 12 x the months of the current year from the
//           premium start (nothing when it lies after the current year)
//   Change: ask FreePremiumAmount::changeQuestion(amount); Yes writes PRM1
//           and PKL "X" at once (InsuranceBooking::setFreeAmount), nothing
//           is booked.
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "members/MemberDues.h"
#include "members/PremiumComputation.h"

namespace zev::members {

class FreePremiumAmount {
 public:
  enum class Mode : char { Show = 'A', Change = 'E', New = 'N' };

  static constexpr const char* kTitle = "Prämienklasse X";
  static constexpr const char* kNegative = "Wert darf nicht negativ sein.";

  // The window's mode for the insurance dialog's mode ('N' and 'D' new,
  // 'E' and the save question change, anything else shows).
  static Mode modeOf(char dialogMode);
  // Empty when the amount may be taken, else the message that refuses it.
  static std::string check(Money amount);
  // The question before a change of the amount of an insurance.
  static std::string changeQuestion(Money amount);
  // The premiums of a new insurance of the class: PRM1 the amount, the
  // current year debited from the month of the premium start `s` (January
  // when it lies earlier) up to December or the end `t`.
  static PremiumComputation::NewInsurance premiumsOfNew(Money amount, const MemberDues::Years& years, Date s,
                                                        Date t);
};

}  // namespace zev::members
