#include <gtest/gtest.h>

#include "base/Decimal.h"
#include "base/Money.h"

namespace zev {
namespace {

TEST(Decimal, ParsesStoredNumericFields) {
  struct Case {
    const char* text;
    int64_t units;
    int scale;
  } cases[] = {{"  -123.45", -12345, 2}, {"     0.00", 0, 2}, {"         ", 0, 0},
               {"42", 42, 0},            {"-.5", -5, 1},      {"+7.125", 7125, 3}};
  for (const auto& c : cases) {
    auto d = Decimal::parse(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->units(), c.units) << c.text;
    EXPECT_EQ(d->scale(), c.scale) << c.text;
  }
  for (const char* bad : {"1,5", "1.2.3", "12a", "--1", "*****"}) EXPECT_FALSE(Decimal::parse(bad)) << bad;
}

TEST(Decimal, RoundsHalfAwayFromZero) {
  EXPECT_EQ(Decimal(12345, 3).rescaled(2).toString(), "12.35");
  EXPECT_EQ(Decimal(-12345, 3).rescaled(2).toString(), "-12.35");
  EXPECT_EQ(Decimal(5, 1).rescaled(0).toString(), "1");
  EXPECT_EQ(Decimal::fromDouble(1.005, 2).toString(), "1.01");
  EXPECT_EQ(Decimal::fromDouble(-0.015, 2).toString(), "-0.02");
  EXPECT_EQ(Decimal(7, 0).rescaled(2).toString(), "7.00");
  EXPECT_EQ(Decimal(-5, 3).toString(), "-0.005");
}

TEST(Decimal, ComparesAcrossScales) {
  EXPECT_EQ(Decimal(150, 2), Decimal(15, 1));
  EXPECT_LT(Decimal(-1, 0), Decimal(1, 3));
  EXPECT_EQ((Decimal(150, 2) + Decimal(5, 1)).toString(), "2.00");
  EXPECT_EQ((Decimal(1, 0) - Decimal(25, 2)).toString(), "0.75");
}

TEST(Money, KeepsExactCents) {
  Money sum;
  for (int i = 0; i < 10; ++i) sum += Money::fromCents(10);  // ten times 0.10 EUR
  EXPECT_EQ(sum, Money::fromEuro(1));
  EXPECT_EQ(Money::fromDecimal(Decimal(12345, 3)).cents(), 1235);
  EXPECT_EQ((-Money::fromCents(5)).toPlainString(), "-0.05");
}

}  // namespace
}  // namespace zev
