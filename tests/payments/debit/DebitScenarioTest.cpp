// A quarter of an association's life on the demo data set of 2,000
// members: the administrator checks the file with "zevdb probelauf", the
// clerk runs the debits for quarter 2 (pain.008.001.08, then once more as
// .001.02 for a bank that still takes it), books them, and books a debit
// that came back with its fee. Every file is validated against its schema.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/IniFile.h"
#include "base/Platform.h"
#include "payments/debit/DebitBooking.h"
#include "payments/debit/DebitDataSet.h"
#include "payments/debit/DebitRun.h"
#include "payments/debit/DebitRecords.h"
#include "payments/sepa/PainFile.h"
#include "support/CommandRun.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::test {
namespace {

using namespace payments::debit;
using payments::sepa::test::PainFile;

const Date kToday = Date::fromYmd(2026, 3, 2);

CommandRun zevdb(const std::string& args) { return runShell(shellQuote(programPath("zevdb").string()) + " " + args); }

class DebitScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = zevdb("demo " + shellQuote(dir.path().string()) + " --mitglieder 2000 --datum 02.03.2026");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    env.setHardCommit(false);
    auto opened = DebitDataSet::open(env, dir.path());
    ASSERT_TRUE(opened.isOk()) << opened.status().message();
    set = *opened;
    // The demo collected the whole year in January; the year's dues are
    // charged again here, as if the dues of 2026 were still open.
    xbase::WorkArea& m = *set.mitglied;
    ZEV_ASSERT_OK(m.setOrder(0));
    ZEV_ASSERT_OK(m.lockFile());
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip(1)) {
      if (!m.getLogical("LASTS").valueOr(false) || !m.getDate("ENDEM").valueOr(Date()).isEmpty()) continue;
      ZEV_ASSERT_OK(m.putMoney("OBTRG", m.getMoney("BTRG").valueOr(Money())));
      ZEV_ASSERT_OK(m.flush());
    }
    ZEV_ASSERT_OK(m.commit());
    ZEV_ASSERT_OK(m.unlockAll());
    // The demo's mandates date from 2014 and were not all used since; the
    // association renewed them in 2025 (lapsed mandates have their own test).
    xbase::WorkArea& bank = *set.mitgbank;
    ZEV_ASSERT_OK(bank.setOrder(0));
    ZEV_ASSERT_OK(bank.lockFile());
    for (Status s = bank.goTop(); s.isOk() && !bank.eof(); s = bank.skip(1)) {
      ZEV_ASSERT_OK(bank.putDate("MANDATDAT", Date::fromYmd(2025, 1, 15)));
      ZEV_ASSERT_OK(bank.flush());
    }
    ZEV_ASSERT_OK(bank.commit());
    ZEV_ASSERT_OK(bank.unlockAll());
  }

  DebitRunRequest request(payments::sepa::PainVersion version) {
    DebitRunRequest r;
    r.slot = "A";
    r.settings.year = 2026;
    r.settings.quarter = 2;
    r.settings.accountingYear = 2026;
    r.settings.variant = set.settings()->variant;
    r.dueDate = Date::fromYmd(2026, 4, 2);
    r.fileName = dir.path() / "Lastschrift.xml";
    r.version = version;
    r.testRun = false;
    r.clerk = "DE";
    r.today = kToday;
    r.createdUtc = DateTime{kToday, 9 * 3600, 0};
    return r;
  }

  DebitRunResult run(const DebitRunRequest& r) {
    auto t = set.tables();
    auto result = createDebitRun(Platform::system(), t, r, common::BulkRun({.progressEvery = 100}));
    EXPECT_TRUE(result.isOk()) << result.status().message();
    return result.isOk() ? *result : DebitRunResult{};
  }

  // Everything the members owe: open amounts and premiums.
  Money owedByAll() {
    Money sum;
    for (auto [area, fields] : {std::pair<xbase::WorkArea*, std::vector<const char*>>{
                                    set.mitglied, {"OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OAUFNG", "OMAHNG",
                                                   "ONACHG1", "ONACHG2", "OALLG"}},
                                {set.rechtsch, {"OPRM1", "OPRM2", "OPRM3", "OPRM4"}}}) {
      EXPECT_TRUE(area->setOrder(0).isOk());
      for (Status s = area->goTop(); s.isOk() && !area->eof(); s = area->skip(1))
        for (const char* f : fields) sum += area->getMoney(f).valueOr(Money());
    }
    return sum;
  }

  static Money parseSum(const std::string& text) {
    const auto dot = text.find('.');
    return Money::fromCents(std::stoll(text.substr(0, dot)) * 100 + std::stoll(text.substr(dot + 1)));
  }

  TempDir dir{"zevdebit"};
  ScriptedUi ui;
  xbase::Environment env;
  DebitDataSet set;
};

