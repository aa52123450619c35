// The legal-protection insurance of a member: the premiums of a new
// insurance, the credit of an end, a premium-class change during the year
// and the journal rows they leave; the deletion with its journal rows; the
// open amounts set by hand, whose journal replacement leaves the journal as
// it was when an append fails or an old row is held by another workstation.
#include <gtest/gtest.h>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "members/FreePremiumAmount.h"
#include "members/InsuranceBooking.h"
#include "members/OpenAmountsTakeover.h"
#include "members/PremiumComputation.h"
#include "MembersFixture.h"
#include "support/OtherWorkstation.h"

namespace zev::members {
namespace {

using fw::Answer;
using test::MembersTest;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }
Money eur(int64_t cents) { return Money::fromCents(cents); }
const MemberDues::Years kYears{d(2026, 1, 1), d(2025, 1, 1), d(2024, 1, 1), d(2023, 1, 1), d(2027, 1, 1)};

TEST(PremiumComputation, TheProposedPremiumStart) {
  struct Case {
    Date eintr;
    int pos;
    std::optional<Date> start;
  } cases[] = {
      {d(2026, 5, 15), 0, d(2026, 5, 1)}, {d(2026, 5, 15), 1, d(2026, 4, 1)}, {d(2026, 8, 15), 2, d(2026, 7, 1)},
      {d(2026, 8, 15), 3, d(2026, 1, 1)}, {d(2026, 8, 15), 4, d(2026, 8, 15)}, {d(2026, 8, 15), 5, std::nullopt},
      {d(2026, 8, 15), 6, d(2026, 8, 15)}, {d(2026, 8, 15), 7, d(2026, 8, 15)}, {Date(), 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PremiumComputation::proposeStart(c.eintr, c.pos), c.start) << c.eintr.toGerman() << " " << c.pos;
}

TEST(PremiumComputation, ANewInsurancePaysTheMonthsOfEachYear) {
  payments::DuesRates sixty({{d(2015, 1, 1), eur(6000)}});
  payments::DuesRates raised({{d(2015, 1, 1), eur(6000)}, {d(2026, 7, 1), eur(8400)}});
  payments::DuesRates young({{d(2025, 1, 1), eur(6000)}});
  struct Case {
    const char* what;
    const payments::DuesRates& rates;
    Date s, t;
    std::array<int64_t, 4> debits;
    bool moreThanFour, beforeRates;
  } cases[] = {
      {"from 01.04. of last year: 60 + 45", sixty, d(2025, 4, 1), Date(), {6000, 4500, 0, 0}, false, false},
      {"from next year: nothing now", sixty, d(2027, 1, 1), Date(), {0, 0, 0, 0}, false, false},
      {"five years back: four years", sixty, d(2021, 3, 1), Date(), {6000, 6000, 6000, 6000}, true, false},
      {"ended 30.06.: six months", sixty, d(2026, 1, 1), d(2026, 6, 30), {3000, 0, 0, 0}, false, false},
      {"raised on 01.07.: 6 at 60, 6 at 84", raised, d(2026, 1, 1), Date(), {3000 + 4200, 0, 0, 0}, false, false},
      {"raised, from 01.10. of last year", raised, d(2025, 10, 1), Date(), {7200, 1500, 0, 0}, false, false},
      {"start before the class existed", young, d(2024, 7, 1), Date(), {6000, 6000, 0, 0}, false, true},
  };
  for (const auto& c : cases) {
    auto p = PremiumComputation::forNewInsurance(c.rates, kYears, c.s, c.t);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.aSollPraemie[i], eur(c.debits[i])) << c.what << " year " << i;
    EXPECT_EQ(p.lMehrAls4Jahre, c.moreThanFour) << c.what;
    EXPECT_EQ(p.lVorGueltigkeit, c.beforeRates) << c.what;
  }
  EXPECT_EQ(PremiumComputation::forNewInsurance(sixty, kYears, d(2025, 4, 1), Date()).total(), eur(10500));
  EXPECT_EQ(PremiumComputation::forNewInsurance(raised, kYears, d(2025, 4, 1), Date()).aPraemie[0], eur(8400));
  // The free amount of class "X": the current year from the start month.
  EXPECT_EQ(PremiumComputation::forFreeAmount(eur(4800), kYears, d(2026, 4, 1), Date()).total(), eur(3600));
  EXPECT_EQ(PremiumComputation::forFreeAmount(eur(4800), kYears, d(2027, 1, 1), Date()).total(), Money());
}

TEST(PremiumComputation, TheCreditOfAnEnd) {
  const std::array<Money, 4> yearly{eur(6000), eur(6000), eur(6000), eur(6000)};
  struct Case {
    const char* pkl;
    Date before, now;
    int64_t credit;
  } cases[] = {
      {"A", Date(), d(2026, 6, 30), 3000},       {"A", Date(), d(2026, 12, 31), 0},
      {"A", d(2026, 6, 30), Date(), 0},          {"A", d(2026, 6, 30), d(2026, 3, 31), 1500},
      {"A", d(2026, 6, 30), d(2026, 9, 30), -1500}, {"A", Date(), d(2027, 3, 31), 0},
      {"* ", Date(), d(2026, 6, 30), 0},         {"A", Date(), d(2025, 6, 30), 3000 + 6000},
      {"A", d(2026, 6, 30), d(2026, 6, 30), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PremiumComputation::endCredit(yearly, kYears, c.pkl, c.before, c.now), eur(c.credit))
        << c.pkl << " " << c.before.toGerman() << " -> " << c.now.toGerman();
}

TEST(PremiumComputation, TheDateAndAmountOfAClassChange) {
  using CD = PremiumComputation::ChangeDate;
  struct Case {
    Date date, prmgab;
    CD expected;
  } cases[] = {
      {d(2026, 4, 1), d(2020, 1, 1), CD::Now},       {d(2027, 1, 1), d(2020, 1, 1), CD::Scheduled},
      {d(2027, 1, 31), d(2020, 1, 1), CD::Scheduled}, {d(2027, 2, 1), d(2020, 1, 1), CD::TooLate},
      {d(2025, 12, 1), d(2020, 1, 1), CD::Backdated}, {d(2026, 4, 1), d(2026, 6, 1), CD::BeforePremiumStart},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PremiumComputation::checkChangeDate(c.date, c.prmgab, kYears[0]), c.expected) << c.date.toGerman();
  // 60 -> 84 from 01.04.: nine months at 2,00.
  EXPECT_EQ(PremiumComputation::changeAmount(eur(6000), eur(8400), d(2026, 4, 1), Date(), kYears[0]), eur(1800));
  // Ending on 30.06.: three months; a cheaper class: a credit.
  EXPECT_EQ(PremiumComputation::changeAmount(eur(6000), eur(8400), d(2026, 4, 1), d(2026, 6, 30), kYears[0]),
            eur(600));
  EXPECT_EQ(PremiumComputation::changeAmount(eur(8400), eur(6000), d(2026, 4, 1), Date(), kYears[0]), eur(-1800));
}

// A clerk's workstation with the member 1000042 (dues 72,00 a year, paid
// monthly) and the journal.
class Insurance : public MembersTest {
 protected:
  Insurance() {
    EXPECT_TRUE(tables.open());
    facts.cMitgnr = kMember;
    addMember(kMember, "Muster", "Max", [](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putMoney("BTRG", Money::fromEuro(72)).isOk());
      EXPECT_TRUE(a.putDecimal("ZAHLMODUS", Decimal::fromInt(3)).isOk());
      EXPECT_TRUE(a.putDate("AUFNDAT", Date::fromYmd(2020, 1, 1)).isOk());
    });
    journal = &ws.table("JOURNAL");
  }

  // The insurance record as the dialog's bound fields leave it.
  void enterInsurance(const std::string& pkl, Date prmgab) {
    ws.append("RECHTSCH", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", kMember).isOk());
      EXPECT_TRUE(a.putDate("EINTR", prmgab).isOk());
      EXPECT_TRUE(a.putDate("PRMGAB", prmgab).isOk());
      EXPECT_TRUE(a.putText("PKL", pkl).isOk());
      EXPECT_TRUE(a.putText("RSVPLZ", "10115").isOk());
    });
  }

