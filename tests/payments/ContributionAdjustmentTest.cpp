// The contribution adjustment (menu 517) as a clerk runs it: who is raised,
// a run stopped halfway and started again, a member whose record another
// workstation holds, and the members outside the run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/OtherWorkstation.h"
#include "common/BookingFunctions.h"
#include "payments/ContributionAdjustment.h"
#include "payments/PaymentsFixture.h"

namespace zev::payments {
namespace {

using test::d;
using test::eur;

class Adjustment : public test::PaymentsTest {
 protected:
  AdjustmentRequest request() { return {"A", eur(6), d(2026, 3, 15), "BEITRAGSKORREKTUR", true}; }

  AdjustmentResult run(const AdjustmentRequest& r, std::function<bool()> stop = {}) {
    common::BulkRun bulk({.progressEvery = 20, .onLocked = common::LockedRule::Skip, .keyField = "MITGNR"});
    if (stop) bulk.stopWhen(std::move(stop));
    auto t = dues();
    return ContributionAdjustment::run(t, r, bulk, ui, facts);
  }

  // The members of the data set: class A members 1000001..1000010, with
  // other classes and exempt members between them.
  void addMembers() {
    for (int i = 1; i <= 10; ++i) addMember(std::to_string(1000000 + i), "A", eur(120));
    addMember("2000001", "B", eur(150), [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putText("EXTRA2", "MARKE")); });
    addMember("2000002", "A", Money(), [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putLogical("KZBFREI", true));
      ZEV_EXPECT_OK(a.putText("EXTRA2", "LISTE7"));
    });
  }

  int journalRows(const std::string& nr) { return static_cast<int>(journalOf(nr).size()); }
};

TEST_F(Adjustment, WhoIsRaised) {
  addMember("1000001", "A", eur(120));
  addMember("1000002", "A", eur(120), [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDate("ENDEM", d(2026, 3, 14))); });
  addMember("1000003", "A", eur(120), [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDate("ENDEM", d(2026, 4, 30))); });
  addMember("1000004", "A", eur(120), [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDate("ENDEM", d(2026, 3, 15))); });
  addMember("1000005", "B", eur(120));
  addMember("1000006", "A", eur(120), [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putLogical("KZBFREI", true)); });
  addMember("1000007", "A", eur(120), [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putDecimal("ZAHLMODUS", Decimal::fromInt(4)));
    ZEV_EXPECT_OK(a.putMoney("ZAHLRATE", eur(25)));
  });
  addMember("1000008", "A", eur(120), [](xbase::WorkArea& a) { ZEV_EXPECT_OK(a.putDecimal("ZAHLMODUS", Decimal::fromInt(2))); });
  auto result = run(request());
  EXPECT_TRUE(result.run.complete());
  EXPECT_EQ(result.raised, 4u);
  struct Case {
    const char* nr;
    bool raised;
    Money zahlrate;
  } cases[] = {
      {"1000001", true, eur(126)},
      {"1000002", false, eur(120)},  // left the day before the booking date
      {"1000003", true, eur(126)},   // leaves next month
      {"1000004", false, eur(120)},  // leaves on the booking date
      {"1000005", false, eur(120)},  // another class
      {"1000006", false, eur(120)},  // exempt
      {"1000007", true, eur(25)},    // the amount the clerk typed stays
      {"1000008", true, eur(31.5)},  // quarterly: 126 / 4
  };
  xbase::WorkArea& m = table("MITGLIED");
  for (const auto& c : cases) {
    seekMember(m, c.nr);
    EXPECT_EQ(money(m, "BTRG"), c.raised ? eur(126) : eur(120)) << c.nr;
    EXPECT_EQ(money(m, "OBTRG"), c.raised ? eur(126) : eur(120)) << c.nr;
    EXPECT_EQ(money(m, "ZAHLRATE"), c.zahlrate) << c.nr;
    EXPECT_EQ(text(m, "EXTRA2"), c.raised ? "BAA 20260315" : "") << c.nr;
    auto rows = journalOf(c.nr);
    ASSERT_EQ(rows.size(), c.raised ? 1u : 0u) << c.nr;
    if (c.raised) {
      EXPECT_EQ(rows[0].soll, eur(-6));
      EXPECT_EQ(rows[0].buchart, "01");
      EXPECT_EQ(rows[0].butext, "BEITRAGSKORREKTUR");
      EXPECT_EQ(rows[0].budat, d(2026, 3, 15));
    }
  }
  // Without the check box the member who left is raised as well.
  auto all = request();
  all.skipLeft = false;
  all.bookingDate = d(2026, 3, 16);
  EXPECT_EQ(run(all).raised, 6u);
}

TEST_F(Adjustment, ACreditIsBookedAsHabenWithRouteK) {
  addMember("1000001", "A", eur(120));
  auto r = request();
  r.amount = eur(-6);
  ASSERT_EQ(run(r).raised, 1u);
  auto rows = journalOf("1000001");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].haben, eur(6));
  EXPECT_EQ(rows[0].zahlweg, "K");
}

