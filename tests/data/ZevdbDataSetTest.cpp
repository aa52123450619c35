// The administrator makes a new data set with zevdb and checks it.
#include <gtest/gtest.h>

#include <fstream>

#include "DataTestSupport.h"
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

}  // namespace
}  // namespace zev::data
