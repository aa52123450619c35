// What one member's debit collects in a run: the rhythms against the
// quarters, the previous-year run, the end of membership, individual rates,
// the association options and the minimum amount, as a table of cases.
#include "payments/debit/DebitAmounts.h"

#include <gtest/gtest.h>

#include <functional>

#include "payments/sepa/RemittanceText.h"

namespace zev::payments::debit {
namespace {

Money eur(double euro) { return Money::fromCents(static_cast<int64_t>(euro * 100 + (euro < 0 ? -0.5 : 0.5))); }
Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

// A member with 120.00 yearly dues, nothing paid in 2026.
DebitMember member(char rhythm) {
  DebitMember m;
  m.memberNumber = "1000042";
  m.rhythm = rhythm;
  m.yearlyDues = eur(120);
  m.open.dues = eur(120);
  m.duesStart = d(2020, 1, 1);
  return m;
}

DebitRunSettings run(int quarter, int year = 2026) {
  DebitRunSettings s;
  s.year = year;
  s.quarter = quarter;
  s.accountingYear = 2026;
  return s;
}

struct Case {
  const char* name;
  std::function<void(DebitMember&, DebitRunSettings&)> setup;
  SkipReason skip;
  Money dues = {};
  Money premium = {};
  Money total = {};
  Date periodEnd = {};
};

class DebitAmountCases : public ::testing::TestWithParam<Case> {};

TEST_P(DebitAmountCases, CollectsWhatTheRuleSays) {
  const Case& c = GetParam();
  DebitMember m = member('4');
  DebitRunSettings s = run(1);
  c.setup(m, s);
  const DebitAmounts a = computeDebit(m, s);
  EXPECT_EQ(a.skip, c.skip);
  if (c.skip == SkipReason::None) {
    EXPECT_EQ(a.dues, c.dues) << a.dues.toPlainString();
    EXPECT_EQ(a.premium, c.premium) << a.premium.toPlainString();
    EXPECT_EQ(a.total(), c.total) << a.total().toPlainString();
    if (!c.periodEnd.isEmpty()) {
      EXPECT_EQ(a.periodEnd, c.periodEnd) << a.periodEnd.toGerman();
    }
  }
}

const Money kNone;

INSTANTIATE_TEST_SUITE_P(
    Rules, DebitAmountCases,
    ::testing::Values(
        Case{"QuarterlyInQuarter2", [](DebitMember&, DebitRunSettings& s) { s.quarter = 2; }, SkipReason::None,
             eur(60), kNone, eur(60), d(2026, 6, 30)},
        Case{"QuarterlyInQuarter1", [](DebitMember&, DebitRunSettings&) {}, SkipReason::None, eur(30), kNone,
             eur(30), d(2026, 3, 31)},
        Case{"QuarterlyQuarter1PaidAlready",
             [](DebitMember& m, DebitRunSettings&) { m.open.dues = eur(90); }, SkipReason::BelowMinimum},
        Case{"QuarterlyInQuarter4TakesEverything",
             [](DebitMember& m, DebitRunSettings& s) { s.quarter = 4; m.open.dues = eur(45); }, SkipReason::None,
             eur(45), kNone, eur(45), d(2026, 12, 31)},
        Case{"QuarterlyOddCentsRoundOnce",
             [](DebitMember& m, DebitRunSettings&) { m.yearlyDues = m.open.dues = eur(100.01); },
             SkipReason::None, eur(25.00), kNone, eur(25.00)},
        Case{"QuarterlyPremiumAlongside",
             [](DebitMember& m, DebitRunSettings& s) {
               s.quarter = 3;
               m.yearlyPremium = m.open.premium = eur(48);
             },
             SkipReason::None, eur(90), eur(36), eur(126)},
        Case{"PremiumNotYetStarted",
             [](DebitMember& m, DebitRunSettings&) {
               m.yearlyPremium = m.open.premium = eur(48);
               m.premiumStart = d(2026, 7, 1);
             },
             SkipReason::None, eur(30), kNone, eur(30)},
        Case{"HalfYearlyHalfPaidQuarter1",
             [](DebitMember& m, DebitRunSettings&) {
               m.rhythm = '2';
               m.open.dues = eur(60);
             },
             SkipReason::BelowMinimum},
        Case{"HalfYearlyNothingPaidQuarter2",
             [](DebitMember& m, DebitRunSettings& s) {
               m.rhythm = '2';
               s.quarter = 2;
             },
             SkipReason::None, eur(60), kNone, eur(60), d(2026, 6, 30)},
        Case{"HalfYearlyOneCentOverIsNotDebited",
             [](DebitMember& m, DebitRunSettings&) {
               m.rhythm = '2';
               m.open.dues = eur(60.01);
             },
             SkipReason::BelowMinimum},
        Case{"HalfYearlyQuarter3TakesEverything",
             [](DebitMember& m, DebitRunSettings& s) {
               m.rhythm = '2';
               s.quarter = 3;
               m.open.dues = eur(60);
             },
             SkipReason::None, eur(60), kNone, eur(60), d(2026, 12, 31)},
        Case{"HalfYearlyEndingInMay",
             [](DebitMember& m, DebitRunSettings&) {
               m.rhythm = '2';
               m.membershipEnd = d(2026, 5, 31);
             },
             SkipReason::None, eur(120), kNone, eur(120), d(2026, 5, 31)},
        Case{"YearlyAll", [](DebitMember& m, DebitRunSettings&) { m.rhythm = '1'; }, SkipReason::None, eur(120),
             kNone, eur(120), d(2026, 12, 31)},
        Case{"EndsWithinQuarter",
             [](DebitMember& m, DebitRunSettings&) { m.membershipEnd = d(2026, 2, 28); }, SkipReason::None,
             eur(120), kNone, eur(120), d(2026, 2, 28)},
        Case{"EndedBeforeQuarter",
             [](DebitMember& m, DebitRunSettings& s) {
               s.quarter = 2;
               m.membershipEnd = d(2026, 3, 31);
             },
             SkipReason::MembershipEnded},
        Case{"DebitFromNextQuarter",
             [](DebitMember& m, DebitRunSettings&) { m.debitFrom = d(2026, 4, 1); }, SkipReason::NotYetDue},
        Case{"NoDebitRhythm", [](DebitMember& m, DebitRunSettings&) { m.rhythm = '0'; }, SkipReason::NoDebit},
        Case{"UnknownRhythm", [](DebitMember& m, DebitRunSettings&) { m.rhythm = '3'; },
             SkipReason::UnknownRhythm},
        Case{"BlockedMandate", [](DebitMember& m, DebitRunSettings&) { m.mandateBlocked = true; },
             SkipReason::MandateBlocked},
        Case{"ExactlyTheMinimumIsNotDebited",
             [](DebitMember&, DebitRunSettings& s) { s.minimum = eur(30); }, SkipReason::BelowMinimum},
        Case{"OneCentAboveTheMinimum",
             [](DebitMember&, DebitRunSettings& s) { s.minimum = eur(29.99); }, SkipReason::None, eur(30),
             kNone, eur(30)},
        Case{"PreviousYearRunCollectsArrearsAndFeesOnly",
             [](DebitMember& m, DebitRunSettings& s) {
               s.year = 2025;
               s.quarter = 4;
               m.rhythm = '1';
               m.open.dues1 = eur(20);
               m.open.premium1 = eur(12);
               m.open.dunning = eur(5);
               m.open.premium = eur(48);
             },
             SkipReason::None, kNone, kNone, eur(37)},
        Case{"PreviousYearRunWithoutArrears",
             [](DebitMember&, DebitRunSettings& s) {
               s.year = 2025;
               s.quarter = 4;
             },
             SkipReason::BelowMinimum},
        Case{"CurrentYearCreditIsSetOff",
             [](DebitMember& m, DebitRunSettings&) {
               m.open.dues = eur(-10);
               m.open.dues1 = eur(50);
             },
             SkipReason::None, eur(-10), kNone, eur(40)},
        Case{"AdvanceCreditCountsForTheMinimumOnly",
             [](DebitMember& m, DebitRunSettings&) { m.open.duesNext = eur(-30); }, SkipReason::BelowMinimum},
        Case{"SpecialCostsLeftOut",
             [](DebitMember& m, DebitRunSettings& s) {
               m.open.special = eur(15);
               s.includeSpecialCosts = false;
             },
             SkipReason::None, eur(30), kNone, eur(30)},
        Case{"SpecialCostsIncluded", [](DebitMember& m, DebitRunSettings&) { m.open.special = eur(15); },
             SkipReason::None, eur(30), kNone, eur(45)},
        Case{"RateFeesInFullBesideIt",
             [](DebitMember& m, DebitRunSettings&) {
               m.rate = eur(25);
               m.open.dunning = eur(5);
               m.open.dues1 = eur(10);
             },
             SkipReason::None, eur(15), kNone, eur(30)},
        Case{"RateSpreadOverFeesFirst",
             [](DebitMember& m, DebitRunSettings& s) {
               s.spreadRateOverFees = true;
               m.rate = eur(25);
               m.open.dunning = eur(5);
               m.open.dues1 = eur(10);
             },
             SkipReason::None, eur(10), kNone, eur(25)},
        Case{"RateOfEndedMemberStillCollected",
             [](DebitMember& m, DebitRunSettings& s) {
               s.quarter = 3;
               m.rate = eur(20);
               m.membershipEnd = d(2025, 12, 31);
             },
             SkipReason::None, eur(20), kNone, eur(20)},
        Case{"FullYearFromDuesStartMonth",
             [](DebitMember& m, DebitRunSettings& s) {
               s.variant = data::AssociationVariant("20");
               s.fullYear = true;
               m.duesStart = d(2019, 4, 1);
               m.open.dues = eur(30);
             },
             SkipReason::None, eur(120), kNone, eur(120), d(2027, 3, 31)},
        Case{"FullYearWithPremium",
             [](DebitMember& m, DebitRunSettings& s) {
               s.fullYear = true;
               s.fullYearPremium = true;
               m.yearlyPremium = eur(48);
               m.open.premium = eur(60);
             },
             SkipReason::None, eur(120), eur(60), eur(180), d(2026, 12, 31)},
        Case{"HalfYearlyYearlyInsuredTakesWholePremium",
             [](DebitMember& m, DebitRunSettings& s) {
               s.variant = data::AssociationVariant("43");
               m.rhythm = '2';
               m.insuranceRhythm = '1';
               m.yearlyPremium = m.open.premium = eur(48);
             },
             SkipReason::None, eur(60), eur(48), eur(108)},
        Case{"HalfYearlyPremiumHalvedElsewhere",
             [](DebitMember& m, DebitRunSettings&) {
               m.rhythm = '2';
               m.insuranceRhythm = '1';
               m.yearlyPremium = m.open.premium = eur(48);
             },
             SkipReason::None, eur(60), eur(24), eur(84)},
        Case{"ComfortLetterRunTakesProspectsOnly",
             [](DebitMember&, DebitRunSettings& s) {
               s.variant = data::AssociationVariant("48");
               s.comfortLetterOnly = true;
             },
             SkipReason::NotSelected}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(DebitAmounts, RateSpreadsOldestFirstAndStopsWhenUsed) {
  DebitMember m = member('4');
  m.rate = eur(50);
  m.open.premium3 = eur(10);
  m.open.premium1 = eur(15);
  m.open.dues3 = eur(20);
  m.open.dues1 = eur(30);
  DebitRunSettings s = run(2);
  const DebitAmounts a = computeDebit(m, s);
  ASSERT_TRUE(a.debited());
  EXPECT_TRUE(a.isRate);
  EXPECT_EQ(a.premium3, eur(10));
  EXPECT_EQ(a.premium1, eur(15));
  EXPECT_EQ(a.dues3, eur(20));
  EXPECT_EQ(a.dues1, eur(5));
  EXPECT_EQ(a.dues, kNone);
  EXPECT_EQ(a.total(), eur(50));
}

TEST(DebitAmounts, RemittanceTextNamesPeriodFeesAndArrears) {
  DebitMember m = member('4');
  m.open.dunning = eur(5);
  m.open.dues1 = eur(60);
  m.open.premium1 = eur(12.5);
  m.yearlyPremium = m.open.premium = eur(48);
  DebitRunSettings s = run(2);
  s.extraLine1 = "Danke fuer Ihre Treue";
  const DebitAmounts a = computeDebit(m, s);
  EXPECT_EQ(sepa::joinRemittanceLines(remittanceLines(m, a, s)),
            "1000042: Beitrag+RSV bis 30.06.2026, Su. Gebuehren 5,00 EUR, "
            "Rueckst.+RSV bis 2025 72,50 EUR, Danke fuer Ihre Treue");

  DebitMember rate = member('1');
  rate.rate = eur(20);
  DebitAmounts r = computeDebit(rate, s);
  r.periodEnd = d(2026, 4, 15);
  EXPECT_EQ(remittanceLines(rate, r, s).front(), "1000042: Rate vom 15.04.2026");
}

TEST(DebitAmounts, PriorYearCreditPaysFeesThenMovesIntoTheYear) {
  OpenAmounts o;
  o.dues1 = eur(-20);
  o.admission = eur(5);
  o.fee1 = eur(3);
  o.dunning = eur(4);
  o.dues = eur(60);
  const CreditOffset c = offsetPriorYearCredit(o, eur(30));
  EXPECT_TRUE(c.changed);
  EXPECT_EQ(c.open.admission, kNone);
  EXPECT_EQ(c.open.fee1, kNone);
  EXPECT_EQ(c.open.dunning, kNone);
  EXPECT_EQ(c.open.dues1, kNone);
  EXPECT_EQ(c.open.dues, eur(52));

  o.dues1 = eur(-2);
  const CreditOffset small = offsetPriorYearCredit(o, Money());
  EXPECT_EQ(small.open.admission, eur(3));
  EXPECT_EQ(small.open.dues1, kNone);
  EXPECT_EQ(small.open.dues, eur(60));
}

}  // namespace
}  // namespace zev::payments::debit
