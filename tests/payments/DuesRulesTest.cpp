// The dues computation as the clerk meets it: the amount of a class valid at
// a date, fees that change over time, the instalment for every payment mode
// and debit rhythm, and the change of a member's dues class during the year.
#include <gtest/gtest.h>

#include "payments/DuesClassChange.h"
#include "payments/DuesRates.h"
#include "payments/FeeAmounts.h"
#include "payments/InstalmentRule.h"
#include "payments/PaymentsFixture.h"
#include "xbase/StandardIndexes.h"

namespace zev::payments {
namespace {

using test::d;
using test::eur;

class DuesRules : public test::PaymentsTest {};

TEST_F(DuesRules, TheAmountOfAClassWithTwoRowsDependsOnTheDate) {
  addRate('B', "A", eur(120), d(2026, 1, 1));
  addRate('B', "A", eur(144), d(2026, 7, 1));
  addRate('B', "AB", eur(99), d(2020, 1, 1));  // another class that begins alike
  auto rates = DuesRates::load(table("BEITRAG"), 'B', "A");
  ZEV_ASSERT_OK(rates);
  struct Case {
    Date at;
    std::optional<Money> amount;
  } cases[] = {
      {d(2025, 12, 31), std::nullopt},  // "Kein Beitrag für Klasse >A< ab 31.12.2025 gefunden!"
      {d(2026, 1, 1), eur(120)},
      {d(2026, 3, 15), eur(120)},
      {d(2026, 6, 30), eur(120)},
      {d(2026, 7, 1), eur(144)},
      {d(2027, 2, 1), eur(144)},
  };
  for (const auto& c : cases) EXPECT_EQ(rates->amountAt(c.at), c.amount) << c.at.toGerman();
}

TEST_F(DuesRules, ANewerFeeTakesEffectFromItsDate) {
  addRate('G', "A", eur(10), d(2020, 1, 1));
  addRate('G', "A", eur(15), d(2026, 4, 1));
  addRate('G', "M", eur(2.5), d(2020, 1, 1));
  addRate('G', "M1", eur(3), d(2026, 1, 1));  // a second row of the dunning fee with its own class text
  addRate('G', "1", eur(7), Date());          // no validity date: valid from the start
  struct Case {
    Date at;
    Money aufnahme, mahnung, gebuehr1, gebuehr2;
  } cases[] = {
      {d(2019, 6, 1), eur(10), eur(2.5), eur(7), Money()},  // before every row: the oldest
      {d(2025, 12, 31), eur(10), eur(2.5), eur(7), Money()},
      {d(2026, 1, 1), eur(10), eur(3), eur(7), Money()},
      {d(2026, 3, 31), eur(10), eur(3), eur(7), Money()},
      {d(2026, 4, 1), eur(15), eur(3), eur(7), Money()},
  };
  for (const auto& c : cases) {
    auto fees = FeeAmounts::load(table("BEITRAG"), c.at);
    ZEV_ASSERT_OK(fees);
    EXPECT_EQ(fees->aufnahme, c.aufnahme) << c.at.toGerman();
    EXPECT_EQ(fees->mahnung, c.mahnung) << c.at.toGerman();
    EXPECT_EQ(fees->gebuehr1, c.gebuehr1) << c.at.toGerman();
    EXPECT_EQ(fees->gebuehr2, c.gebuehr2) << c.at.toGerman();
  }
}

TEST(Instalment, EveryPaymentModeAndDebitRhythm) {
  // Dues 120.00 plus a premium of 60.00 for an insured member.
  struct Case {
    int mode;
    std::optional<char> rhythm;
    bool flagBefore;
    Money amount;
    int modeAfter;
    bool flagAfter;
  } cases[] = {
      // no bank record: the payment mode decides
      {0, std::nullopt, true, eur(180), 0, false},
      {1, std::nullopt, false, eur(90), 1, true},
      {2, std::nullopt, false, eur(45), 2, true},
      {3, std::nullopt, false, eur(15), 3, true},
      {4, std::nullopt, false, eur(180), 4, true},
      // rhythm "0": as without a bank record
      {0, '0', false, eur(180), 0, false},
      {1, '0', false, eur(90), 1, true},
      {2, '0', false, eur(45), 2, true},
      {3, '0', false, eur(15), 3, true},
      {4, '0', false, eur(180), 4, true},
      // a debit rhythm decides and sets the payment mode; the flag stays
      {3, '1', true, eur(180), 0, true},
      {0, '1', false, eur(180), 0, false},
      {0, '2', false, eur(90), 1, false},
      {3, '2', true, eur(90), 1, true},
      {0, '4', false, eur(45), 2, false},
      {1, '4', true, eur(45), 2, true},
      {4, '4', false, eur(45), 2, false},
      // an unknown rhythm is no direct debit
      {2, '3', false, eur(45), 2, true},
      {1, ' ', false, eur(90), 1, true},
  };
  for (const auto& c : cases) {
    InstalmentInput in{eur(120), eur(60), true, c.mode, c.flagBefore, c.rhythm};
    Instalment out = InstalmentRule::compute(in);
    const std::string what = "mode " + std::to_string(c.mode) + " rhythm " + (c.rhythm ? std::string(1, *c.rhythm) : "-");
    EXPECT_EQ(out.amount, c.amount) << what;
    EXPECT_EQ(out.paymentMode, c.modeAfter) << what;
    EXPECT_EQ(out.instalments, c.flagAfter) << what;
  }
  // Not insured: the premium stays out; a twelfth is rounded to the cent.
  EXPECT_EQ(InstalmentRule::compute({eur(100), eur(60), false, 3, false, std::nullopt}).amount, eur(8.33));
  EXPECT_EQ(InstalmentRule::compute({eur(100), eur(60), false, 1, false, '0'}).amount, eur(50));
}

TEST_F(DuesRules, TheInstalmentIsRecomputedFromTheBankRecordAndTheInsurance) {
  addMember("1000001", "A", eur(120), [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putLogical("RECHTS", true));
    ZEV_EXPECT_OK(a.putDecimal("ZAHLMODUS", Decimal::fromInt(3)));
  });
  addMember("1000002", "A", eur(120), [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putDecimal("ZAHLMODUS", Decimal::fromInt(4)));
    ZEV_EXPECT_OK(a.putMoney("ZAHLRATE", eur(25)));
  });
  addBank("1000001", [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("ZAHLRYMS", "4")); });
  append("RECHTSCH", [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("MITGNR", "1000001"));
    ZEV_EXPECT_OK(a.putMoney("PRM1", eur(60)));
  });
  auto t = dues();
  for (const char* nr : {"1000001", "1000002"}) {
    seekMember(t.mitglied, nr);
    ZEV_ASSERT_OK(t.mitglied.lockCurrent());
    ZEV_ASSERT_OK(InstalmentRule::recompute(t.mitglied, t.mitgbank, t.rechtsch));
    ZEV_ASSERT_OK(t.mitglied.unlockAll());
  }
  seekMember(t.mitglied, "1000001");
  EXPECT_EQ(money(t.mitglied, "ZAHLRATE"), eur(45));  // (120 + 60) / 4
  EXPECT_EQ(t.mitglied.getDecimal("ZAHLMODUS")->rescaled(0).units(), 2);
  seekMember(t.mitglied, "1000002");
  EXPECT_EQ(money(t.mitglied, "ZAHLRATE"), eur(25)) << "the amount the clerk typed stays";
}

