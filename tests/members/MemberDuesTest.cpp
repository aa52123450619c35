// The dues of a new member, the proposed dues start, the credit at the end
// of a membership and how it is split over the open years; the recent list.
#include <gtest/gtest.h>

#include <map>

#include "members/CounterBooking.h"
#include "members/MemberDues.h"
#include "members/RecentMembers.h"

namespace zev::members {
namespace {

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }
Money eur(int64_t cents) { return Money::fromCents(cents); }
const MemberDues::Years kYears{d(2026, 1, 1), d(2025, 1, 1), d(2024, 1, 1), d(2023, 1, 1), d(2027, 1, 1)};

TEST(MemberDues, TheProposedDuesStart) {
  struct Case {
    Date aufnahme;
    int pos;
    Date start;
  } cases[] = {
      {d(2026, 5, 15), 0, d(2026, 5, 1)},  {d(2026, 5, 15), 1, d(2026, 4, 1)}, {d(2026, 3, 31), 1, d(2026, 1, 1)},
      {d(2026, 11, 2), 1, d(2026, 10, 1)}, {d(2026, 6, 30), 2, d(2026, 1, 1)}, {d(2026, 7, 1), 2, d(2026, 7, 1)},
      {d(2026, 9, 9), 3, d(2026, 1, 1)},   {d(2026, 9, 9), 4, d(2026, 9, 9)},  {Date(), 0, Date()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MemberDues::proposeStart(c.aufnahme, c.pos), c.start) << c.aufnahme.toGerman() << " " << c.pos;
}

TEST(MemberDues, ANewMemberPaysTheMonthsFromTheDuesStart) {
  payments::DuesRates a({{d(2020, 1, 1), eur(6000)}});
  MemberDues::Fees fees{eur(1000), eur(150), eur(300), eur(1000)};
  // Admitted on 15.05. with dues from 01.05.: 60 / 12 x 8 = 40.
  auto r = MemberDues::forNewMember(a, fees, kYears, d(2026, 5, 1), Date(), false);
  EXPECT_EQ(r.aSollBeitrag[0], eur(4000));
  EXPECT_EQ(r.aSollBeitrag[4], eur(1000));
  EXPECT_EQ(r.aBeitrag[0], eur(6000));
  EXPECT_EQ(r.aBeitrag[1], Money()) << "not a member last year";
  EXPECT_FALSE(r.lMehrAls4Jahre);
  // A membership that ends in June.
  EXPECT_EQ(MemberDues::forNewMember(a, fees, kYears, d(2026, 5, 1), d(2026, 6, 30), false).aSollBeitrag[0],
            eur(1000));
  // Earlier years are charged in full, the start year pro rata.
  auto back = MemberDues::forNewMember(a, fees, kYears, d(2024, 10, 1), Date(), false);
  EXPECT_EQ(back.aSollBeitrag[0], eur(6000));
  EXPECT_EQ(back.aSollBeitrag[1], eur(6000));
  EXPECT_EQ(back.aSollBeitrag[2], eur(1500));
  EXPECT_EQ(back.aSollBeitrag[3], Money());
  // More than four years back: four years only.
  auto old = MemberDues::forNewMember(a, fees, kYears, d(2020, 1, 1), Date(), false);
  EXPECT_TRUE(old.lMehrAls4Jahre);
  EXPECT_EQ(old.aSollBeitrag[3], eur(6000));
  // The short-membership class pays the whole year.
  EXPECT_EQ(MemberDues::forNewMember(a, fees, kYears, d(2026, 11, 1), Date(), true).aSollBeitrag[0], eur(6000));
}

TEST(MemberDues, ARateChangeInTheStartYearSplitsTheMonths) {
  payments::DuesRates a({{d(2020, 1, 1), eur(6000)}, {d(2026, 7, 1), eur(7200)}});
  auto r = MemberDues::forNewMember(a, {}, kYears, d(2026, 4, 1), Date(), false);
  EXPECT_EQ(r.aSollBeitrag[0], eur(1500 + 3600)) << "3 months at 60, 6 at 72";
  EXPECT_EQ(r.aBeitrag[0], eur(7200));
}

TEST(MemberDues, TheClassXDebitCoversTheMonthsOfTheCurrentYear) {
  struct Case {
    Date btgab, endem;
    int64_t cents;
  } cases[] = {
      {d(2026, 3, 1), Date(), 10000},           // 120 / 12 x 10
      {d(2026, 3, 1), d(2026, 6, 30), 4000},    // up to the end: 4 months
      {d(2026, 3, 1), d(2027, 6, 30), 10000},   // an end next year: up to December
      {d(2025, 10, 1), Date(), 12000},          // a start last year: the whole year
      {d(2027, 1, 1), Date(), 0},               // a start next year: nothing now
      {d(2024, 1, 1), d(2025, 6, 30), 0},       // ended before the year
      {d(2026, 12, 1), Date(), 1000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MemberDues::classXDebit(eur(12000), kYears[0], c.btgab, c.endem), eur(c.cents))
        << c.btgab.toGerman() << " " << c.endem.toGerman();
}

TEST(MemberDues, TheCreditAtTheEndOfAMembership) {
  MemberDues::Yearly yearly{eur(7200), eur(7200), eur(6000), Money()};
  EXPECT_EQ(MemberDues::endCredit(yearly, kYears, Date(), d(2026, 6, 30)), eur(3600));
  EXPECT_EQ(MemberDues::endCredit(yearly, kYears, Date(), d(2026, 12, 31)), Money()) << "the year's end";
  EXPECT_EQ(MemberDues::endCredit(yearly, kYears, d(2026, 9, 30), d(2026, 6, 30)), eur(1800)) << "moved back";
  EXPECT_EQ(MemberDues::endCredit(yearly, kYears, Date(), d(2025, 9, 30)), eur(1800 + 7200))
      << "last year's rest and the whole current year";
  EXPECT_EQ(MemberDues::endCredit(yearly, kYears, Date(), d(2027, 3, 31)), Money()) << "after the current year";
  EXPECT_EQ(MemberDues::endCredit(yearly, kYears, d(2026, 6, 30), d(2026, 6, 30)), Money()) << "unchanged";
}

TEST(MemberDues, ACreditIsBookedAgainstTheOpenYears) {
  // Nothing open in earlier years: everything against the current year.
  auto one = MemberDues::splitCredit(eur(3600), {eur(6000), Money(), Money(), Money()}, kYears);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].row, 1);
  EXPECT_EQ(one[0].amount, eur(3600));
  EXPECT_EQ(one[0].text, "BEITRAGSKORREKTUR");
  // Older years open: the current year up to its open amount, then -3, -2, -1, the rest to the current year.
  auto split = MemberDues::splitCredit(eur(10000), {eur(2000), eur(1000), Money(), eur(500)}, kYears);
  ASSERT_EQ(split.size(), 3u);
  EXPECT_EQ(split[0].row, 1);
  EXPECT_EQ(split[0].amount, eur(2000 + 6500));
  EXPECT_EQ(split[1].row, 8);
  EXPECT_EQ(split[1].text, "BEITRAGSKORREKTUR 2023");
  EXPECT_EQ(split[1].amount, eur(500));
  EXPECT_EQ(split[2].row, 6);
  EXPECT_EQ(split[2].amount, eur(1000));
}

// A statement credit taken to the booking page: the open premium first.
TEST(MemberDues, AStatementCreditPaysThePremiumFirstThenTheDues) {
  struct Case {
    const char* what;
    long amount, premium;
    bool endedLastYear;
    std::map<int, long> rows;  // row -> cents
  } cases[] = {
      {"no premium open", 6000, 0, false, {{1, 6000}}},
      {"premium and dues", 6000, 2000, false, {{10, 2000}, {1, 4000}}},
      {"less than the premium", 1500, 2000, false, {{10, 1500}}},
      {"membership ended last year", 6000, 2000, true, {{11, 2000}, {6, 4000}}},
      {"a negative amount", -1000, 2000, false, {{1, -1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto rows = CounterBooking::statementAmounts(Money::fromCents(c.amount), Money::fromCents(c.premium),
                                                 c.endedLastYear);
    for (int r = 1; r <= CounterBooking::kRows; ++r) {
      auto it = c.rows.find(r);
      EXPECT_EQ(rows[static_cast<size_t>(r - 1)].cents(), it == c.rows.end() ? 0 : it->second) << "row " << r;
    }
  }
}

TEST(RecentMembers, FiveAtMostNewestFirst) {
  RecentMembers r;
  for (int i = 1; i <= 6; ++i) r.shown("10000" + std::to_string(i), i, i * 10);
  ASSERT_EQ(r.entries().size(), 5u);
  EXPECT_EQ(r.entries().front().mitgnr, "100006");
  EXPECT_EQ(r.entries().back().mitgnr, "100002") << "the oldest was dropped";
  r.shown("100003", 3, 100);
  EXPECT_EQ(r.entries().front().mitgnr, "100003") << "shown again: newest";
  EXPECT_EQ(r.entries().size(), 5u);
  std::vector<std::string> steps;
  while (auto e = r.back()) {
    steps.push_back(e->mitgnr);
    r.shown(e->mitgnr, e->record, 200);  // showing it does not reorder the list
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"100006", "100005", "100004", "100002"}));
}

}  // namespace
}  // namespace zev::members
