// The treasurer's first reminder run up to June 2026 (fee 2.50, minimum
// 5.00, expected transfers remembered) and the dues-invoice run: control
// rows, expected payments, journal and member records agree, and a run
// started twice, stopped or killed charges nobody twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/OtherWorkstation.h"
#include "DunningFixture.h"
#include "payments/ExpectedPayments.h"
#include "payments/dunning/PaymentReference.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

using payments::dunning::DunningRunResult;

class DunningRun : public DunningTest {
 protected:
  // 1000001: 120.00 open, 60.00 due by June.
  // 1000002: 80.00 of 120.00 paid, nothing due by June.
  // 1000003: 120.00 open, 30.00 of 2025, admission fee 10.00.
  // 1000004: pays by direct debit.  1000005: moved, address unknown.
  void addFiveMembers() {
    addMember("1000001", "A", eur(120));
    addMember("1000002", "A", eur(120), [](auto& a) { ZEV_EXPECT_OK(a.putMoney("OBTRG", eur(40))); });
    addMember("1000003", "A", eur(120), [](auto& a) {
      ZEV_EXPECT_OK(a.putMoney("OBTRG1", eur(30)));
      ZEV_EXPECT_OK(a.putMoney("OAUFNG", eur(10)));
    });
    addMember("1000004", "A", eur(120), [](auto& a) { ZEV_EXPECT_OK(a.putLogical("LASTS", true)); });
    addMember("1000005", "A", eur(120), [](auto& a) { ZEV_EXPECT_OK(a.putLogical("UV", true)); });
  }

  Money controlSum(const std::string& code) {
    Money sum;
    for (const auto& [nr, row] : controlRows(code)) sum += row.allsum;
    return sum;
  }
  Money expectedSum() {
    Money sum;
    xbase::WorkArea& b = table("BAZ");
    EXPECT_TRUE(b.setOrder(0).isOk());
    payments::ExpectedPayments baz(b);
    for (const auto& [nr, row] : controlRows("1M")) {
      auto e = baz.findOpen(row.refnr);
      if (e.isOk() && *e) sum += (*e)->total();
    }
    return sum;
  }
  Money journalFees() {
    Money sum;
    for (const char* nr : {"1000001", "1000002", "1000003", "1000004", "1000005"})
      for (const JournalRow& j : journalOf(nr))
        if (j.buchart == "05") sum -= j.soll;
    return sum;
  }
};

TEST_F(DunningRun, FirstReminderUpToJune) {
  addFiveMembers();
  const DunningRunResult r = run(reminder());
  EXPECT_EQ(r.message, "Mahnungs-/Rechnungslauf fertig.");
  EXPECT_EQ(r.rows, 2);
  EXPECT_EQ(r.total, eur(62.5 + 102.5));
  EXPECT_EQ(r.fees, eur(5));

  auto rows = controlRows("1M");
  ASSERT_EQ(rows.size(), 2u);
  const auto& first = rows["1000001"];
  EXPECT_EQ(first.subeitrg, eur(60));
  EXPECT_EQ(first.mahngeb, eur(2.5));
  EXPECT_EQ(first.allsum, eur(62.5));
  EXPECT_EQ(first.refnr, *payments::paymentReference("1000001"));
  EXPECT_TRUE(first.baz);
  EXPECT_EQ(first.bisdat, "30.06.2026");
  EXPECT_EQ(first.satznr, 1);
  EXPECT_EQ(rows["1000003"].allsum, eur(102.5));
  EXPECT_EQ(rows["1000003"].satznr, 2);

  // The control list, the expected payments and the journal agree.
  EXPECT_EQ(controlSum("1M"), r.total);
  EXPECT_EQ(expectedSum(), r.total);
  EXPECT_EQ(journalFees(), r.fees);

  EXPECT_EQ(memberText("1000001", "MAHNEN"), "T");
  EXPECT_EQ(memberText("1000001", "MAHNZAHL"), "1");
  EXPECT_EQ(memberText("1000001", "RMONAT"), "261M");
  EXPECT_EQ(memberMoney("1000001", "OMAHNG"), eur(2.5));
  EXPECT_EQ(memberMoney("1000001", "MAHNBTRG"), eur(62.5));
  const auto journal = journalOf("1000003");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].buchart, "05");
  EXPECT_EQ(journal[0].soll, eur(-2.5));
  EXPECT_EQ(journal[0].butext, "MAHNGEBÜHR");
  EXPECT_EQ(journal[0].budat, today);
  // Not reminded: nothing due, direct debit, moved away.
  for (const char* nr : {"1000002", "1000004", "1000005"}) {
    EXPECT_EQ(memberText(nr, "MAHNEN"), "F") << nr;
    EXPECT_EQ(feeRows(nr), 0) << nr;
  }
}