  // A journal row written earlier.
  uint32_t earlierRow(const char* kind, int64_t soll, const char* text = "Beitrag 2026") {
    return ws.append("JOURNAL", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("MITGNR", kMember).isOk());
      EXPECT_TRUE(a.putText("BUCHART", kind).isOk());
      EXPECT_TRUE(a.putMoney("SOLL", eur(soll)).isOk());
      EXPECT_TRUE(a.putDate("BUDAT", Date::fromYmd(2026, 1, 15)).isOk());
      EXPECT_TRUE(a.putText("BUTEXT", text).isOk());
    });
  }

  struct Row {
    std::string kind, text;
    Money soll, haben;
    std::string route;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& r, std::ostream* os) {
      *os << r.kind << " " << r.text << " S " << r.soll.toPlainString() << " H " << r.haben.toPlainString() << " "
          << r.route;
    }
  };
  // The member's journal rows in the order of the table.
  std::vector<Row> journalRows() {
    std::vector<Row> rows;
    xbase::WorkArea& j = ws.table("JOURNAL");
    EXPECT_TRUE(j.setOrder(0).isOk());
    for (Status s = j.goTop(); s.isOk() && !j.eof(); s = j.skip(1)) {
      if (trim(j.getText("MITGNR").valueOr("")) != kMember) continue;
      rows.push_back({std::string(trim(j.getText("BUCHART").valueOr(""))),
                      std::string(trim(j.getText("BUTEXT").valueOr(""))), j.getMoney("SOLL").valueOr(Money()),
                      j.getMoney("HABEN").valueOr(Money()), std::string(trim(j.getText("ZAHLWEG").valueOr("")))});
    }
    return rows;
  }

  Money insuranceField(const char* f) {
    EXPECT_TRUE(InsuranceBooking::find(tables.rechtsch(), kMember));
    return tables.rechtsch().getMoney(f).valueOr(Money());
  }
  xbase::WorkArea& member() {
    showMember(tables, kMember);
    return tables.mitglied();
  }

  InsuranceBooking booking() { return InsuranceBooking(ws.ui, facts, tables, *journal, today); }

  static constexpr const char* kMember = "1000042";
  members::MemberTables tables{ws.session, ws.names};
  xbase::WorkArea* journal = nullptr;
};

