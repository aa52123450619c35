#include "common/DateFunctions.h"

#include <cstdio>

#include "base/GermanFormat.h"

namespace zev::common {

std::string ULTIMOC(std::string_view cMonth, std::string_view cYear) {
  int64_t month = leadingInteger(cMonth), year = leadingInteger(cYear);
  if (month < 1 || month > 12) return "";
  // Date::daysInMonth needs a year it can hold; the leap-year rule repeats every 400 years.
  int y = static_cast<int>(((year % 400) + 400) % 400 + 2000);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", Date::daysInMonth(y, static_cast<int>(month)));
  return buf;
}

std::string NAMEMONAT(Date dDate) { return dDate.isEmpty() ? std::string() : germanMonthName(dDate.month()); }

Date BOM(Date dDate) { return dDate.isEmpty() ? dDate : Date::fromYmd(dDate.year(), dDate.month(), 1); }

}  // namespace zev::common