TEST_F(DunningRun, OptionsOfTheSelectionPage) {
  addFiveMembers();
  struct Case {
    const char* what;
    std::function<void(payments::dunning::DunningRequest&)> edit;
    std::vector<std::string> reminded;
  };
  const Case cases[] = {
      {"debit members too", [](auto& r) { r.remindDebitMembers = true; }, {"1000001", "1000003", "1000004"}},
      {"moved members too", [](auto& r) { r.skipUndeliverable = false; }, {"1000001", "1000003", "1000005"}},
      {"collected members only",
       [](auto& r) {
         r.choice = payments::dunning::MemberChoice::Collected;
         r.members = {"1000003", "1000004"};
       },
       {"1000003"}},
      {"minimum 70.00", [](auto& r) { r.minimum = eur(70); }, {"1000003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    payments::dunning::DunningRequest r = reminder();
    r.dryRun = true;
    c.edit(r);
    run(r);
    std::vector<std::string> got;
    for (const auto& [nr, row] : controlRows("1M")) got.push_back(nr);
    EXPECT_EQ(got, c.reminded);
  }
}

TEST_F(DunningRun, ASecondStartChargesNobodyTwice) {
  addFiveMembers();
  const DunningRunResult first = run(reminder());
  const DunningRunResult second = run(reminder());
  EXPECT_EQ(second.rows, 2);
  EXPECT_EQ(second.total, first.total);
  EXPECT_EQ(second.charged, 0);
  EXPECT_EQ(second.alreadyCharged, 2);
  EXPECT_EQ(second.fees, Money());
  EXPECT_EQ(controlRows("1M").size(), 2u);
  EXPECT_EQ(controlRows("1M")["1000001"].allsum, eur(62.5));
  for (const char* nr : {"1000001", "1000003"}) {
    EXPECT_EQ(feeRows(nr), 1) << nr;
    EXPECT_EQ(memberMoney(nr, "OMAHNG"), eur(2.5)) << nr;
  }
  // The second reminder is a new level: it charges its own fee.
  payments::dunning::DunningRequest second2 = reminder();
  second2.runCode = "2M";
  const DunningRunResult level2 = run(second2);
  EXPECT_EQ(level2.charged, 2);
  EXPECT_EQ(controlRows("2M")["1000001"].allsum, eur(65));
  EXPECT_EQ(feeRows("1000001"), 2);
  EXPECT_EQ(memberText("1000001", "MAHNZAHL"), "2");
}

TEST_F(DunningRun, AStoppedRunIsStartedAgain) {
  addFiveMembers();
  int asked = 0;
  common::BulkRun bulk({.progressEvery = 1, .keyField = "MITGNR"});
  // The clerk presses stop when the run reaches the third member.
  bulk.stopWhen([&] { return ++asked > 2; });
  const DunningRunResult stopped = run(reminder(), bulk);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.message, "Mahnungs-/Rechnungslauf abgebrochen.\nKontrollliste ist unvollständig.");
  EXPECT_EQ(stopped.rows, 1);

  const DunningRunResult again = run(reminder());
  EXPECT_EQ(again.rows, 2);
  EXPECT_EQ(again.charged, 1);
  EXPECT_EQ(again.alreadyCharged, 1);
  EXPECT_EQ(journalFees(), eur(5));
  EXPECT_EQ(controlSum("1M"), eur(165));
}

TEST_F(DunningRun, AKilledRunIsStartedAgain) {
  addFiveMembers();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another workstation runs and dies while the second member is read.
    ScriptedUi otherUi;
    data::DataSession other(Platform::system(), otherUi);
    std::vector<data::SharedTable::Ptr> open;
    auto t = [&](const char* name) -> xbase::WorkArea& {
      open.push_back(data::SharedTable::open(other, (dir.path() / (std::string(name) + ".DBF")).string()));
      return *open.back()->area();
    };
    payments::dunning::DunningTables tables{t("MITGLIED"), t("RECHTSCH"), t("MITGBANK"),
                                            t("CONTROL"),  t("BAZ"),      t("JOURNAL")};
    common::BulkRun bulk({.progressEvery = 1, .keyField = "MITGNR"});
    bulk.onProgress([](uint64_t visited, uint64_t) {
      if (visited == 2) _exit(0);
    });
    (void)payments::dunning::createDunningRun(otherUi, facts, tables, reminder(), bulk);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(feeRows("1000001"), 1);  // the first member was done when it died

  const DunningRunResult again = run(reminder());
  EXPECT_EQ(again.rows, 2);
  EXPECT_EQ(again.alreadyCharged, 1);
  EXPECT_EQ(feeRows("1000001"), 1);
  EXPECT_EQ(feeRows("1000003"), 1);
  EXPECT_EQ(controlSum("1M"), eur(165));
  EXPECT_EQ(expectedSum(), eur(165));
}

// The program died after the member record was written and before the fee
// reached the journal: the repeated run books the missing row, once.
TEST_F(DunningRun, AFeeLostBetweenMemberAndJournalIsBookedOnce) {
  addMember("1000001", "A", eur(120), [&](auto& a) {
    ZEV_EXPECT_OK(a.putLogical("MAHNEN", true));
    ZEV_EXPECT_OK(a.putDecimal("MAHNZAHL", Decimal::fromInt(1)));
    ZEV_EXPECT_OK(a.putText("RMONAT", "261M"));
    ZEV_EXPECT_OK(a.putDate("MAHNDAT", d(2026, 3, 1)));
    ZEV_EXPECT_OK(a.putMoney("OMAHNG", eur(2.5)));
  });
  run(reminder());
  run(reminder());
  const auto journal = journalOf("1000001");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].budat, d(2026, 3, 1));
  EXPECT_EQ(journal[0].soll, eur(-2.5));
  EXPECT_EQ(memberMoney("1000001", "OMAHNG"), eur(2.5));
  EXPECT_EQ(controlRows("1M")["1000001"].allsum, eur(62.5));
}

