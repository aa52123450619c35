#include "payments/sepa/PublicHolidays.h"

#include <string_view>

namespace zev::payments::sepa {
namespace {

using R = HolidayRegion;

bool in(R region, std::string_view codes) { return codes.find(static_cast<char>(region)) != std::string_view::npos; }

// The Wednesday before 23 November.
Date dayOfRepentance(int year) {
  Date d = Date::fromYmd(year, 11, 22);
  while (d.dayOfWeek() != 4) d = d.addDays(-1);  // 4 = Wednesday
  return d;
}

bool isFixedHoliday(R region, int year, int month, int day) {
  switch (month * 100 + day) {
    case 101:
    case 501:
    case 1225:
    case 1226: return true;
    case 1003: return year >= 1990;
    case 106: return in(region, "12EX");
    case 308: return (region == R::Berlin && year >= 2019) || (region == R::MecklenburgVorpommern && year >= 2023);
    case 508: return region == R::Berlin && (year == 2020 || year == 2025);
    case 808: return region == R::Augsburg;
    case 815: return in(region, "CX");
    case 920: return region == R::Thueringen && year >= 2019;
    case 1031: return in(region, "48DEG") || year == 2017 || (year >= 2018 && in(region, "569F"));
    case 1101: return in(region, "12ABCX");
    default: return false;
  }
}

}  // namespace

HolidayRegion holidayRegionFromResource(int resource) {
  static constexpr std::string_view kCodes = "123456789ABCDEFGX";
  if (resource < 0 || resource >= static_cast<int>(kCodes.size())) resource = 0;
  return static_cast<HolidayRegion>(kCodes[static_cast<size_t>(resource)]);
}

Date easterSunday(int year) {
  // The anonymous Gregorian algorithm (Meeus/Jones/Butcher); it gives the
  // same dates as Gauss's rule with its two exceptions.
  int a = year % 19;
  int b = year / 100;
  int c = year % 100;
  int d = b / 4;
  int e = b % 4;
  int f = (b + 8) / 25;
  int g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4;
  int k = c % 4;
  int l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  int month = (h + l - 7 * m + 114) / 31;
  int day = (h + l - 7 * m + 114) % 31 + 1;
  return Date::fromYmd(year, month, day);
}

bool isPublicHoliday(HolidayRegion region, Date date) {
  if (date.isEmpty()) return false;
  int year = date.year();
  if (isFixedHoliday(region, year, date.month(), date.day())) return true;
  int fromEaster = date.julian() - easterSunday(year).julian();
  switch (fromEaster) {
    case -2:  // Good Friday
    case 0:   // Easter Sunday
    case 1:   // Easter Monday
    case 39:  // Ascension
    case 49:  // Whit Sunday
    case 50:  // Whit Monday
      return true;
    case 60:  // Corpus Christi
      return in(region, "127ABCX");
    default: break;
  }
  if (date == dayOfRepentance(year)) return year <= 1994 || region == R::Sachsen;
  return false;
}

bool isTarget2ClosingDay(Date date) {
  if (date.isEmpty()) return false;
  int dow = date.dayOfWeek();
  if (dow == 1 || dow == 7) return true;
  int md = date.month() * 100 + date.day();
  if (md == 101 || md == 501 || md == 1225 || md == 1226) return true;
  int fromEaster = date.julian() - easterSunday(date.year()).julian();
  return fromEaster == -2 || fromEaster == 1;
}

}  // namespace zev::payments::sepa