TEST_F(Adjustment, AStoppedRunStartedAgainRaisesEachMemberOnce) {
  addMembers();
  int checks = 0;
  auto first = run(request(), [&] { return ++checks > 4; });  // the clerk presses Abbrechen after 4 records
  EXPECT_TRUE(first.run.stopped);
  EXPECT_EQ(first.raised, 4u);
  const std::string message = ContributionAdjustment::endMessage(first, request());
  EXPECT_NE(message.find("Beitragsänderung für >4< Mitglieder durchgeführt."), std::string::npos);
  EXPECT_NE(message.find("erneut starten"), std::string::npos);

  ui.clearEvents();
  EXPECT_EQ(*ContributionAdjustment::alreadyRaised(table("MITGLIED"), request()), 4u);
  auto second = run(request());
  EXPECT_TRUE(second.run.complete());
  EXPECT_EQ(second.raised, 6u);
  EXPECT_EQ(second.alreadyRaised, 4u);
  EXPECT_EQ(ContributionAdjustment::endMessage(second, request()),
            "Beitragsänderung für >6< Mitglieder durchgeführt.\r\n"
            "4 Mitglieder waren bereits angepasst und wurden übersprungen.\r\n"
            "s. im Detail Liste mit EXTRA2 = \"BAA 20260315\"");

  // And a third start changes nobody.
  EXPECT_EQ(run(request()).raised, 0u);
  xbase::WorkArea& m = table("MITGLIED");
  for (int i = 1; i <= 10; ++i) {
    const std::string nr = std::to_string(1000000 + i);
    seekMember(m, nr);
    EXPECT_EQ(money(m, "OBTRG"), eur(126)) << nr;
    EXPECT_EQ(journalRows(nr), 1) << nr;
  }
  // Members outside the run keep their EXTRA2.
  seekMember(m, "2000001");
  EXPECT_EQ(text(m, "EXTRA2"), "MARKE");
  seekMember(m, "2000002");
  EXPECT_EQ(text(m, "EXTRA2"), "LISTE7");
}

TEST_F(Adjustment, AJournalRowWrittenBeforeABreakOffIsNotWrittenTwice) {
  addMember("1000001", "A", eur(120));
  addMember("1000002", "A", eur(120));
  // The program ended after the journal row of 1000001 and before its record.
  auto t = dues();
  ZEV_ASSERT_OK(common::bookToJournal(ui, facts, t.journal, "1000001", "01", eur(6), d(2026, 3, 15), "BEITRAGSKORREKTUR"));
  auto result = run(request());
  EXPECT_EQ(result.raised, 2u);
  EXPECT_EQ(result.journalKept, 1u);
  EXPECT_EQ(journalRows("1000001"), 1);
  EXPECT_EQ(journalRows("1000002"), 1);
  seekMember(t.mitglied, "1000001");
  EXPECT_EQ(money(t.mitglied, "OBTRG"), eur(126));
}

TEST_F(Adjustment, ARecordLockedByAnotherProgramIsReportedAndNothingElseIsLost) {
  addMembers();
  seekMember(table("MITGLIED"), "1000005");
  const uint32_t locked = table("MITGLIED").recNo();
  // The other workstation: holds the member's record lock until told.
  test::OtherWorkstation other(dir / "MITGLIED.DBF", test::OtherWorkstation::recordLock(locked));
  ASSERT_TRUE(other.holding());
  auto first = run(request());
  other.release();

  EXPECT_EQ(first.raised, 9u);
  EXPECT_EQ(first.run.locked, std::vector<std::string>{"1000005"});
  EXPECT_FALSE(first.run.stopped);
  const std::string message = ContributionAdjustment::endMessage(first, request());
  EXPECT_NE(message.find("An einem anderen Arbeitsplatz gesperrt, nicht angepasst: Mitgl.Nr. 1000005"),
            std::string::npos);
  EXPECT_EQ(journalRows("1000005"), 0);

  // Started again once the other workstation let go: only 1000005 is raised.
  auto second = run(request());
  EXPECT_EQ(second.raised, 1u);
  EXPECT_EQ(second.alreadyRaised, 9u);
  xbase::WorkArea& m = table("MITGLIED");
  for (int i = 1; i <= 10; ++i) {
    const std::string nr = std::to_string(1000000 + i);
    seekMember(m, nr);
    EXPECT_EQ(money(m, "BTRG"), eur(126)) << nr;
    EXPECT_EQ(journalRows(nr), 1) << nr;
  }
}

TEST(AdjustmentTexts, QuestionsAndChecks) {
  AdjustmentRequest r{"A", Money::fromCents(650), Date::fromYmd(2026, 3, 15)};
  EXPECT_EQ(ContributionAdjustment::startQuestion(r),
            "Für die Mitglieder mit der Beitragsklasse >A< werden die Beiträge um\r\n6,50 EUR erhöht. Fortfahren?");
  EXPECT_EQ(ContributionAdjustment::resumeNotice(4, r),
            "4 Mitglieder der Klasse >A< wurden mit dieser Anpassung (Buchungsdatum 15.03.2026) bereits erhöht "
            "und werden übersprungen.");
  struct Case {
    AdjustmentRequest r;
    const char* message;
  } cases[] = {
      {{"", Money::fromCents(1), Date::fromYmd(2026, 1, 1)}, "Beitragsklasse fehlt"},
      {{"A", Money(), Date::fromYmd(2026, 1, 1)}, "Betrag fehlt"},
      {{"A", Money::fromCents(1), Date()}, "Buchungsdatum fehlt"},
      {{"A", Money::fromCents(1), Date::fromYmd(2026, 1, 1), "  "}, "Buchungstext fehlt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContributionAdjustment::check(c.r).message(), c.message);
  EXPECT_TRUE(ContributionAdjustment::check(r).isOk());
}

}  // namespace
}  // namespace zev::payments
