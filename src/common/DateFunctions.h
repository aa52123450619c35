// Shared date routines.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"

namespace zev::common {

// Last day of the month as two characters ("31", "30", "29", "28"); month and
// year are texts as typed ("02", "2024"). February has 29 days in the leap
// years of the Gregorian calendar (2000 yes, 2100 no). A month outside 1..12
// gives "".
// Routine ULTIMOC.
std::string lastDayOfMonthText(std::string_view cMonth, std::string_view cYear);
// German month name of the date ("März"); "" for the empty date.
// Routine NAMEMONAT.
std::string monthName(Date dDate);
// First day of the date's month; the empty date stays empty.
// Routine BOM.
Date firstOfMonth(Date dDate);

// The descending date key of journal, resubmission and attachment rows:
// 10000000 divided by the date read as the number yyyymmdd, with 10 decimals
// (rounded half up), so that ascending order lists later dates first. The
// empty date gives 0 (the division by zero gives 0).
// Routine IFELD.
Decimal descendingDateKey(Date dDate);
// The key as the field holds it: 12 places with 10 decimals ("0.4940637988").
// Routine IFELDTEXT.
std::string descendingDateKeyText(Date dDate);

}  // namespace zev::common
