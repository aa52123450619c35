#include "common/DateFunctions.h"

#include <cstdio>

#include "base/GermanFormat.h"

namespace zev::common {

std::string lastDayOfMonthText(std::string_view cMonth, std::string_view cYear) {
  int64_t month = leadingInteger(cMonth), year = leadingInteger(cYear);
  if (month < 1 || month > 12) return "";
  // Date::daysInMonth needs a year it can hold; the leap-year rule repeats every 400 years.
  int y = static_cast<int>(((year % 400) + 400) % 400 + 2000);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", Date::daysInMonth(y, static_cast<int>(month)));
  return buf;
}

std::string monthName(Date dDate) { return dDate.isEmpty() ? std::string() : germanMonthName(dDate.month()); }

Date firstOfMonth(Date dDate) { return dDate.isEmpty() ? dDate : Date::fromYmd(dDate.year(), dDate.month(), 1); }

Decimal descendingDateKey(Date dDate) {
  if (dDate.isEmpty()) return Decimal(0, 10);
  const int64_t n = static_cast<int64_t>(dDate.year()) * 10000 + dDate.month() * 100 + dDate.day();
  const int64_t numerator = 100000000000000000LL;  // 10000000 with 10 decimals
  return Decimal((numerator + n / 2) / n, 10);
}

std::string descendingDateKeyText(Date dDate) { return formatStr(descendingDateKey(dDate), 12, 10); }

}  // namespace zev::common
