#include "members/FreePremiumAmount.h"

#include "common/AmountFunctions.h"

namespace zev::members {

FreePremiumAmount::Mode FreePremiumAmount::modeOf(char dialogMode) {
  switch (dialogMode) {
    case 'N':
    case 'D':
      return Mode::New;
    case 'E':
    case 'S':
      return Mode::Change;
    default:
      return Mode::Show;
  }
}

std::string FreePremiumAmount::check(Money amount) { return amount < Money() ? kNegative : std::string(); }

std::string FreePremiumAmount::changeQuestion(Money amount) {
  return "Prämienklasse X erhält den Wert " + common::formatAmount(amount) +
         " .\r\nEventuelle Sollstellungen bitte manuell buchen.";
}

PremiumComputation::NewInsurance FreePremiumAmount::premiumsOfNew(Money amount, const MemberDues::Years& years,
                                                                  Date s, Date t) {
  return PremiumComputation::forFreeAmount(amount, years, s, t);
}

}  // namespace zev::members