TEST_F(DebitScenario, AQuarterOfDebitsOnTwoThousandMembers) {
  // The administrator's look at the file first: nothing changes but the slot.
  const std::filesystem::path check = dir.path() / "pruefung" / "probe.xml";
  std::filesystem::create_directories(check.parent_path());
  ZEV_ASSERT_OK(env.closeAll());
  // The association's bank still takes .001.02 (SEPA master data); the
  // test run without --format writes what the clerk's run will write.
  {
    IniFile ini(Platform::system(), dir.path() / "ZEV4W.INI");
    ZEV_ASSERT_OK(ini.writeString("SEPA-Format", "Konto01", "pain.008.001.02"));
  }
  auto probe = zevdb("probelauf " + shellQuote(dir.path().string()) + " --datei " + shellQuote(check.string()) +
                     " --fach P --quartal 2 --jahr 2026 --datum 02.03.2026 --faelligkeit 02.04.2026");
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  EXPECT_NE(probe.output.find("Lastschriften zum Quartal 2/2026 erstellt!"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("Datei: " + (check.parent_path() / "probe.xml").string()), std::string::npos);
  PainFile probeFile(check.parent_path() / "probe.xml");
  EXPECT_EQ(probeFile.problems(), "");
  EXPECT_EQ(probeFile.version(), "pain.008.001.02");
  EXPECT_EQ(probeFile.text("string(//p:GrpHdr/p:MsgId)"), "DE98ZZZ09999999999.PL-P-0001-01");
  auto reopened = DebitDataSet::open(env, dir.path());
  ASSERT_TRUE(reopened.isOk());
  set = *reopened;
  EXPECT_EQ(readSepaMaster(*set.zevsepa, "01 ")->runningNumber, 0);
  // A wrong call is refused with the usage line.
  EXPECT_EQ(zevdb("probelauf " + shellQuote(dir.path().string())).exitCode, 2);
  EXPECT_EQ(zevdb("probelauf " + shellQuote(dir.path().string()) + " --datei x.xml --format 09").exitCode, 2);

  // The run: pain.008.001.08.
  const Money before = owedByAll();
  const DebitRunResult first = run(request(payments::sepa::PainVersion::Pain008_001_08));
  ASSERT_TRUE(first.filesWritten) << first.message;
  EXPECT_GT(first.debits, 500);
  ASSERT_EQ(first.files.files.size(), 1u);
  PainFile v08(first.files.files[0]);
  EXPECT_EQ(v08.problems(), "");
  EXPECT_EQ(v08.version(), "pain.008.001.08");
  EXPECT_EQ(v08.count("//p:DrctDbtTxInf"), first.debits);
  EXPECT_EQ(parseSum(v08.text("string(//p:GrpHdr/p:CtrlSum)")), first.total);
  const std::string firstId = v08.text("string(//p:GrpHdr/p:MsgId)");
  EXPECT_EQ(firstId, "DE98ZZZ09999999999.DE-A-0001-01");

  // Once more for a bank that still takes .001.02: a new message id.
  const DebitRunResult second = run(request(payments::sepa::PainVersion::Pain008_001_02));
  ASSERT_TRUE(second.filesWritten) << second.message;
  PainFile v02(second.files.files[0]);
  EXPECT_EQ(v02.problems(), "");
  EXPECT_EQ(v02.version(), "pain.008.001.02");
  EXPECT_EQ(v02.text("string(//p:GrpHdr/p:MsgId)"), "DE98ZZZ09999999999.DE-A-0002-01");
  const Money ctrlSum = parseSum(v02.text("string(//p:GrpHdr/p:CtrlSum)"));
  EXPECT_EQ(ctrlSum, first.total);

  // Booking reduces what the members owe by exactly the file's CtrlSum.
  auto t = set.tables();
  BookingRequest b;
  b.slot = "A";
  b.bookingDate = Date::fromYmd(2026, 4, 2);
  b.clerk = "DE";
  b.text = debitBookingText(2, 2026);
  auto booked = bookDebits(t, ui, b);
  ASSERT_TRUE(booked.isOk()) << booked.status().message();
  EXPECT_EQ(booked->booked, second.debits);
  EXPECT_EQ(booked->total, ctrlSum);
  EXPECT_EQ(before - owedByAll(), ctrlSum);

  // One debit comes back: its amount is owed again, and the fee.
  auto rows = readSlotRows(*set.lscontrl, "", "A");
  ASSERT_TRUE(rows.isOk() && !rows->empty());
  const SlotRow& back = rows->front();
  auto recorded = recordReturnedDebit(t, {"", "A", "12", back.memberNumber, '1', Money::fromCents(350), "01", ' ', "42"});
  ASSERT_TRUE(recorded.isOk()) << recorded.status().message();
  b.text = "RÜCK-LS 2/2026";
  auto returned = bookReturnedDebits(t, ui, b);
  ASSERT_TRUE(returned.isOk()) << returned.status().message();
  EXPECT_EQ(returned->booked, 1);
  EXPECT_EQ(before - owedByAll(), ctrlSum - back.amount - Money::fromCents(350));
}

}  // namespace
}  // namespace zev::test
