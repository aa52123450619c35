#include <gtest/gtest.h>

#include "base/GermanFormat.h"

namespace zev {
namespace {

Decimal dec(const char* plain) { return *Decimal::parse(plain); }

TEST(GermanFormat, FormatsNumbersWithPictures) {
  struct Case {
    const char* value;
    const char* picture;
    const char* expected;
  } cases[] = {
      {"1234.5", "@E 9999.99", "1234,50"},
      {"12.5", "@E 99999.99", "   12,50"},
      {"-5", "@E 9999.99", "  -5,00"},
      {"0", "@E 9999.99", "   0,00"},
      {"0.5", "9999.99", "   0.50"},
      {"-0.5", "9999.99", "  -0.50"},
      {"0.5", ".99", ".50"},
      {"12.345", "99.99", "12.35"},    // rounds half away from zero
      {"-12.345", "999.99", "-12.35"},
      {"-0.004", "9.99", "0.00"},      // no minus before a rounded zero
      {"1234.5", "@E 9,999.99", "1.234,50"},
      {"12", "@E 9,999.99", "   12,00"},
      {"42", "999,999", "     42"},    // line numbers of the error dump
      {"1234", "999,999", "  1,234"},
      {"-1234", "999,999", " -1,234"},
      {"-12", "999,999", "    -12"},
      {"-123", "999,999", "   -123"},  // the sign stands at the digits, not beyond the separator
      {"-123.45", "@E 999,999.99", "   -123,45"},
      {"-123456", "999,999", "*******"},
      {"5", "999999", "     5"},
      {"7.25", "@E 99.9", " 7,3"},
      {"10000", "@E 9999.99", "****,**"},  // too wide: asterisks, separator kept
      {"-1000", "9999.99", "****.**"},     // the sign needs a place too
      {"123456.78", "@E 99999.99", "*****,**"},
      {"0", "@Z 999.99", "      "},
      {"5", "@B 999", "5  "},
      {"12.5", "@E", "12,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatPicture(dec(c.value), c.picture), c.expected) << c.value << " " << c.picture;
  EXPECT_EQ(formatPicture(Money::fromCents(-1), "@E 9999.99"), "  -0,01");
}

TEST(GermanFormat, FormatsLikeStr) {
  struct Case {
    const char* value;
    int width, decimals;
    const char* expected;
  } cases[] = {{"5", 5, 0, "    5"},   {"3.14159", 6, 2, "  3.14"}, {"123456", 5, 0, "*****"},
               {"-5", 2, 0, "-5"},      {"-50", 2, 0, "**"},         {"2.5", 3, 0, "  3"}};
  for (const auto& c : cases) EXPECT_EQ(formatStr(dec(c.value), c.width, c.decimals), c.expected) << c.value;
  EXPECT_EQ(formatDecimalComma(dec("-1234.5")), "-1234,5");
}

TEST(GermanFormat, ReadsTypedNumbers) {
  struct Case {
    const char* text;
    const char* plain;  // nullptr: refused
  } cases[] = {
      {"1.234,50", "1234.50"}, {"12,5", "12.5"},      {"-3", "-3"},       {"+0,99", "0.99"},
      {",5", "0.5"},          {" 7 ", "7"},          {"", "0"},          {"1.234.567,89", "1234567.89"},
      {"- 3,00", "-3.00"},    {"1.234", "1234"},     {"0,001", "0.001"},
      {"12.50", nullptr},  // a point typed as decimal separator is refused, not read as 1250
      {"1,2,3", nullptr},     {"abc", nullptr},      {"1.23", nullptr},  {"12a", nullptr},
      {"-", nullptr},         {",", nullptr},        {"1.2345", nullptr}, {"--1", nullptr},
      {"1 234", nullptr},     {".5", nullptr},       {"1234567890123456789", nullptr},
  };
  for (const auto& c : cases) {
    auto d = parseGermanDecimal(c.text);
    if (c.plain) {
      ASSERT_TRUE(d) << c.text;
      EXPECT_EQ(d->toString(), c.plain) << c.text;
    } else {
      EXPECT_FALSE(d) << c.text;
    }
  }
}

TEST(GermanFormat, ReadsAmountsAndRefusesBookingAmountsOfTenThousand) {
  struct Case {
    const char* text;
    int64_t cents;
    const char* error;  // start of the message, nullptr: accepted
  } cases[] = {
      {"12,5", 1250, nullptr},
      {"1.234,50", 123450, nullptr},
      {"12,500", 1250, nullptr},
      {"-3", -300, nullptr},
      {"9.999,99", 999999, nullptr},
      {"-9999,99", -999999, nullptr},
      {"10.000,00", 0, "Wert zu groß oder zu klein."},
      {"-10000", 0, "Wert zu groß oder zu klein."},
      {"12345,67", 0, "Wert zu groß oder zu klein."},
      {"12,345", 0, "\"12,345\": Beträge haben höchstens zwei Nachkommastellen."},
      {"12.50", 0, "\"12.50\" ist kein gültiger Betrag (Beispiel: 1.234,50)."},
  };
  for (const auto& c : cases) {
    auto m = parseBookingAmount(c.text);
    if (!c.error) {
      ASSERT_TRUE(m) << c.text << ": " << m.status().message();
      EXPECT_EQ(m->cents(), c.cents) << c.text;
    } else {
      ASSERT_FALSE(m) << c.text;
      EXPECT_EQ(m.status().message(), c.error);
    }
  }
  // Outside booking fields large amounts are fine; absurd ones are not.
  EXPECT_EQ(parseAmount("123.456,78")->cents(), 12345678);
  EXPECT_FALSE(parseAmount("99.999.999.999.999,00"));
  EXPECT_TRUE(checkBookingAmount(Money::fromCents(-999999)));
  EXPECT_FALSE(checkBookingAmount(Money::fromEuro(-10000)));
}

TEST(GermanFormat, DatesAndNames) {
  EXPECT_EQ(formatGermanDate(Date::fromYmd(2024, 3, 1)), "01.03.2024");
  EXPECT_EQ(formatGermanDate(Date()), "  .  .    ");
  EXPECT_EQ(parseGermanDate("1.2.20", 2024)->toGerman(), "01.02.2020");
  EXPECT_EQ(parseGermanDate("1.2.45", 2024)->toGerman(), "01.02.1945");  // window 1944..2043
  EXPECT_TRUE(parseGermanDate("", 2024)->isEmpty());
  EXPECT_EQ(parseGermanDate("31.04.2020", 2024).status().message(), "\"31.04.2020\" ist kein gültiges Datum (TT.MM.JJJJ).");
  EXPECT_FALSE(parseGermanDate("29.02.2100", 2024));

  EXPECT_EQ(germanMonthName(3), "März");
  EXPECT_EQ(germanMonthName(12), "Dezember");
  EXPECT_EQ(germanMonthName(0), "");
  EXPECT_EQ(germanMonthName(13), "");
  EXPECT_EQ(germanWeekdayName(Date::fromYmd(2024, 3, 1).dayOfWeek()), "Freitag");
  EXPECT_EQ(germanWeekdayName(1), "Sonntag");
  EXPECT_EQ(germanWeekdayName(0), "");
  EXPECT_EQ(leadingInteger(" -12 Tage"), -12);
  EXPECT_EQ(leadingInteger("x"), 0);
}

}  // namespace
}  // namespace zev
