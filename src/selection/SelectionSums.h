// The program functions of member conditions and the pseudo-fields that
// stand for them:
//   openAmounts()  (SUMOBG, MITGLIED->SUMOBG)   all open amounts of the member
//               and the open premiums of its RECHTSCH record;
//   openAmountsWithoutDues() (SUM1OBG, MITGLIED->SUM1OBG) the same without OBTRG, the
//               current year's dues;
//   openPremiums() (RECHTSCH->SUMOPRM)          the open premiums.
// Each function finds the member's RECHTSCH record itself when the table
// does not stand on it, so a condition gives the same sums whoever
// positioned the tables (a member without an insurance record adds nothing).
//
//   SelectionSums sums(*mitglied, *rechtsch);
//   FunctionRegistry reg;
//   sums.registerView(reg);              // functions and pseudo-fields
#pragma once

#include <cstdint>

#include "base/Money.h"
#include "base/Status.h"
#include "xbase/expr/FunctionRegistry.h"
#include "xbase/WorkArea.h"

namespace zev::selection {

class SelectionSums {
 public:
  // The member table and the insurance table (RECHTSCH); both must stay open
  // while conditions compiled with the registry are evaluated. `rechtsch`
  // may be nullptr: the premiums are then 0.
  SelectionSums(xbase::WorkArea& mitglied, xbase::WorkArea* rechtsch);

  // Registers SUMMEOBG, SUMME1OBG, SUMMEOPRM and the pseudo-fields.
  Status registerView(xbase::expr::FunctionRegistry& registry) const;

  // The sums for the member record the member table stands on.
  Result<Money> openAmounts() const;
  Result<Money> openAmountsWithoutDues() const;
  Result<Money> openPremiums() const;

 private:
  // Puts RECHTSCH on the member's record (first order keyed by MITGNR)
  // unless it stands there already.
  Status followMember() const;

  xbase::WorkArea& mitglied_;
  xbase::WorkArea* rechtsch_;
  // The member record RECHTSCH was last sought for (a member without an
  // insurance record leaves RECHTSCH at its end).
  mutable uint32_t soughtFor_ = 0;
};

}  // namespace zev::selection
