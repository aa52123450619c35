// Shared routines about member numbers and fee classes that need no table.
#pragma once

#include <string>
#include <string_view>

namespace zev::common {

// Removes trailing non-digits of a member number: for the places from the
// length of the member-number picture sMitpic down to 2, as long as the
// character there is not a digit, the number is cut before it; the first
// digit found stops ("12345X" with a six-place picture gives "12345").
// Routine CHECKMITGLNR.
std::string checkedMemberNumber(std::string_view cNumber, std::string_view sMitpic);

// n + 1 when the two-character fee class is not blank, else n.
// Routine COUNTBKL.
int countFeeClass(int n, std::string_view cClass);

}  // namespace zev::common
