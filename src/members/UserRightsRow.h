// A row of the users' rights (RECHTE) as the rights dialog saves it: a
// running number and a login name that the sign-on can match.
#pragma once

#include <string>

#include "base/Status.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::members {

class UserRightsRow {
 public:
  // Refuses a row without running number ("Bitte geben Sie eine lfd.
  // Nummer (z.B.: >01<) ein!") and a login name with a character the
  // sign-on cannot match ("Zeichen >ä< nicht erlaubt.").
  static Status check(const std::string& runningNumber, const std::string& loginName);
  // The running number a new row gets: one more than the highest, two digits.
  static Result<std::string> nextNumber(xbase::WorkArea& rechte);
};

}  // namespace zev::members