TEST_F(Insurance, ANewInsuranceWithPremiumsAClassChangeAndAnEnd) {
  // The clerk enters an insurance of class "A" (60,00) from 01.04. of last
  // year: 60,00 for this year and 45,00 for last year are debited.
  enterInsurance("A", d(2025, 4, 1));
  payments::DuesRates a({{d(2015, 1, 1), eur(6000)}});
  auto premiums = PremiumComputation::forNewInsurance(a, kYears, d(2025, 4, 1), Date());
  ASSERT_TRUE(booking().save(kMember, premiums));
  EXPECT_EQ(insuranceField("OPRM1"), eur(6000));
  EXPECT_EQ(insuranceField("OPRM2"), eur(4500));
  EXPECT_EQ(insuranceField("PRM1"), eur(6000));
  EXPECT_EQ(InsuranceBooking::openSum(tables.rechtsch(), kMember), eur(10500));
  EXPECT_TRUE(member().getLogical("RECHTS").valueOr(false));
  // The instalment: (72 + 60) / 12 a month.
  EXPECT_EQ(member().getMoney("ZAHLRATE").valueOr(Money()), eur(1100));
  EXPECT_EQ(journalRows(), (std::vector<Row>{{"10", "RS-Prämie", eur(-10500), Money(), ""}}));

  // On 01.04. the class becomes 84,00: nine months at 2,00 more.
  InsuranceBooking::ClassChange change{"B", d(2026, 4, 1), eur(8400), false, true,
                                       PremiumComputation::changeAmount(eur(6000), eur(8400), d(2026, 4, 1), Date(),
                                                                        kYears[0])};
  ASSERT_TRUE(booking().changeClass(kMember, change));
  EXPECT_EQ(insuranceField("OPRM1"), eur(7800));
  EXPECT_EQ(insuranceField("PRM1"), eur(8400));
  EXPECT_EQ(InsuranceBooking::openSum(tables.rechtsch(), kMember), eur(12300));
  EXPECT_EQ(member().getMoney("ZAHLRATE").valueOr(Money()), eur(1300));

  // The insurance ends on 30.06.: six months of 84,00 come back.
  Money credit = PremiumComputation::endCredit({eur(8400), eur(6000), {}, {}}, kYears, "B", Date(), d(2026, 6, 30));
  EXPECT_EQ(credit, eur(4200));
  ASSERT_TRUE(booking().bookEndCredit(kMember, credit));
  EXPECT_EQ(insuranceField("OPRM1"), eur(3600));
  EXPECT_EQ(journalRows(), (std::vector<Row>{{"10", "RS-Prämie", eur(-10500), Money(), ""},
                                             {"10", "NEUE PRAEMIE", eur(-1800), Money(), "K"},
                                             {"10", "KORREKTUR RSV-PRAEMIE", Money(), eur(4200), "K"}}));
}

