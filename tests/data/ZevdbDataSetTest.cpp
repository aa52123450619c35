// The administrator makes a new data set with zevdb and checks it.
#include <gtest/gtest.h>

#include <fstream>

#include "DataTestSupport.h"
#include "base/StringUtil.h"
#include "data/DataSession.h"
#include "xbase/ToolRun.h"

namespace zev::data {
namespace {

using test::runZevdb;

TEST(ZevdbDataSet, InitMakesADataSetThatVerifyFindsSound) {
  test::TempDir dir;
  auto target = (dir / "verein").string();
  auto init = runZevdb({"init", target, "--verein", "24", "--name", "Mieterbund Nordstadt e.V."}, true);
  ASSERT_EQ(init.exitCode, 0) << init.out;
  EXPECT_NE(init.out.find("Datenbestand in " + target + " angelegt"), std::string::npos) << init.out;

  auto verify = runZevdb({"verify", target}, true);
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
  EXPECT_NE(verify.out.find("keine Fehler."), std::string::npos) << verify.out;
  EXPECT_NE(verify.out.find("ok     MITGLIED  0 Sätze, 8 Indizes"), std::string::npos) << verify.out;

  auto dump = runZevdb({"dump", (dir / "verein" / "ZEVSTAM2").string(), "--columns", "ZEVNR,TRIM(ZEVNAM)"});
  EXPECT_NE(dump.out.find("24\tMieterbund Nordstadt e.V."), std::string::npos) << dump.out;
}

TEST(ZevdbDataSet, VerifyNamesADamagedTableAndAMissingIndex) {
  test::TempDir dir;
  test::copyNewDataSet(dir / "verein");
  std::filesystem::remove(dir / "verein" / "JOURNAL.CDX");
  std::filesystem::resize_file(dir / "verein" / "TABELLE.DBF", 100);
  auto verify = runZevdb({"verify", (dir / "verein").string()}, true);
  EXPECT_EQ(verify.exitCode, 1);
  EXPECT_NE(verify.out.find("FEHLER JOURNAL"), std::string::npos) << verify.out;
  EXPECT_NE(verify.out.find("Die Indexdatei JOURNAL.CDX fehlt."), std::string::npos) << verify.out;
  EXPECT_NE(verify.out.find("FEHLER TABELLE"), std::string::npos) << verify.out;
}

TEST(ZevdbDataSet, InitDoesNotOverwriteADataSetAndWrongCallsAreTold) {
  test::TempDir dir;
  test::copyNewDataSet(dir / "verein");
  auto again = runZevdb({"init", (dir / "verein").string()}, true);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.out.find("liegt schon ein Datenbestand"), std::string::npos) << again.out;
  EXPECT_EQ(runZevdb({"init"}).exitCode, 2);
  EXPECT_EQ(runZevdb({"init", (dir / "x").string(), "--verein", "1"}, true).exitCode, 1);
  EXPECT_EQ(runZevdb({"verify", (dir / "fehlt").string()}).exitCode, 1);
}


// A data set of an earlier version: MT940 in its classic layout (statement
// number of 10 characters, none of the sign, kind, account and reference
// fields) holding two rows, one of them deleted, and a field of the
// association's own; no KTOAUSZ and no ZAHLERKT, and no catalogue rows of
// them. The administrator checks it, brings it up to date and checks again.
TEST(ZevdbDataSet, UpgradeBringsAnEarlierDataSetToTheCurrentStructureAndKeepsItsRows) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path data = dir / "verein";
  test::copyNewDataSet(data);
  for (const char* f : {"MT940.DBF", "KTOAUSZ.DBF", "ZAHLERKT.DBF", "ZAHLERKT.CDX"}) fs::remove(data / f);
  test::createTable(data / "MT940.DBF",
                    "GEBUCHT C 1, BAZ C 1, MITGNR C 12, NAME C 30, VNAME C 25, LS C 1, AUFTRGEBER C 54, "
                    "KEYNAME C 60, BUCHTEXT C 27, VZWECK1 C 27, VZWECK2 C 27, VZWECK3 C 27, VZWECK4 C 27, "
                    "BLZ C 8, KTONR C 12, AUSZUG C 10, VALUTA D, BUCHDAT D, BETRAG N 9 2, GVC C 3, ZAHLWEG C 1, "
                    "IMPORT C 60, VERMERK C 20");
  {
    test::ScriptedUi ui;
    DataSession session(Platform::system(), ui);
    xbase::Environment& env = session.env();
    xbase::OpenOptions o;
    o.exclusive = true;
    auto mt = env.open(data / "MT940.DBF", o);
    ASSERT_TRUE(mt.isOk()) << mt.status().message();
    for (const char* nr : {"1000042", "1000043"}) {
      ZEV_ASSERT_OK((*mt)->appendBlank());
      ZEV_ASSERT_OK((*mt)->putText("GEBUCHT", "N"));
      ZEV_ASSERT_OK((*mt)->putText("MITGNR", nr));
      ZEV_ASSERT_OK((*mt)->putText("AUFTRGEBER", "Jürgen Müller"));
      ZEV_ASSERT_OK((*mt)->putText("AUSZUG", "00012/001"));
      ZEV_ASSERT_OK((*mt)->putMoney("BETRAG", Money::fromCents(6000)));
      ZEV_ASSERT_OK((*mt)->putText("VERMERK", "Kasse prüfen"));
      ZEV_ASSERT_OK((*mt)->commit());
    }
    ZEV_ASSERT_OK((*mt)->deleteRecord());
    ZEV_ASSERT_OK((*mt)->commit());
    auto cat = env.open(data / "INDEX.DBF", o);
    ASSERT_TRUE(cat.isOk()) << cat.status().message();
    for (Status st = (*cat)->goTop(); st.isOk() && !(*cat)->eof(); st = (*cat)->skip()) {
      std::string t = std::string(trim((*cat)->getText("DATABASE").valueOr("")));
      if (t == "KTOAUSZ" || t == "ZAHLERKT") {
        ZEV_ASSERT_OK((*cat)->lockCurrent());
        ZEV_ASSERT_OK((*cat)->deleteRecord());
        ZEV_ASSERT_OK((*cat)->commit());
      }
    }
    ZEV_ASSERT_OK(env.closeAll());
  }