ClassChangeSettings settings() { return {"KM", "SD", d(2026, 1, 1)}; }

ClassChangeMember member(Money btrg, Date btgab = d(2020, 1, 1), Date endem = Date(), std::string cls = "A") {
  return {"1000001", std::move(cls), btrg, btgab, endem, false};
}

TEST(ClassChange, TheAmountToBookInItsFourCases) {
  struct Case {
    const char* what;
    ClassChangeMember m;
    const char* newClass;
    Date at;
    Money n;
    Money amount;
    const char* question;
  } cases[] = {
      {"raise on 1 April, paying since an earlier year", member(eur(120)), "B", d(2026, 4, 1), eur(180), eur(45),
       "Mitglied: 1000001 erhält ein Beitragssoll von -45.00"},
      {"lower on 1 April: a credit", member(eur(180)), "A", d(2026, 4, 1), eur(120), eur(-45),
       "Mitglied: 1000001 erhält eine Gutschrift von 45.00"},
      {"membership ends in June", member(eur(120), d(2020, 1, 1), d(2026, 6, 30)), "B", d(2026, 4, 1), eur(180),
       eur(15), "erhält ein Beitragssoll von -15.00"},
      {"membership ended before the change month", member(eur(120), d(2020, 1, 1), d(2026, 1, 31)), "B",
       d(2026, 4, 1), eur(180), Money(), ""},
      {"dues start this year (the months before cancel out)", member(eur(120), d(2026, 2, 1)), "B", d(2026, 4, 1),
       eur(180), eur(45), "-45.00"},
      {"new class is the short membership: the whole amount", member(eur(120)), "KM", d(2026, 9, 1), eur(30),
       eur(30), "Mitglied: 1000001 erhält ein Beitragssoll von -30.00"},
      {"old class is the short membership", member(eur(30), d(2026, 1, 1), Date(), "KM"), "A", d(2026, 10, 1),
       eur(120), eur(30), "erhält ein Beitragssoll von -30.00"},
      {"debtors' class: nothing", member(eur(120)), "SD", d(2026, 4, 1), eur(50), Money(), ""},
  };
  for (const auto& c : cases) {
    DuesRates rates({{d(2020, 1, 1), c.n}});
    auto plan = DuesClassChange::plan(c.m, c.newClass, c.at, rates, settings(), false);
    ZEV_ASSERT_OK(plan);
    EXPECT_EQ(plan->kind, ClassChangeKind::Immediate) << c.what;
    EXPECT_EQ(plan->amount, c.amount) << c.what;
    const std::string q = DuesClassChange::bookingQuestion(*plan);
    if (*c.question == 0) EXPECT_EQ(q, "") << c.what;
    else EXPECT_NE(q.find(c.question), std::string::npos) << c.what << ": " << q;
  }
}

