// The clerk starts the run for quarter 2 of 2026 in slot "A": control rows,
// the SEPA file checked against its schema, the running number, and what a
// faulty, stopped or test run leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DebitFixture.h"
#include "payments/sepa/PainFile.h"
#include "support/OtherWorkstation.h"
#include "support/TestPlatform.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

using payments::debit::DebitRunResult;
using payments::sepa::test::PainFile;

class DebitRun : public DebitTest {
 protected:
  // 3 recurrent (120.00 quarterly, 240.00 yearly, 60.00 half-yearly open)
  // and 2 one-off debits.
  void addFiveMembers() {
    addDebitMember("1000001", eur(120), '4');
    addDebitMember("1000002", eur(240), '1');
    addDebitMember("1000003", eur(120), '2');
    addDebitMember("1000004", eur(96), '4', 2);
    addDebitMember("1000005", eur(50), '1', 2);
  }

  std::string slotField(const std::string& nr, const char* name) {
    xbase::WorkArea& c = table("LSCONTRL");
    EXPECT_TRUE(c.setOrder("IMICONTR").isOk());
    auto found = c.seek(xbase::SeekKey::ofText(nr));
    if (!found.isOk() || !*found) return "<keine Zeile>";
    return std::string(trim(c.getRaw(name).valueOr("?")));
  }
  int slotRows() {
    xbase::WorkArea& c = table("LSCONTRL");
    int n = 0;
    EXPECT_TRUE(c.setOrder(0).isOk());
    for (Status s = c.goTop(); s.isOk() && !c.eof(); s = c.skip(1)) ++n;
    return n;
  }
};

TEST_F(DebitRun, FiveMembersGiveOneValidFileWithTwoPaymentBlocks) {
  addFiveMembers();
  const DebitRunResult r = createRun(request());
  EXPECT_EQ(r.message, "5 Lastschriften zum Quartal 2/2026 erstellt!");
  ASSERT_TRUE(r.filesWritten);
  ASSERT_EQ(r.files.files.size(), 1u);
  EXPECT_EQ(r.files.files[0].filename(), "lastschrift.xml");
  // 60 + 240 + 60 + 48 + 50
  EXPECT_EQ(r.total, eur(458));
  PainFile pain(r.files.files[0]);
  EXPECT_EQ(pain.problems(), "");
  EXPECT_EQ(pain.version(), "pain.008.001.08");
  EXPECT_EQ(pain.text("string(//p:GrpHdr/p:NbOfTxs)"), "5");
  EXPECT_EQ(pain.text("string(//p:GrpHdr/p:CtrlSum)"), "458.00");
  EXPECT_EQ(pain.count("//p:PmtInf"), 2);
  EXPECT_EQ(pain.text("string(//p:PmtInf[1]/p:PmtTpInf/p:SeqTp)"), "RCUR");
  EXPECT_EQ(pain.text("string(//p:PmtInf[2]/p:NbOfTxs)"), "2");
  EXPECT_EQ(pain.text("string(//p:GrpHdr/p:MsgId)"), "DE98ZZZ09999999999.ab-A-0042-01");
  EXPECT_EQ(pain.text("string(//p:DrctDbtTxInf[p:PmtId/p:EndToEndId='DE98ZZZ09999999999-MNR.1000001']/p:RmtInf/p:Ustrd)"),
            "1000001: Beitrag bis 30.06.2026");
  EXPECT_EQ(runningNumber(), 42);

  // The rows are bookable, the bank records marked, the last run remembered.
  EXPECT_EQ(slotRows(), 5);
  EXPECT_EQ(slotField("1000001", "SEPA"), "T");
  EXPECT_EQ(slotField("1000001", "NULL11"), "6000");
  EXPECT_EQ(slotField("1000004", "STATUSLS"), "2");
  seekMember(table("MITGBANK"), "1000002");
  EXPECT_EQ(text(table("MITGBANK"), "KZLS"), "L");
  xbase::WorkArea& stam2 = table("ZEVSTAM2");
  ASSERT_TRUE(stam2.goTop().isOk());
  EXPECT_EQ(text(stam2, "QBELEG"), "20262");
  EXPECT_EQ(text(stam2, "LSFACH"), "A");

  // The same slot again: a new message id, the slot's rows replaced.
  const DebitRunResult again = createRun(request());
  ASSERT_TRUE(again.filesWritten);
  EXPECT_EQ(PainFile(again.files.files[0]).text("string(//p:GrpHdr/p:MsgId)"), "DE98ZZZ09999999999.ab-A-0043-01");
  EXPECT_EQ(slotRows(), 5);
}