TEST_F(DunningRun, MembersUnderTheMinimumAreReleased) {
  auto remindedBy = [](const char* mark) {
    return [mark](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putMoney("OBTRG", eur(40)));
      ZEV_EXPECT_OK(a.putLogical("MAHNEN", true));
      ZEV_EXPECT_OK(a.putText("RMONAT", mark));
      ZEV_EXPECT_OK(a.putDate("MAHNDAT", d(2026, 2, 1)));
      ZEV_EXPECT_OK(a.putMoney("MAHNBTRG", eur(42.5)));
    };
  };
  addMember("1000001", "A", eur(120), remindedBy("261M"));
  addMember("1000002", "A", eur(120), remindedBy("262M"));
  const DunningRunResult r = run(reminder());
  EXPECT_EQ(r.message, "Keine Mahnungen/Rechnungen erzeugt !!!");
  EXPECT_EQ(r.released, 1);
  EXPECT_EQ(memberText("1000001", "MAHNEN"), "F");
  EXPECT_EQ(memberText("1000001", "RMONAT"), "");
  EXPECT_EQ(memberMoney("1000001", "MAHNBTRG"), Money());
  // Another run code's reminder stays.
  EXPECT_EQ(memberText("1000002", "MAHNEN"), "T");
  EXPECT_EQ(memberText("1000002", "RMONAT"), "262M");
}