TEST(ClassChange, WhatIsRefusedOrOnlyScheduled) {
  DuesRates rates({{d(2026, 1, 1), eur(180)}});
  auto exempt = member(eur(0));
  exempt.exempt = true;
  struct Case {
    const char* what;
    ClassChangeMember m;
    const char* newClass;
    Date at;
    const DuesRates& rates;
    const char* message;
  } cases[] = {
      {"exempt member", exempt, "B", d(2026, 4, 1), rates, "Mitglied ist beitragsfrei, aufheben?"},
      {"membership ended last year", member(eur(120), d(2020, 1, 1), d(2025, 12, 31)), "B", d(2026, 4, 1), rates,
       "Mitgliedschaft bereits beendet!"},
      {"class without rows", member(eur(120)), "Q", d(2026, 4, 1), DuesRates(), "Beitragsklasse >Q< nicht bekannt!"},
      {"before the dues start", member(eur(120), d(2026, 5, 1)), "B", d(2026, 4, 1), rates,
       "Datum kleiner als >Beitrag gültig ab< 01.05.2026"},
      {"back into last year", member(eur(120)), "B", d(2025, 12, 1), rates,
       "Rückdatieren nicht erlaubt, Datum kleiner 01.01.2026"},
      {"no row valid yet", member(eur(120)), "B", d(2026, 4, 1), DuesRates({{d(2026, 7, 1), eur(1)}}),
       "Kein Beitrag für Klasse >B< ab 01.04.2026 gefunden!"},
  };
  for (const auto& c : cases) {
    auto plan = DuesClassChange::plan(c.m, c.newClass, c.at, c.rates, settings(), false);
    ASSERT_FALSE(plan.isOk()) << c.what;
    EXPECT_EQ(plan.status().message(), c.message) << c.what;
  }
  auto next = DuesClassChange::plan(member(eur(120)), "B", d(2027, 1, 1), rates, settings(), false);
  ZEV_ASSERT_OK(next);
  EXPECT_EQ(next->kind, ClassChangeKind::Scheduled);
  auto x = DuesClassChange::plan(member(eur(120)), "X", d(2026, 4, 1), DuesRates(), settings(), false);
  ZEV_ASSERT_OK(x);
  EXPECT_EQ(x->kind, ClassChangeKind::FreeAmount);
  EXPECT_EQ(DuesClassChange::freeAmountQuestion(*x),
            "Beitragsklasse wird auf >X< geändert!\r\nJahresbeitrag anschließend ändern.");
}

