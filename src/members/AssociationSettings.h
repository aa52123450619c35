// The installation's settings kept by the association data dialog (window
// VEREINSSTAMM): the option flags of ZEVSTAM1 with their captions, the
// debtor class and its dues row, and the check of the condition that picks
// the resubmissions of the day.
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::members {

// One option of page "Festlegungen - 1 ": a check box, "J" when ticked.
struct OptionFlag {
  int id;
  const char* field;  // ZEVSTAM1 field; "PLZ" is a logical field, the others C1
  const char* caption;
};

class AssociationSettings {
 public:
  // The option check boxes in their order on the page.
  static const std::vector<OptionFlag>& optionFlags();

  // The federal states of the holiday rule (RESOURCE = position) and the
  // starts of dues and premiums (POSBTGAB = position).
  static const std::vector<std::string>& federalStates();
  static const std::vector<std::string>& duesStarts();

  // Gives the debtor class its dues row ("B" + class, valid from
  // `yearStart`, text "Schuldner", amount 0) when the class has none.
  // Returns whether a row was added; a blank class adds nothing.
  static Result<bool> ensureDebtorClass(xbase::WorkArea& beitrag, const std::string& debtorClass, Date yearStart);

  // The condition that picks the resubmissions of the day, tried on the
  // resubmission table WVORLAGE once with every .AND. read as .OR. and once
  // with every .OR. read as .AND., so each part is known to work. Returns
  // the error description when it fails.
  static Status checkResubmissionCondition(xbase::WorkArea& wvorlage, const std::string& condition);
};

}  // namespace zev::members