TEST_F(DunningRun, ADryRunChangesNothingButTheControlList) {
  addFiveMembers();
  payments::dunning::DunningRequest r = reminder();
  r.dryRun = true;
  const DunningRunResult result = run(r);
  EXPECT_EQ(result.message, "Probelauf fertig.");
  EXPECT_EQ(controlRows("1M").size(), 2u);
  EXPECT_EQ(journalFees(), Money());
  EXPECT_EQ(memberText("1000001", "MAHNEN"), "F");
  EXPECT_EQ(memberMoney("1000001", "OMAHNG"), Money());
  EXPECT_EQ(table("BAZ").recCount(), 0u);
}

TEST_F(DunningRun, AMemberWithoutReferenceIsLeftOutAndNamed) {
  addMember("AB00001", "A", eur(120));
  addMember("1000002", "A", eur(120));
  const DunningRunResult r = run(reminder());
  EXPECT_EQ(r.problems, std::vector<std::string>{"Referenz-Nr. für Mitglied >AB00001< nicht bildbar"});
  EXPECT_EQ(controlRows("1M").count("AB00001"), 0u);
  EXPECT_EQ(feeRows("AB00001"), 0);
  EXPECT_EQ(memberText("AB00001", "MAHNEN"), "F");
  // Without remembering transfers the member number is the reference.
  payments::dunning::DunningRequest plain = reminder();
  plain.runCode = "2M";
  plain.rememberTransfers = false;
  run(plain);
  EXPECT_EQ(controlRows("2M")["AB00001"].refnr, "AB00001");
  EXPECT_FALSE(controlRows("2M")["AB00001"].baz);
}

TEST_F(DunningRun, InvoiceUpToJune) {
  addMember("1000001", "A", eur(120));
  addMember("1000002", "A", eur(120), [](auto& a) { ZEV_EXPECT_OK(a.putDate("ENDEM", d(2026, 3, 31))); });
  const DunningRunResult r = run(invoice());
  EXPECT_EQ(r.rows, 2);
  auto rows = controlRows("1R");
  EXPECT_EQ(rows["1000001"].allsum, eur(60));
  EXPECT_EQ(rows["1000002"].allsum, eur(30));
  EXPECT_EQ(rows["1000002"].bisdat, "31.03.2026");
  EXPECT_EQ(memberText("1000001", "RECHNUNG"), "T");
  EXPECT_EQ(memberMoney("1000002", "RBETRAG"), eur(30));
  EXPECT_EQ(memberText("1000002", "RMONAT"), "261R");
  EXPECT_EQ(journalFees(), Money());
  payments::ExpectedPayments baz(table("BAZ"));
  auto e = baz.findOpen(rows["1000002"].refnr);
  ASSERT_TRUE(e.isOk() && *e);
  EXPECT_EQ((*e)->kind, "R");
  EXPECT_EQ((*e)->dues, eur(30));
  EXPECT_EQ((*e)->periodMonth, 6);
}

TEST_F(DunningRun, EntriesAreCheckedBeforeAnythingChanges) {
  struct Case {
    std::function<void(payments::dunning::DunningRequest&)> edit;
    std::string message;
  };
  const Case cases[] = {
      {[](auto& r) { r.runCode = "1R"; }, "Bei Rechnungsläufen ist keine Mahngebühr möglich!"},
      {[](auto& r) { r.settings.month = 13; }, "Angabe für den Mahn-/Rechnungsmonat falsch!"},
      {[](auto& r) { r.settings.month = 0; }, "Angabe für den Mahn-/Rechnungsmonat falsch!"},
      {[](auto& r) { r.settings.year = 2024; }, "Mahn-/Rechnungsjahr ist das lfd. oder das Vorjahr!"},
      {[](auto& r) { r.settings.year = 2027; }, "Mahn-/Rechnungsjahr ist das lfd. oder das Vorjahr!"},
      {[](auto& r) {
         r.runCode = "1R";
         r.fee = Money();
         r.settings.year = 2022;
       },
       "Rechnung liegt mehr als 4 Jahre zurück!"},
      {[](auto& r) {
         r.choice = payments::dunning::MemberChoice::Collected;
         r.members.clear();
       },
       "Keine Mitglieds-Nr. erfasst!"},
      {[](auto& r) { r.runCode = "M1"; }, "Kennung des Laufs falsch: eine Ziffer und M oder R, z.B. 1M oder 1R."},
  };
  addMember("1000001", "A", eur(120));
  for (const Case& c : cases) {
    payments::dunning::DunningRequest r = reminder();
    c.edit(r);
    auto t = tables();
    auto result = payments::dunning::createDunningRun(ui, facts, t, r, common::BulkRun());
    ASSERT_FALSE(result.isOk()) << c.message;
    EXPECT_EQ(result.status().message(), c.message);
  }
  EXPECT_EQ(table("CONTROL").recCount(), 0u);
  EXPECT_EQ(memberText("1000001", "MAHNEN"), "F");
  // An invoice three years back is allowed.
  payments::dunning::DunningRequest back = invoice();
  back.settings.year = 2023;
  EXPECT_TRUE(payments::dunning::checkDunningRequest(back).isOk());
}