  auto check = runZevdb({"upgrade", data.string(), "--pruefen"}, true);
  EXPECT_EQ(check.exitCode, 1) << check.out;
  EXPECT_NE(check.out.find("MT940: Felder ergänzt: SH, ART, IBAN, BIC, EREF, MREF, RUECKGRUND, REGEL, EINTRAG, "
                           "ZWECK; verbreitert: AUSZUG C 10 -> C 20"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("KTOAUSZ: Tabelle angelegt"), std::string::npos) << check.out;
  EXPECT_TRUE(fs::exists(data / "MT940.DBF") && !fs::exists(data / "KTOAUSZ.DBF")) << "checking changes nothing";

  auto up = runZevdb({"upgrade", data.string()}, true);
  ASSERT_EQ(up.exitCode, 0) << up.out;
  EXPECT_NE(up.out.find("ZAHLERKT: Tabelle angelegt"), std::string::npos) << up.out;
  EXPECT_NE(up.out.find("Die bisherigen Tabellen liegen in " + (data / "Sicherung20").string()), std::string::npos)
      << up.out;
  EXPECT_NE(up.out.find("Zeilen im Indexkatalog ergänzt"), std::string::npos) << up.out;

  // The rows under their numbers, the deleted one still deleted, the
  // association's own field kept beside the new ones.
  auto rows = runZevdb({"dump", (data / "MT940").string(), "--deleted", "--columns",
                        "TRIM(MITGNR),TRIM(AUSZUG),BETRAG,TRIM(VERMERK),LEN(AUSZUG),LEN(ZWECK)"},
                       true);
  EXPECT_NE(rows.out.find("1\t\t1000042\t00012/001\t60.00\tKasse prüfen\t20\t254"), std::string::npos)
      << rows.out;
  EXPECT_NE(rows.out.find("2\t*\t1000043\t00012/001"), std::string::npos) << rows.out;
  // The old table stays in the backup folder; the remembered accounts have their tag.
  bool backedUp = false;
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_directory() && e.path().filename().string().rfind("Sicherung", 0) == 0)
      backedUp = fs::exists(e.path() / "MT940.DBF");
  EXPECT_TRUE(backedUp);
  auto verify = runZevdb({"verify", data.string()}, true);
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
  EXPECT_NE(verify.out.find("ok     ZAHLERKT  0 Sätze, 1 Indizes"), std::string::npos) << verify.out;

  auto again = runZevdb({"upgrade", data.string(), "--pruefen"}, true);
  EXPECT_EQ(again.exitCode, 0) << again.out;
  EXPECT_NE(again.out.find("Der Datenbestand hat den aktuellen Aufbau."), std::string::npos) << again.out;
}

}  // namespace
}  // namespace zev::data