TEST_F(Insurance, EdgeCasesOfANewInsurance) {
  struct Case {
    const char* what;
    const char* pkl;
    Date start;
    bool freeAmount;
  } cases[] = {
      {"class * books nothing", "* ", d(2026, 1, 1), false},
      {"a start next year books nothing", "A", d(2027, 1, 1), false},
      {"a free amount from next year books nothing", "X", d(2027, 1, 1), true},
  };
  payments::DuesRates a({{d(2015, 1, 1), eur(6000)}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enterInsurance(c.pkl, c.start);
    std::optional<PremiumComputation::NewInsurance> p;
    if (c.freeAmount) p = PremiumComputation::forFreeAmount(eur(4800), kYears, c.start, Date());
    else if (!PremiumComputation::includedInDues(c.pkl)) p = PremiumComputation::forNewInsurance(a, kYears, c.start, Date());
    ASSERT_TRUE(booking().save(kMember, p));
    EXPECT_EQ(InsuranceBooking::openSum(tables.rechtsch(), kMember), Money());
    EXPECT_TRUE(member().getLogical("RECHTS").valueOr(false));
    EXPECT_TRUE(journalRows().empty());
    ASSERT_TRUE(booking().remove(kMember, false));
    EXPECT_FALSE(member().getLogical("RECHTS").valueOr(true));
  }
}

// The free amount of class "X" ("Prämienklasse X"): a new insurance is
// debited the months of the current year from its premium start; a changed
// amount is written at once and books nothing; a negative one is refused.
TEST_F(Insurance, TheFreeAmountOfClassX) {
  using M = FreePremiumAmount::Mode;
  struct Case {
    const char* what;
    M mode;
    int64_t amount;
    Date start, end;
    bool heldElsewhere;
    const char* message;     // refusal or lock notice; "" none
    int64_t prm1, oprm1;     // the record afterwards
    int64_t debit;           // the journal's "RS-Prämie" row; 0 none
    int64_t instalment;      // the member's ZAHLRATE
  } cases[] = {
      {"new from 01.04.: nine months of 48,00", M::New, 4800, d(2026, 4, 1), Date(), false, "", 4800, 3600, 3600, 1000},
      {"new from next year: nothing now", M::New, 4800, d(2027, 1, 1), Date(), false, "", 4800, 0, 0, 1000},
      {"new since last year: the whole current year", M::New, 4800, d(2025, 10, 1), Date(), false, "", 4800, 4800,
       4800, 1000},
      {"new, ending 30.06.: three months", M::New, 4800, d(2026, 4, 1), d(2026, 6, 30), false, "", 4800, 1200, 1200,
       1000},
      {"new with a negative amount: refused", M::New, -100, d(2026, 4, 1), Date(), false, "Wert darf nicht negativ sein.",
       0, 0, 0, 600},
      {"changed to 60,00: written, nothing booked", M::Change, 6000, d(2026, 4, 1), Date(), false, "", 6000, 0, 0,
       1100},
      {"changed while another workstation holds it", M::Change, 6000, d(2026, 4, 1), Date(), true,
       "Rechtsschutz-Datensatz bereits gesperrt. ", 0, 0, 0, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enterInsurance("X", c.start);
    ASSERT_TRUE(InsuranceBooking::find(tables.rechtsch(), kMember));
    const uint32_t rec = tables.rechtsch().recNo();
    if (!c.end.isEmpty()) {
      ASSERT_TRUE(tables.rechtsch().lockCurrent(true).isOk());
      ASSERT_TRUE(tables.rechtsch().putDate("ENDER", c.end).isOk());
      ASSERT_TRUE(tables.rechtsch().commit().isOk());
      ASSERT_TRUE(tables.rechtsch().unlockRecord(rec).isOk());
    }
    // A change is made to an insurance saved before (insured, no amount yet).
    if (c.mode == M::Change) {
      ASSERT_TRUE(booking().save(kMember, std::nullopt));
    }
    ws.ui.clearEvents();
    std::string refusal = FreePremiumAmount::check(eur(c.amount));
    if (refusal.empty()) {
      std::optional<test::OtherWorkstation> other;
      if (c.heldElsewhere) other.emplace(dir.path() / "RECHTSCH.DBF", test::OtherWorkstation::recordLock(rec));
      if (c.mode == M::New) {
        EXPECT_TRUE(booking().save(kMember, FreePremiumAmount::premiumsOfNew(eur(c.amount), kYears, c.start, c.end)));
      } else {
        EXPECT_EQ(FreePremiumAmount::changeQuestion(eur(c.amount)),
                  "Prämienklasse X erhält den Wert 60,00 .\r\nEventuelle Sollstellungen bitte manuell buchen.");
        EXPECT_EQ(booking().setFreeAmount(kMember, eur(c.amount)), !c.heldElsewhere);
      }
    }
    auto notices = ws.ui.texts(test::ScriptedUi::Kind::Notice);
    EXPECT_EQ(refusal.empty() ? (notices.empty() ? std::string() : notices.front()) : refusal, c.message);
    EXPECT_EQ(insuranceField("PRM1"), eur(c.prm1));
    EXPECT_EQ(insuranceField("OPRM1"), eur(c.oprm1));
    EXPECT_EQ(std::string(trim(tables.rechtsch().getText("PKL").valueOr(""))), "X");
    std::vector<Row> expected;
    if (c.debit) expected.push_back({"10", "RS-Prämie", eur(-c.debit), Money(), ""});
    EXPECT_EQ(journalRows(), expected);
    EXPECT_EQ(member().getMoney("ZAHLRATE").valueOr(Money()), eur(c.instalment));
    // The next case starts without insurance and journal.
    ASSERT_TRUE(booking().remove(kMember, true));
  }
}

TEST_F(Insurance, DeletingWithTheJournalTakesOnlyTheInsuranceRows) {
  earlierRow("01", -7200);
  enterInsurance("A", d(2026, 1, 1));
  payments::DuesRates a({{d(2015, 1, 1), eur(6000)}});
  ASSERT_TRUE(booking().save(kMember, PremiumComputation::forNewInsurance(a, kYears, d(2026, 1, 1), Date())));
  ASSERT_EQ(journalRows().size(), 2u);

  // Another workstation holds the premium row: nothing is deleted.
  {
    test::OtherWorkstation other(dir.path() / "JOURNAL.DBF", test::OtherWorkstation::recordLock(2));
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(booking().remove(kMember, true));
    EXPECT_TRUE(InsuranceBooking::find(tables.rechtsch(), kMember));
    EXPECT_EQ(journalRows().size(), 2u);
  }
  ASSERT_TRUE(booking().remove(kMember, true));
  EXPECT_FALSE(InsuranceBooking::find(tables.rechtsch(), kMember));
  EXPECT_EQ(journalRows(), (std::vector<Row>{{"01", "Beitrag 2026", eur(-7200), Money(), ""}}));
  EXPECT_FALSE(member().getLogical("RECHTS").valueOr(true));
  EXPECT_EQ(member().getMoney("ZAHLRATE").valueOr(Money()), eur(600));
  auto notices = ws.ui.texts(test::ScriptedUi::Kind::Notice);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.front(), "Journal-Datensatz bereits gesperrt. , Journaleinträge können nicht gelöscht werden.");
}

class OpenAmounts : public Insurance {
 protected:
  OpenAmountsTakeover takeover() { return OpenAmountsTakeover(ws.ui, facts, tables, *journal, today); }

  OpenAmountsTakeover::Entry entry(bool replace) {
    OpenAmountsTakeover::Entry e;
    e.amounts[1] = eur(7200);   // dues of this year
    e.amounts[2] = eur(3600);   // last year
    e.amounts[6] = eur(6000);   // premium of this year
    e.amounts[11] = eur(-500);  // a dunning fee paid twice
    e.replaceJournal = replace;
    e.beitart = "A";
    e.btrg = eur(7200);
    e.insured = true;
    e.pkl = "A";
    e.prm1 = eur(6000);
    return e;
  }
  const std::vector<Row> before{{"01", "Beitrag 2026", eur(-7200), Money(), ""},
                                {"10", "RS-Prämie", eur(-6000), Money(), ""}};
};

TEST_F(OpenAmounts, TheJournalIsReplacedByTheOldSystemsRowsOnlyWhenAsked) {
  enterInsurance("A", d(2026, 1, 1));
  earlierRow("01", -7200);
  earlierRow("10", -6000, "RS-Prämie");
  // Without the check box the journal stays.
  ASSERT_TRUE(takeover().save(kMember, entry(false)));
  EXPECT_EQ(journalRows(), before);
  EXPECT_EQ(member().getMoney("OBTRG1").valueOr(Money()), eur(3600));
  EXPECT_EQ(insuranceField("OPRM1"), eur(6000));
  // With it: one row per group, the old rows gone.
  ASSERT_TRUE(takeover().save(kMember, entry(true)));
  EXPECT_EQ(journalRows(), (std::vector<Row>{{"00", "ALTSYSTEM", eur(-10800), Money(), ""},
                                             {"00", "ALTSYSTEM PRÄMIE", eur(-6000), Money(), ""},
                                             {"00", "ALTSYSTEM GEBÜHREN", Money(), eur(500), "K"}}));
  EXPECT_EQ(member().getMoney("OMAHNG").valueOr(Money()), eur(-500));
}

TEST_F(OpenAmounts, AFailedAppendOrAHeldRowLeavesTheJournalAsItWas) {
  enterInsurance("A", d(2026, 1, 1));
  earlierRow("01", -7200);
  earlierRow("10", -6000, "RS-Prämie");
  {
    // Another workstation has locked the whole journal: no row can be
    // appended. The clerk gives up after the first refusal.
    test::OtherWorkstation other(dir.path() / "JOURNAL.DBF", test::OtherWorkstation::fileLock());
    ASSERT_TRUE(other.holding());
    ws.ui.answer(Answer::Cancel, "JOURNAL");
    ws.ui.expectMessage("Fehler beim Buchen");
    EXPECT_FALSE(takeover().save(kMember, entry(true)));
    EXPECT_EQ(journalRows(), before);
    EXPECT_EQ(member().getMoney("OBTRG1").valueOr(Money()), Money()) << "the amounts are not written either";
  }
  {
    // An old row is held elsewhere: the new rows are written, then taken
    // out again.
    test::OtherWorkstation other(dir.path() / "JOURNAL.DBF", test::OtherWorkstation::recordLock(1));
    ASSERT_TRUE(other.holding());
    ws.ui.expectMessage("Fehler beim Buchen");
    EXPECT_FALSE(takeover().save(kMember, entry(true)));
    EXPECT_EQ(journalRows(), before);
    EXPECT_EQ(insuranceField("OPRM1"), Money());
  }
  // Once the colleague is done, the takeover goes through.
  ASSERT_TRUE(takeover().save(kMember, entry(true)));
  EXPECT_EQ(journalRows().size(), 3u);
}

}  // namespace
}  // namespace zev::members