TEST_F(DunningRun, TheControlTableInUseElsewhereStopsTheRun) {
  addMember("1000001", "A", eur(120));
  test::OtherWorkstation other(dir.path() / "CONTROL.DBF", test::OtherWorkstation::fileLock());
  ASSERT_TRUE(other.holding());
  auto t = tables();
  auto result = payments::dunning::createDunningRun(ui, facts, t, reminder(), common::BulkRun());
  other.release();
  ASSERT_FALSE(result.isOk());
  EXPECT_EQ(result.status().message(), "Ein anderer Anwender benutzt bereits CONTROL.DBF\nBitte später noch einmal versuchen.");
  EXPECT_EQ(memberText("1000001", "MAHNEN"), "F");
}

TEST_F(DunningRun, TheSummaryAddsUpWithoutChangingMembers) {
  addFiveMembers();
  addMember("1000006", "A", eur(120), [](auto& a) { ZEV_EXPECT_OK(a.putMoney("OBTRG", eur(-20))); });
  auto t = tables();
  payments::dunning::DunningRequest r = reminder();
  r.settings.month = 12;
  auto sum = payments::dunning::createDunningSummary(t, r, common::BulkRun());
  ASSERT_TRUE(sum.isOk()) << sum.status().message();
  // December: 120 + 40 + (120 + 30 + 10), each with the fee.
  EXPECT_EQ(sum->members, 3);
  EXPECT_EQ(sum->total, eur(320 + 7.5));
  EXPECT_EQ(sum->credits, 1);
  EXPECT_EQ(sum->creditSum, eur(-20));
  auto rows = controlRows("SM");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.begin()->second.allsum, eur(327.5));
  EXPECT_EQ(memberText("1000001", "MAHNEN"), "F");
  EXPECT_EQ(journalFees(), Money());
}

TEST_F(DunningRun, OldAndDoubleExpectedPaymentsAreCleaned) {
  auto add = [&](const char* nr, const char* ref, Date created) {
    append("BAZ", [&](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("MITGNR", nr));
      ZEV_EXPECT_OK(a.putText("REFNR", ref));
      ZEV_EXPECT_OK(a.putText("KZBAZ", "M"));
      ZEV_EXPECT_OK(a.putDate("ERSTELLD", created));
    });
  };
  add("1000001", "1000000000011", d(2025, 1, 5));   // older than a year
  add("1000002", "1000000000021", d(2025, 6, 1));   // replaced by the newer one below
  add("1000002", "1000000000022", d(2026, 1, 10));
  add("1000003", "1000000000031", d(2025, 3, 2));   // exactly 365 days
  payments::ExpectedPayments baz(table("BAZ"));
  auto deleted = baz.clean(today);
  ASSERT_TRUE(deleted.isOk());
  EXPECT_EQ(*deleted, 2);
  EXPECT_FALSE(*baz.findByReference("1000000000011"));
  EXPECT_FALSE(*baz.findByReference("1000000000021"));
  EXPECT_TRUE(*baz.findByReference("1000000000022"));
  EXPECT_TRUE(*baz.findByReference("1000000000031"));
}

}  // namespace
}  // namespace zev::test
