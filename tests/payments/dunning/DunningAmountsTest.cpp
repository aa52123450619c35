// What a member owes up to a month, for reminders and for dues invoices, in
// the accounting year 2026: the cases a treasurer checks by hand.
#include <gtest/gtest.h>

#include <functional>

#include "payments/dunning/DunningAmounts.h"

namespace zev::payments::dunning {
namespace {

Money eur(double e) { return Money::fromCents(static_cast<int64_t>(e * 100 + (e < 0 ? -0.5 : 0.5))); }
Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

// A member paying 120.00 a year since 2020, all of 2026 open.
DunningMember member120() {
  DunningMember m;
  m.memberNumber = "1000042";
  m.yearlyDues[0] = eur(120);
  m.yearlyDues[1] = eur(108);
  m.open.dues = eur(120);
  m.duesStart = d(2020, 1, 1);
  return m;
}

DunningSettings upTo(int month, int year = 2026) {
  DunningSettings s;
  s.month = month;
  s.year = year;
  s.accountingYear = 2026;
  return s;
}

TEST(DunningAmounts, ReminderDuesUpToAMonth) {
  struct Case {
    const char* what;
    int month, year;
    std::function<void(DunningMember&)> change;
    Money current, older;
  };
  const Case cases[] = {
      {"June: 60.00 not yet due, 60.00 due", 6, 2026, {}, eur(60), Money()},
      {"January gives nothing, not even arrears", 1, 2026, [](auto& m) { m.open.dues1 = eur(30); }, Money(), Money()},
      {"December: everything open with the arrears", 12, 2026,
       [](auto& m) {
         m.open.dues1 = eur(30);
         m.open.dues3 = eur(5);
       },
       eur(120), eur(35)},
      {"December of the year before: the arrears only", 12, 2025, [](auto& m) { m.open.dues1 = eur(30); }, Money(),
       eur(30)},
      {"June of the year before gives nothing", 6, 2025, [](auto& m) { m.open.dues1 = eur(30); }, Money(), Money()},
      {"paid 80.00 of 120.00: nothing due by June", 6, 2026, [](auto& m) { m.open.dues = eur(40); }, Money(),
       Money()},
      {"paid 50.00: 10.00 due by June", 6, 2026, [](auto& m) { m.open.dues = eur(70); }, eur(10), Money()},
      {"dues from April: 9 months of 10.00, 3 due by June", 6, 2026,
       [](auto& m) {
         m.duesStart = d(2026, 4, 1);
         m.open.dues = eur(90);
       },
       eur(30), Money()},
      {"left in March: everything open is due in June", 6, 2026,
       [](auto& m) {
         m.membershipEnd = d(2026, 3, 31);
         m.open.dues = eur(30);
       },
       eur(30), Money()},
      {"leaves in October: by June 60.00 of 100.00", 6, 2026,
       [](auto& m) {
         m.membershipEnd = d(2026, 10, 31);
         m.open.dues = eur(100);
       },
       eur(60), Money()},
      {"a credit stays a credit in December", 12, 2026, [](auto& m) { m.open.dues = eur(-20); }, eur(-20), Money()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DunningMember m = member120();
    if (c.change) c.change(m);
    const DunningAmounts a = reminderAmounts(m, upTo(c.month, c.year));
    EXPECT_EQ(a.dues, c.current);
    EXPECT_EQ(a.dues1 + a.dues2 + a.dues3, c.older);
    EXPECT_EQ(a.total(), c.current + c.older);
  }
}

TEST(DunningAmounts, PremiumsFollowTheInsuranceRecord) {
  DunningMember m = member120();
  m.insured = true;
  m.yearlyPremium[0] = eur(60);
  m.open.premium = eur(60);
  m.open.premium1 = eur(15);
  m.open.premiumNext = eur(5);
  m.premiumStart = d(2019, 7, 1);
  const DunningAmounts june = reminderAmounts(m, upTo(6));
  EXPECT_EQ(june.premiums, eur(30 + 15 + 5));
  EXPECT_EQ(june.premium1, eur(15));
  EXPECT_EQ(june.currentPremium(), eur(35));
  EXPECT_EQ(june.total(), eur(60 + 50));

  DunningSettings without = upTo(6);
  without.duesAndPremiums = false;
  EXPECT_EQ(reminderAmounts(m, without).total(), Money());
}

TEST(DunningAmounts, FeesAndSpecialCostsOnlyWhenChosen) {
  DunningMember m = member120();
  m.open.admission = eur(10);
  m.open.dunning = eur(2.5);
  m.open.fee1 = eur(3);
  m.open.fee2 = eur(4);
  m.open.special = eur(25);
  DunningSettings s = upTo(6);
  EXPECT_EQ(reminderAmounts(m, s).total(), eur(60));
  s.fees = true;
  EXPECT_EQ(reminderAmounts(m, s).total(), eur(60 + 19.5));
  s.specialCosts = true;
  const DunningAmounts a = reminderAmounts(m, s);
  EXPECT_EQ(a.total(), eur(60 + 19.5 + 25));
  EXPECT_EQ(a.dunning, eur(2.5));
  EXPECT_EQ(a.special, eur(25));
}

TEST(DunningAmounts, InvoiceForTheMonthsOfTheYear) {
  struct Case {
    const char* what;
    int month, year;
    Date end;
    Money dues;
  };
  const Case cases[] = {
      {"month 6 of 120.00", 6, 2026, Date(), eur(60)},
      {"left on 31 March", 6, 2026, d(2026, 3, 31), eur(30)},
      {"leaves in October, invoiced up to June", 6, 2026, d(2026, 10, 31), eur(60)},
      {"left the year before", 6, 2026, d(2025, 12, 31), Money()},
      {"leaves next year", 12, 2026, d(2027, 6, 30), eur(120)},
      {"the year before at its own rate", 12, 2025, Date(), eur(108)},
      {"month 1 of the year before", 1, 2025, Date(), eur(9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DunningMember m = member120();
    m.membershipEnd = c.end;
    DunningSettings s = upTo(c.month, c.year);
    s.invoice = true;
    EXPECT_EQ(invoiceAmounts(m, s).dues, c.dues);
  }
}

TEST(DunningAmounts, SinceADateFromTheJournal) {
  // "Beträge nur mahnen ab 01.03.2026": the journal rows of the member from
  // that day on, as the treasurer adds them up on the account sheet.
  struct Row {
    const char* kind;
    Date date;
    double soll, haben;
    const char* text;
  };
  const Row sheet[] = {
      {"01", d(2026, 2, 1), -120, 0, "BEITRAG 2026"},            // before the date: not counted
      {"01", d(2026, 3, 1), -120, 0, "BEITRAG 2026"},
      {"01", d(2026, 4, 15), 0, 50, "ÜBERWEISUNG"},
      {"01", d(2025, 12, 31), -30, 0, "NACHBERECHNUNG"},         // booked in 2025: dues of the year before
      {"00", d(2026, 3, 2), -15, 0, "ALTSYSTEM"},               // opening balance: current dues
      {"03", d(2026, 3, 5), -20, 0, "Aufnahmegebühr neu"},      // the caption makes it the admission fee
      {"09", d(2026, 3, 9), -12.5, 0, "GERICHTSKOSTEN"},
      {"10", d(2026, 3, 1), -60, 0, "PRÄMIE 2026"},
      {"11", d(2026, 3, 1), -40, 0, "PRÄMIE 2025"},
      {"11", d(2026, 5, 1), 0, 40, "PRÄMIE 2025"},              // paid: nothing owed for 2025
  };
  std::vector<JournalEntry> rows;
  for (const Row& r : sheet) rows.push_back({r.kind, r.date, eur(r.soll), eur(r.haben), r.text});
  DunningMember m = member120();
  m.insured = true;
  m.open.admission = eur(20);
  DunningSettings s = upTo(12);
  s.since = d(2025, 12, 1);  // the row of 31.12.2025 counts
  s.fees = true;
  s.specialCosts = true;

  struct Case {
    const char* what;
    std::function<void(DunningMember&, DunningSettings&)> change;
    Money dues, dues1, premiums, admission, special;
  };
  const Case cases[] = {
      {"a reminder: debits less payments", {}, eur(120 - 50 + 15 + 120), eur(30), eur(60), eur(20), eur(12.5)},
      {"from March: the rows before left out", [](auto&, auto& s) { s.since = d(2026, 3, 1); }, eur(120 - 50 + 15),
       Money(), eur(60), eur(20), eur(12.5)},
      {"a credit on the member record lowers the dues", [](auto& m, auto& s) {
         s.since = d(2026, 3, 1);
         m.open.dues = eur(-10);
       },
       eur(75), Money(), eur(60), eur(20), eur(12.5)},
      {"the admission fee only while the member owes it", [](auto& m, auto& s) {
         s.since = d(2026, 3, 1);
         m.open.admission = Money();
       },
       eur(85), Money(), eur(60), Money(), eur(12.5)},
      {"an invoice counts the debits only", [](auto&, auto& s) {
         s.since = d(2026, 3, 1);
         s.invoice = true;
       },
       eur(135), Money(), eur(100), eur(20), eur(12.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DunningMember mm = m;
    DunningSettings ss = s;
    if (c.change) c.change(mm, ss);
    auto a = amountsSince(mm, rows, ss);
    ASSERT_TRUE(a.isOk()) << a.status().message();
    EXPECT_EQ(a->dues, c.dues);
    EXPECT_EQ(a->dues1, c.dues1);
    EXPECT_EQ(a->premiums, c.premiums);
    EXPECT_EQ(a->admission, c.admission);
    EXPECT_EQ(a->special, c.special);
  }

  rows.push_back({"17", d(2026, 6, 1), eur(-1), Money(), "?"});
  auto refused = amountsSince(m, rows, s);
  ASSERT_FALSE(refused.isOk());
  EXPECT_EQ(refused.status().message(), "Unbekannte Buchungsart für Mitgl.Nr. >1000042, Buchungsdatum 01.06.2026");
}

TEST(DunningAmounts, ThirdsOfACentAreRounded) {
  EXPECT_EQ(monthsOf(eur(100), 1), eur(8.33));
  EXPECT_EQ(monthsOf(eur(100), 2), eur(16.67));
  EXPECT_EQ(monthsOf(eur(-100), 2), eur(-16.67));
}

}  // namespace
}  // namespace zev::payments::dunning
