#include "mail/MailDate.h"

#include <fmt/format.h>

namespace zev::mail {

namespace {

// The last Sunday of a month.
Date lastSunday(int year, int month) {
  Date d = Date::fromYmd(year, month, Date::daysInMonth(year, month));
  return d.addDays(-(d.dayOfWeek() - 1));
}

}  // namespace

bool isGermanSummerTime(const DateTime& t) {
  if (t.date.isEmpty()) return false;
  Date start = lastSunday(t.date.year(), 3);
  Date end = lastSunday(t.date.year(), 10);
  if (t.date < start || t.date > end) return false;
  if (t.date == start) return t.hour() >= 2;
  if (t.date == end) return t.hour() < 3;  // the repeated hour counts as summer time
  return true;
}

std::string rfc5322Date(const DateTime& t) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return fmt::format("{}, {} {} {} {:02}:{:02}:{:02} {}", kDays[t.date.dayOfWeek() - 1], t.date.day(),
                     kMonths[t.date.month() - 1], t.date.year(), t.hour(), t.minute(), t.second(),
                     isGermanSummerTime(t) ? "+0200" : "+0100");
}

}  // namespace zev::mail