TEST_F(DuesRules, TheFirstOfAprilChangeBooksFortyFiveEurosAndAJournalRow) {
  addRate('B', "A", eur(120), d(2020, 1, 1));
  addRate('B', "B", eur(180), d(2020, 1, 1));
  addMember("1000001", "A", eur(120), [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putDecimal("ZAHLMODUS", Decimal::fromInt(2)));
  });
  auto t = dues();
  seekMember(t.mitglied, "1000001");
  auto m = ClassChangeMember::read(t.mitglied);
  ZEV_ASSERT_OK(m);
  auto rates = DuesRates::load(t.beitrag, 'B', "B");
  ZEV_ASSERT_OK(rates);
  auto plan = DuesClassChange::plan(*m, "B", d(2026, 4, 1), *rates, settings(), false);
  ZEV_ASSERT_OK(plan);
  EXPECT_EQ(DuesClassChange::bookingQuestion(*plan), "Mitglied: 1000001 erhält ein Beitragssoll von -45.00");
  ZEV_ASSERT_OK(DuesClassChange::apply(t, *plan, BookingAnswer::Yes, ui, facts, today));

  seekMember(t.mitglied, "1000001");
  EXPECT_EQ(money(t.mitglied, "OBTRG"), eur(165));
  EXPECT_EQ(money(t.mitglied, "BTRG"), eur(180));
  EXPECT_EQ(text(t.mitglied, "BEITART"), "B");
  EXPECT_EQ(text(t.mitglied, "ALTBKL"), "A");
  EXPECT_EQ(t.mitglied.getDate("BTGAB").valueOr(Date()), d(2026, 4, 1));
  EXPECT_EQ(money(t.mitglied, "ZAHLRATE"), eur(45));  // quarterly: 180 / 4
  EXPECT_EQ(text(t.mitglied, "SACHB"), "MU");
  auto rows = journalOf("1000001");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].buchart, "01");
  EXPECT_EQ(rows[0].soll, eur(-45));
  EXPECT_EQ(rows[0].zahlweg, "K");
  EXPECT_EQ(rows[0].butext, "NEUER BEITRAG");
  EXPECT_EQ(rows[0].budat, today);
}

TEST_F(DuesRules, AnswerNoChangesTheClassWithoutBookingAndCancelChangesNothing) {
  addRate('B', "B", eur(180), d(2020, 1, 1));
  addMember("1000001", "A", eur(120));
  addMember("1000002", "A", eur(120));
  auto t = dues();
  auto rates = DuesRates::load(t.beitrag, 'B', "B");
  for (auto [nr, answer] : {std::pair{"1000001", BookingAnswer::No}, std::pair{"1000002", BookingAnswer::Cancel}}) {
    seekMember(t.mitglied, nr);
    auto plan = DuesClassChange::plan(*ClassChangeMember::read(t.mitglied), "B", d(2026, 4, 1), *rates, settings(), false);
    ZEV_ASSERT_OK(plan);
    Status s = DuesClassChange::apply(t, *plan, answer, ui, facts, today);
    EXPECT_EQ(s.isOk(), answer == BookingAnswer::No) << s.message();
    EXPECT_TRUE(journalOf(nr).empty());
  }
  seekMember(t.mitglied, "1000001");
  EXPECT_EQ(text(t.mitglied, "BEITART"), "B");
  EXPECT_EQ(money(t.mitglied, "OBTRG"), eur(120));
  seekMember(t.mitglied, "1000002");
  EXPECT_EQ(text(t.mitglied, "BEITART"), "A");
}

