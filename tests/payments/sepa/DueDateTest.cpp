// Due dates the run proposes in several states, around Easter, Christmas
// and New Year, and the public holidays by the rules of their year.
#include <gtest/gtest.h>

#include "payments/sepa/DueDate.h"
#include "payments/sepa/PublicHolidays.h"

namespace zev::payments::sepa {
namespace {

using R = HolidayRegion;

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }
DateTime at(Date d, int hour, int minute = 0) { return DateTime{d, hour * 3600 + minute * 60, 0}; }

TEST(PublicHolidays, EasterSundayOfManyYears) {
  struct Case {
    int year, month, day;
  } cases[] = {
      {1954, 4, 18}, {1981, 4, 19}, {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2019, 4, 21}, {2024, 3, 31},
      {2025, 4, 20}, {2026, 4, 5},  {2027, 3, 28}, {2038, 4, 25}, {2049, 4, 18}, {2285, 3, 22},
  };
  for (const auto& c : cases) EXPECT_EQ(easterSunday(c.year), ymd(c.year, c.month, c.day)) << c.year;
}

TEST(PublicHolidays, HolidaysOfTheStatesByTheRulesOfTheirYear) {
  struct Case {
    const char* what;
    Date date;
    const char* holidayIn;  // region codes
  } cases[] = {
      {"New Year", ymd(2026, 1, 1), "123456789ABCDEFGX"},
      {"Epiphany", ymd(2026, 1, 6), "12EX"},
      {"Women's Day 2018: not yet", ymd(2018, 3, 8), ""},
      {"Women's Day 2019", ymd(2019, 3, 8), "3"},
      {"Women's Day 2023", ymd(2023, 3, 8), "38"},
      {"Maundy Thursday: nowhere", ymd(2026, 4, 2), ""},
      {"Good Friday", ymd(2026, 4, 3), "123456789ABCDEFGX"},
      {"Holy Saturday: nowhere", ymd(2026, 4, 4), ""},
      {"Easter Monday", ymd(2026, 4, 6), "123456789ABCDEFGX"},
      {"Labour Day", ymd(2026, 5, 1), "123456789ABCDEFGX"},
      {"Liberation Day 2025 in Berlin", ymd(2025, 5, 8), "3"},
      {"8 May 2026: none", ymd(2026, 5, 8), ""},
      {"Ascension", ymd(2026, 5, 14), "123456789ABCDEFGX"},
      {"Whit Monday", ymd(2026, 5, 25), "123456789ABCDEFGX"},
      {"Corpus Christi", ymd(2026, 6, 4), "127ABCX"},
      {"Peace Festival", ymd(2026, 8, 8), "X"},
      {"Assumption", ymd(2026, 8, 15), "CX"},
      {"World Children's Day 2018: not yet", ymd(2018, 9, 20), ""},
      {"World Children's Day 2019", ymd(2019, 9, 20), "G"},
      {"German Unity", ymd(2026, 10, 3), "123456789ABCDEFGX"},
      {"Reformation Day 2016", ymd(2016, 10, 31), "48DEG"},
      {"Reformation Day 2017: everywhere", ymd(2017, 10, 31), "123456789ABCDEFGX"},
      {"Reformation Day 2018: the northern states too", ymd(2018, 10, 31), "45689DEFG"},
      {"All Saints: not in Thüringen", ymd(2027, 11, 1), "12ABCX"},
      {"Day of Repentance 2026", ymd(2026, 11, 18), "D"},
      {"Day of Repentance 1994: everywhere", ymd(1994, 11, 16), "123456789ABCDEFGX"},
      {"a Wednesday a week earlier", ymd(2026, 11, 11), ""},
      {"Christmas Eve: none", ymd(2026, 12, 24), ""},
      {"Christmas Day", ymd(2026, 12, 25), "123456789ABCDEFGX"},
      {"Boxing Day", ymd(2026, 12, 26), "123456789ABCDEFGX"},
      {"New Year's Eve: none", ymd(2026, 12, 31), ""},
  };
  const std::string all = "123456789ABCDEFGX";
  for (const auto& c : cases) {
    for (char code : all) {
      bool expected = std::string(c.holidayIn).find(code) != std::string::npos;
      EXPECT_EQ(isPublicHoliday(static_cast<R>(code), c.date), expected) << c.what << " in region " << code;
    }
  }
}

TEST(PublicHolidays, TheRegionSettingCountsTheStatesInAlphabeticalOrder) {
  EXPECT_EQ(holidayRegionFromResource(0), R::BadenWuerttemberg);
  EXPECT_EQ(holidayRegionFromResource(8), R::Niedersachsen);
  EXPECT_EQ(holidayRegionFromResource(9), R::NordrheinWestfalen);
  EXPECT_EQ(holidayRegionFromResource(15), R::Thueringen);
  EXPECT_EQ(holidayRegionFromResource(16), R::Augsburg);
  EXPECT_EQ(holidayRegionFromResource(17), R::BadenWuerttemberg);
  EXPECT_EQ(holidayRegionFromResource(-1), R::BadenWuerttemberg);
}

TEST(PublicHolidays, Target2IsClosedOnWeekendsAndSixDaysOfTheYear) {
  struct Case {
    Date date;
    bool closed;
  } cases[] = {
      {ymd(2026, 1, 1), true},   {ymd(2026, 1, 2), false},  {ymd(2026, 1, 6), false},  {ymd(2026, 4, 2), false},
      {ymd(2026, 4, 3), true},   {ymd(2026, 4, 4), true},   {ymd(2026, 4, 6), true},   {ymd(2026, 5, 1), true},
      {ymd(2026, 5, 14), false}, {ymd(2026, 5, 25), false}, {ymd(2026, 10, 3), true},  // a Saturday
      {ymd(2027, 10, 4), false}, {ymd(2026, 12, 24), false}, {ymd(2026, 12, 25), true}, {ymd(2026, 12, 28), false},
      {ymd(2026, 12, 31), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isTarget2ClosingDay(c.date), c.closed) << c.date.toGerman();
}

TEST(DueDate, TheProposalAroundEasterChristmasAndNewYear) {
  struct Case {
    const char* what;
    DateTime now;
    R region;
    Date due;
  } cases[] = {
      // Easter 2026: Good Friday 3 April, Easter Monday 6 April.
      {"Maundy Thursday 10:00: the file is in by Thursday", at(ymd(2026, 4, 2), 10), R::Hessen, ymd(2026, 4, 7)},
      {"Maundy Thursday 14:00: the bank reads it on Tuesday", at(ymd(2026, 4, 2), 14), R::Hessen, ymd(2026, 4, 8)},
      {"Maundy Thursday 12:59", at(ymd(2026, 4, 2), 12, 59), R::Sachsen, ymd(2026, 4, 7)},
      {"Saturday before Easter Monday", at(ymd(2026, 4, 4), 9), R::Bayern, ymd(2026, 4, 8)},
      {"Easter Monday itself", at(ymd(2026, 4, 6), 9), R::Berlin, ymd(2026, 4, 8)},
      // Christmas 2026: Thursday 24, Friday 25, Saturday 26 December.
      {"23 December 10:00", at(ymd(2026, 12, 23), 10), R::NordrheinWestfalen, ymd(2026, 12, 24)},
      {"23 December 14:00", at(ymd(2026, 12, 23), 14), R::NordrheinWestfalen, ymd(2026, 12, 28)},
      {"Christmas Eve 10:00", at(ymd(2026, 12, 24), 10), R::Hamburg, ymd(2026, 12, 28)},
      // New Year 2027: Friday 1 January; Epiphany Wednesday 6 January.
      {"New Year's Eve 10:00", at(ymd(2026, 12, 31), 10), R::Hamburg, ymd(2027, 1, 4)},
      {"New Year's Eve 16:00", at(ymd(2026, 12, 31), 16), R::Hamburg, ymd(2027, 1, 5)},
      {"5 January 10:00 in Hamburg", at(ymd(2027, 1, 5), 10), R::Hamburg, ymd(2027, 1, 6)},
      {"5 January 10:00 in Bayern: Epiphany", at(ymd(2027, 1, 5), 10), R::Bayern, ymd(2027, 1, 7)},
      {"5 January 10:00 in Sachsen-Anhalt", at(ymd(2027, 1, 5), 10), R::SachsenAnhalt, ymd(2027, 1, 7)},
      // An ordinary week.
      {"Monday 10:00", at(ymd(2026, 3, 2), 10), R::Berlin, ymd(2026, 3, 3)},
      {"Monday 13:00", at(ymd(2026, 3, 2), 13), R::Berlin, ymd(2026, 3, 4)},
      {"Friday 10:00", at(ymd(2026, 3, 6), 10), R::Berlin, ymd(2026, 3, 9)},
      {"Friday 14:00", at(ymd(2026, 3, 6), 14), R::Berlin, ymd(2026, 3, 10)},
      // Regional holidays after the weekend step: tested again.
      {"Friday before Women's Day 2027 in Berlin", at(ymd(2027, 3, 5), 10), R::Berlin, ymd(2027, 3, 9)},
      {"the same in Hamburg", at(ymd(2027, 3, 5), 10), R::Hamburg, ymd(2027, 3, 8)},
      {"Friday before All Saints 2027 in NRW", at(ymd(2027, 10, 29), 10), R::NordrheinWestfalen, ymd(2027, 11, 2)},
      {"the same in Thüringen", at(ymd(2027, 10, 29), 10), R::Thueringen, ymd(2027, 11, 1)},
      {"Reformation Day 2017 and All Saints in Baden-Württemberg", at(ymd(2017, 10, 30), 10),
       R::BadenWuerttemberg, ymd(2017, 11, 2)},
      {"the same in Berlin", at(ymd(2017, 10, 30), 10), R::Berlin, ymd(2017, 11, 1)},
      {"Friday before Children's Day 2027 in Thüringen", at(ymd(2027, 9, 17), 10), R::Thueringen, ymd(2027, 9, 21)},
  };
  for (const auto& c : cases) EXPECT_EQ(dueDate(Date(), c.now, c.region), c.due) << c.what;
}

TEST(DueDate, ADateTheClerkTypesIsMovedToTheNextPossibleDay) {
  DateTime now = at(ymd(2026, 3, 2), 9);  // Monday morning
  struct Case {
    const char* what;
    Date typed;
    R region;
    Date due;
  } cases[] = {
      {"a later weekday stays", ymd(2026, 3, 12), R::Bayern, ymd(2026, 3, 12)},
      {"yesterday becomes the earliest day", ymd(2026, 3, 1), R::Bayern, ymd(2026, 3, 3)},
      {"today becomes the earliest day", ymd(2026, 3, 2), R::Bayern, ymd(2026, 3, 3)},
      {"a Saturday becomes Monday", ymd(2026, 3, 14), R::Bayern, ymd(2026, 3, 16)},
      {"Corpus Christi in Bayern", ymd(2026, 6, 4), R::Bayern, ymd(2026, 6, 5)},
      {"Corpus Christi in Niedersachsen stays", ymd(2026, 6, 4), R::Niedersachsen, ymd(2026, 6, 4)},
      {"Assumption on a Saturday in the Saarland", ymd(2026, 8, 15), R::Saarland, ymd(2026, 8, 17)},
      {"Day of Repentance in Sachsen", ymd(2026, 11, 18), R::Sachsen, ymd(2026, 11, 19)},
      {"Good Friday to the Tuesday after Easter", ymd(2026, 4, 3), R::Hamburg, ymd(2026, 4, 7)},
      {"Saturday before Whit Monday", ymd(2026, 5, 23), R::Hamburg, ymd(2026, 5, 26)},
  };
  for (const auto& c : cases) EXPECT_EQ(dueDate(c.typed, now, c.region), c.due) << c.what;
}

}  // namespace
}  // namespace zev::payments::sepa
