#include "base/Date.h"

#include <cctype>
#include <cstdio>

namespace zev {
namespace {

// Julian day number of a proleptic Gregorian date (Fliegel & Van Flandern).
int32_t toJulian(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void fromJulianDay(int32_t jd, int& y, int& m, int& d) {
  int a = jd + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int dd = (4 * c + 3) / 1461;
  int e = c - 1461 * dd / 4;
  int mm = (5 * e + 2) / 153;
  d = e - (153 * mm + 2) / 5 + 1;
  m = mm + 3 - 12 * (mm / 10);
  y = 100 * b + dd - 4800 + mm / 10;
}

bool allBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '.' && c != '\0' && c != '/' && c != '-') return false;
  return true;
}

}  // namespace

bool Date::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Date::daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

bool Date::isValidYmd(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

Date Date::fromYmd(int y, int m, int d) {
  Date r;
  if (isValidYmd(y, m, d)) r.jd_ = toJulian(y, m, d);
  return r;
}

Date Date::fromDtos(std::string_view s) {
  if (s.size() < 8) return {};
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++pos) {
      if (!std::isdigit(static_cast<unsigned char>(s[pos]))) return {};
      v[i] = v[i] * 10 + (s[pos] - '0');
    }
  }
  return fromYmd(v[0], v[1], v[2]);
}

int Date::expandYear(int yy, int currentYear) {
  int first = currentYear - 80;  // first year of the window
  int century = first - first % 100;
  int y = century + yy;
  if (y < first) y += 100;
  return y;
}

std::optional<Date> Date::parseGerman(std::string_view s, int currentYear) {
  if (allBlank(s)) return Date{};
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int idx = 0;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (digits[idx] >= 4) return std::nullopt;
      parts[idx] = parts[idx] * 10 + (c - '0');
      ++digits[idx];
    } else if (c == '.' || c == '/' || c == '-') {
      if (++idx > 2) return std::nullopt;
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  if (idx != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] == 0) return std::nullopt;
  int year = parts[2];
  if (digits[2] <= 2) year = expandYear(year, currentYear);
  else if (digits[2] == 3) return std::nullopt;
  Date d = fromYmd(year, parts[1], parts[0]);
  if (d.isEmpty()) return std::nullopt;
  return d;
}

int Date::year() const {
  if (isEmpty()) return 0;
  int y, m, d;
  fromJulianDay(jd_, y, m, d);
  return y;
}
int Date::month() const {
  if (isEmpty()) return 0;
  int y, m, d;
  fromJulianDay(jd_, y, m, d);
  return m;
}
int Date::day() const {
  if (isEmpty()) return 0;
  int y, m, d;
  fromJulianDay(jd_, y, m, d);
  return d;
}

int Date::dayOfWeek() const {
  if (isEmpty()) return 0;
  return (jd_ + 1) % 7 + 1;  // JD 0 was a Monday; dBASE counts Sunday as 1
}

std::string Date::toDtos() const {
  if (isEmpty()) return std::string(8, ' ');
  int y, m, d;
  fromJulianDay(jd_, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

std::string Date::toGerman() const {
  if (isEmpty()) return "  .  .    ";
  int y, m, d;
  fromJulianDay(jd_, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

Date Date::addMonths(int n) const {
  if (isEmpty()) return *this;
  int y, m, d;
  fromJulianDay(jd_, y, m, d);
  int total = y * 12 + (m - 1) + n;
  int ny = total / 12, nm = total % 12 + 1;
  int last = daysInMonth(ny, nm);
  return fromYmd(ny, nm, d > last ? last : d);
}

Date Date::endOfMonth() const {
  if (isEmpty()) return *this;
  return fromYmd(year(), month(), daysInMonth(year(), month()));
}

std::string DateTime::timeText() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour(), minute(), second());
  return buf;
}

}  // namespace zev