TEST_F(DuesRules, AChangeDatedNextYearIsOnlyScheduled) {
  addRate('B', "B", eur(180), d(2020, 1, 1));
  addMember("1000001", "A", eur(120));
  auto t = dues();
  seekMember(t.mitglied, "1000001");
  auto plan = DuesClassChange::plan(*ClassChangeMember::read(t.mitglied), "B", d(2027, 1, 1),
                                    *DuesRates::load(t.beitrag, 'B', "B"), settings(), false);
  ZEV_ASSERT_OK(plan);
  EXPECT_EQ(DuesClassChange::bookingQuestion(*plan), "");
  ZEV_ASSERT_OK(DuesClassChange::apply(t, *plan, BookingAnswer::Yes, ui, facts, today));
  seekMember(t.mitglied, "1000001");
  EXPECT_EQ(text(t.mitglied, "NEXTBKL"), "B");
  EXPECT_EQ(t.mitglied.getDate("NEXTBTGAB").valueOr(Date()), d(2027, 1, 1));
  EXPECT_EQ(text(t.mitglied, "BEITART"), "A");
  EXPECT_EQ(money(t.mitglied, "BTRG"), eur(120));
  EXPECT_EQ(money(t.mitglied, "OBTRG"), eur(120));
  EXPECT_TRUE(journalOf("1000001").empty());
}

TEST_F(DuesRules, LiftingAnExemptionSetsTheFeesValidToday) {
  addRate('B', "B", eur(180), d(2020, 1, 1));
  addRate('G', "A", eur(10), d(2020, 1, 1));
  addRate('G', "A", eur(12), d(2026, 3, 1));
  addRate('G', "M", eur(2.5), d(2020, 1, 1));
  addMember("1000001", "A", Money(), [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putLogical("KZBFREI", true));
    ZEV_EXPECT_OK(a.putMoney("OBTRG", Money()));
  });
  auto t = dues();
  seekMember(t.mitglied, "1000001");
  auto m = ClassChangeMember::read(t.mitglied);
  auto plan = DuesClassChange::plan(*m, "B", d(2026, 4, 1), *DuesRates::load(t.beitrag, 'B', "B"), settings(), true);
  ZEV_ASSERT_OK(plan);
  EXPECT_EQ(plan->amount, eur(135));  // nine months of 180.00
  ZEV_ASSERT_OK(DuesClassChange::apply(t, *plan, BookingAnswer::Yes, ui, facts, today));
  seekMember(t.mitglied, "1000001");
  EXPECT_FALSE(*t.mitglied.getLogical("KZBFREI"));
  EXPECT_EQ(text(t.mitglied, "ALTBKL"), "");
  EXPECT_EQ(money(t.mitglied, "BTRG"), eur(180));
  EXPECT_EQ(money(t.mitglied, "AUFNG"), eur(12));
  EXPECT_EQ(money(t.mitglied, "MAHNG"), eur(2.5));
}

TEST_F(DuesRules, AMemberChangedElsewhereSinceThePlanIsNotOverwritten) {
  addRate('B', "B", eur(180), d(2020, 1, 1));
  addMember("1000001", "A", eur(120));
  auto t = dues();
  seekMember(t.mitglied, "1000001");
  auto plan = DuesClassChange::plan(*ClassChangeMember::read(t.mitglied), "B", d(2026, 4, 1),
                                    *DuesRates::load(t.beitrag, 'B', "B"), settings(), false);
  ZEV_ASSERT_OK(plan);
  // Another workstation raises the yearly amount in between.
  xbase::Environment other;
  xbase::StandardIndexes::install(other);
  auto area = other.open(dir / "MITGLIED.DBF");
  ZEV_ASSERT_OK(area);
  ZEV_ASSERT_OK((*area)->goTo(t.mitglied.recNo()));
  ZEV_ASSERT_OK((*area)->lockCurrent());
  ZEV_ASSERT_OK((*area)->putMoney("BTRG", eur(130)));
  ZEV_ASSERT_OK((*area)->unlockAll());
  Status s = DuesClassChange::apply(t, *plan, BookingAnswer::Yes, ui, facts, today);
  EXPECT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("inzwischen an einem anderen Arbeitsplatz geändert"), std::string::npos);
  EXPECT_TRUE(journalOf("1000001").empty());
}

}  // namespace
}  // namespace zev::payments
