// Shared date routines.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"

namespace zev::common {

// Last day of the month as two characters ("31", "30", "29", "28"); month and
// year are texts as typed ("02", "2024"). February has 29 days in the leap
// years of the Gregorian calendar (2000 yes, 2100 no). A month outside 1..12
// gives "".
std::string ULTIMOC(std::string_view cMonth, std::string_view cYear);
// German month name of the date ("März"); "" for the empty date.
std::string NAMEMONAT(Date dDate);
// First day of the date's month; the empty date stays empty.
Date BOM(Date dDate);

}  // namespace zev::common
