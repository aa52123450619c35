// Calendar date with an empty state, as dBASE tables keep them.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zev {

class Date {
 public:
  Date() = default;  // the empty date

  // Returns the empty date when year/month/day is not a real date.
  static Date fromYmd(int year, int month, int day);
  static Date fromJulian(int32_t julianDay) { Date d; d.jd_ = julianDay < 0 ? 0 : julianDay; return d; }
  // "yyyymmdd" as stored in DBF files; blanks or an invalid date give the empty date.
  static Date fromDtos(std::string_view s);
  // "dd.mm.yyyy", "dd.mm.yy", "d.m.yy" as typed by a clerk. Two-digit years fall
  // into the hundred years that begin 80 years before currentYear. Blank or
  // "  .  .    " gives the empty date; an impossible date gives std::nullopt.
  static std::optional<Date> parseGerman(std::string_view s, int currentYear);
  static bool isValidYmd(int year, int month, int day);
  static int daysInMonth(int year, int month);
  static bool isLeapYear(int year);
  // The century rule for two-digit years.
  static int expandYear(int twoDigitYear, int currentYear);

  bool isEmpty() const { return jd_ == 0; }
  int32_t julian() const { return jd_; }  // 0 for the empty date
  int year() const;
  int month() const;
  int day() const;
  // 1 = Sunday … 7 = Saturday (dBASE DOW()); 0 for the empty date.
  int dayOfWeek() const;

  std::string toDtos() const;    // "yyyymmdd", eight blanks when empty
  std::string toGerman() const;  // "dd.mm.yyyy", "  .  .    " when empty

  Date addDays(int32_t n) const { return isEmpty() ? *this : fromJulian(jd_ + n); }
  // Same day n months later, clamped to the month's last day.
  Date addMonths(int n) const;
  Date endOfMonth() const;

  friend auto operator<=>(const Date&, const Date&) = default;

 private:
  int32_t jd_ = 0;
};

// Wall-clock time of the local time zone.
struct DateTime {
  Date date;
  int secondsOfDay = 0;  // 0 .. 86399
  int millis = 0;

  int hour() const { return secondsOfDay / 3600; }
  int minute() const { return secondsOfDay / 60 % 60; }
  int second() const { return secondsOfDay % 60; }
  std::string timeText() const;  // "hh:mm:ss"
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace zev