TEST_F(DebitRun, TwoBankRecordsOfOneMemberStopTheRunWithoutFile) {
  addFiveMembers();
  addBank("1000003");
  const DebitRunResult r = createRun(request());
  EXPECT_EQ(r.message.substr(0, r.message.find('\n')), "Doppelte Kontodaten für Mitgl.Nr. >1000003< gefunden !");
  EXPECT_TRUE(r.faulty);
  EXPECT_FALSE(r.filesWritten);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lastschrift.xml"));
  EXPECT_EQ(runningNumber(), 41);
  EXPECT_EQ(slotField("1000001", "SEPA"), "F");
}

TEST_F(DebitRun, FaultyAccountDataAreListedAndNoFileIsWritten) {
  addFiveMembers();
  addDebitMember("1000006", eur(120), '1', 0, {}, [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("BLZ", "00000000"));
  });
  const DebitRunResult r = createRun(request());
  EXPECT_EQ(r.message, "LS-Datei kann nicht erstellt werden, da Fehler in Kontodaten!");
  EXPECT_EQ(r.problems, std::vector<std::string>{"Fehlerhafte BLZ, Mitgl.Nr.: 1000006"});
  EXPECT_FALSE(r.filesWritten);
  EXPECT_EQ(slotField("1000006", "SEPA"), "F");
}

TEST_F(DebitRun, AccentedHoldersAreWrittenPlainOnlyOtherScriptsStopTheFile) {
  addDebitMember("1000001", eur(120), '1', 0, {}, [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("KTOINH", "Brontë, Zoë"));
  });
  const DebitRunResult r = createRun(request());
  ASSERT_TRUE(r.filesWritten) << r.message;
  EXPECT_EQ(PainFile(r.files.files[0]).text("string(//p:Dbtr/p:Nm)"), "Bronte, Zoe");

  addDebitMember("1000002", eur(120), '1', 0, {}, [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("KTOINH", "Meier § Co"));
  });
  const DebitRunResult faulty = createRun(request());
  EXPECT_FALSE(faulty.filesWritten);
  EXPECT_EQ(faulty.problems, std::vector<std::string>{"Unerlaubtes Zeichen >§< für Kontoinhaber, Mitgl.Nr. 1000002"});
}

TEST_F(DebitRun, ATestRunChangesNothingButItsSlot) {
  addFiveMembers();
  append("NONZAHL", [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("LSFACH", "A"));
    ZEV_EXPECT_OK(a.putText("MITGNR", "1000001"));
  });
  const DebitRunResult r = createRun(request(true));
  ASSERT_TRUE(r.filesWritten);
  EXPECT_EQ(PainFile(r.files.files[0]).problems(), "");
  EXPECT_EQ(PainFile(r.files.files[0]).text("string(//p:GrpHdr/p:MsgId)"), "DE98ZZZ09999999999.ab-A-0041-01");
  EXPECT_EQ(runningNumber(), 41);
  EXPECT_EQ(slotField("1000001", "SEPA"), "F");
  seekMember(table("MITGBANK"), "1000002");
  EXPECT_EQ(text(table("MITGBANK"), "KZLS"), "");
  xbase::WorkArea& nonzahl = table("NONZAHL");
  ASSERT_TRUE(nonzahl.goTop().isOk());
  EXPECT_FALSE(nonzahl.eof());
  ASSERT_TRUE(table("ZEVSTAM2").goTop().isOk());
  EXPECT_EQ(text(table("ZEVSTAM2"), "QBELEG"), "");
}

TEST_F(DebitRun, ATestRunNeverReplacesDebitsSentButNotBooked) {
  addFiveMembers();
  ASSERT_TRUE(createRun(request()).filesWritten);
  auto t = tables();
  common::BulkRun bulk;
  auto refused = payments::debit::createDebitRun(Platform::system(), t, request(true), bulk);
  ASSERT_FALSE(refused.isOk());
  EXPECT_NE(refused.status().message().find("Für den Probelauf bitte ein anderes Fach wählen."), std::string::npos);
  EXPECT_EQ(slotRows(), 5);
  EXPECT_EQ(slotField("1000001", "SEPA"), "T");
}

