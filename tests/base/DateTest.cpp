#include <gtest/gtest.h>

#include "base/Date.h"

namespace zev {
namespace {

TEST(Date, JulianDayAndWeekdayMatchTheDbaseConventions) {
  Date d = Date::fromYmd(2000, 1, 1);
  EXPECT_EQ(d.julian(), 2451545);
  EXPECT_EQ(d.dayOfWeek(), 7);  // Saturday
  EXPECT_EQ(Date::fromYmd(2026, 12, 13).dayOfWeek(), 1);  // Sunday
  EXPECT_EQ(d.toDtos(), "20000101");
  EXPECT_EQ(d.toGerman(), "01.01.2000");
  EXPECT_EQ(Date().toDtos(), "        ");
  EXPECT_EQ(Date().toGerman(), "  .  .    ");
}

TEST(Date, StoredTextRoundTripsAndRejectsImpossibleDates) {
  EXPECT_EQ(Date::fromDtos("20240229").toGerman(), "29.02.2024");
  EXPECT_TRUE(Date::fromDtos("20230229").isEmpty());
  EXPECT_TRUE(Date::fromDtos("        ").isEmpty());
  EXPECT_TRUE(Date::fromDtos("2024").isEmpty());
}

struct ParseCase {
  const char* text;
  const char* dtos;  // nullptr: rejected
};

TEST(Date, ClerkEntriesFollowTheCenturyWindow) {
  // Current year 2026: two-digit years fall into 1946..2045.
  const ParseCase cases[] = {
      {"31.12.2020", "20201231"}, {"1.2.20", "20200201"},  {"01.01.45", "20450101"},
      {"01.01.46", "19460101"},   {"29.02.2021", nullptr}, {"31.04.2020", nullptr},
      {"  .  .    ", "        "}, {"", "        "},          {"12.13.2020", nullptr},
      {"1.1.202", nullptr},       {"ab.cd.efgh", nullptr},
  };
  for (const auto& c : cases) {
    auto d = Date::parseGerman(c.text, 2026);
    if (!c.dtos) {
      EXPECT_FALSE(d.has_value()) << c.text;
    } else {
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_EQ(d->toDtos(), c.dtos) << c.text;
    }
  }
}

TEST(Date, MonthArithmeticClampsToTheLastDay) {
  EXPECT_EQ(Date::fromYmd(2024, 1, 31).addMonths(1).toDtos(), "20240229");
  EXPECT_EQ(Date::fromYmd(2024, 12, 15).addMonths(1).toDtos(), "20250115");
  EXPECT_EQ(Date::fromYmd(2023, 2, 10).endOfMonth().toDtos(), "20230228");
  EXPECT_TRUE(Date().addDays(5).isEmpty());
}

}  // namespace
}  // namespace zev