TEST_F(DebitRun, LapsedMandatesAreLeftOutAndListed) {
  addFiveMembers();
  addDebitMember("1000007", eur(120), '1', 0, {}, [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putDate("MANDATDAT", d(2022, 6, 1)));
  });
  const DebitRunResult r = createRun(request());
  EXPECT_EQ(r.debits, 5);
  EXPECT_EQ(r.lapsedMandates, std::vector<std::string>{"1000007"});
  EXPECT_NE(r.message.find("1 Mitglieder ohne Lastschrift: Mandat erloschen"), std::string::npos);
  EXPECT_EQ(slotField("1000007", "MITGNR"), "<keine Zeile>");
}

TEST_F(DebitRun, SplitFilesCountTheDebitsOverTheWholeSlot) {
  // The same rule as 250 debits by 100 (_01, _02, _03), on five debits by two.
  addFiveMembers();
  auto r = request();
  r.splitSize = 2;
  r.version = payments::sepa::PainVersion::Pain008_001_02;
  const DebitRunResult result = createRun(r);
  ASSERT_EQ(result.files.files.size(), 3u);
  const int counts[] = {2, 2, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(result.files.files[i].filename(), "LASTSCHRIFT_0" + std::to_string(i + 1) + ".xml");
    PainFile pain(result.files.files[i]);
    EXPECT_EQ(pain.problems(), "");
    EXPECT_EQ(pain.version(), "pain.008.001.02");
    EXPECT_EQ(pain.count("//p:DrctDbtTxInf"), counts[i]);
    EXPECT_EQ(pain.text("string(//p:GrpHdr/p:MsgId)"), "DE98ZZZ09999999999.ab-A-0042-0" + std::to_string(i + 1));
  }
}

TEST_F(DebitRun, AFullDiskLeavesNoFileAndTheSlotUnbookable) {
  addFiveMembers();
  TestPlatform platform;
  platform.failWritesAfter(2000);
  const DebitRunResult r = createRun(request(), platform);
  EXPECT_FALSE(r.filesWritten);
  EXPECT_NE(r.message.find("Datei für Lastschriften wurde nicht erstellt!"), std::string::npos) << r.message;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lastschrift.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lastschrift.xml.tmp"));
  // The number was taken before writing and is not used again.
  EXPECT_EQ(runningNumber(), 42);
  EXPECT_EQ(slotField("1000001", "SEPA"), "F");
}

TEST_F(DebitRun, ARunningNumberThatCannotBeStoredWritesNoFile) {
  addFiveMembers();
  // Another workstation holds the SEPA master row.
  test::OtherWorkstation other(dir.path() / "ZEVSEPA.DBF", test::OtherWorkstation::recordLock(1));
  ASSERT_TRUE(other.holding());
  const DebitRunResult r = createRun(request());
  other.release();

  EXPECT_FALSE(r.filesWritten);
  EXPECT_NE(r.message.find("Die laufende Nummer der SEPA-Datei (ZEVSEPA) konnte nicht gespeichert werden"),
            std::string::npos)
      << r.message;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lastschrift.xml"));
  EXPECT_EQ(runningNumber(), 41);
}

TEST_F(DebitRun, EntriesAreCheckedBeforeAnythingChanges) {
  struct Case {
    std::function<void(payments::debit::DebitRunRequest&)> edit;
    std::string message;
  };
  const Case cases[] = {
      {[](auto& r) { r.slot = ""; }, "Bitte Lastschriftenfach eingeben !"},
      {[](auto& r) { r.slot = "F"; }, "LS-Fach F nicht erlaubt."},
      {[](auto& r) { r.settings.year = 2024; }, "Erlaubt ist maximal das Vorjahr!"},
      {[](auto& r) { r.settings.quarter = 5; }, "Falsche Quartalsnummer !"},
      {[](auto& r) { r.settings.extraLine1 = "Danke! <3"; }, "Unerlaubtes Zeichen >!<"},
      {[](auto& r) { r.fileName = "/gibt/es/nicht/ls.xml"; }, "Ordner >/gibt/es/nicht< nicht verfügbar."},
  };
  for (const Case& c : cases) {
    auto r = request();
    c.edit(r);
    EXPECT_EQ(payments::debit::checkDebitRequest(Platform::system(), r).message(), c.message);
  }
}

}  // namespace
}  // namespace zev::test
