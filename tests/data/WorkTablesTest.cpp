// Work tables made anew for a run, and the copy of the report tables that
// only one workstation at a time may do.
#include <gtest/gtest.h>

#include <fstream>

#include "data/TempReportGuard.h"
#include "data/WorkTable.h"
#include "DataTestSupport.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::data {
namespace {

std::vector<xbase::FieldDef> fields(const std::string& text) { return *xbase::FieldListParser::parse(text); }

TEST(WorkTable, ANewWorkTableReplacesTheOldOneWithItsIndexAndMemo) {
  test::TempDir dir;
  test::TestPlatform platform;
  test::ScriptedUi ui;
  DataSession session(platform, ui);
  test::createTable(dir / "BANKLIMU.DBF", "ALT C 5, NOTIZ M");
  std::ofstream(dir / "BANKLIMU.CDX") << "alter Index";
  Status why;
  EXPECT_EQ(WorkTable::createLocal(session, (dir / "bankliMU").string(), fields("NAM01 C 40, KTONR C 12"), "", {}, &why),
            WorkTable::kCreated)
      << why.message();
  EXPECT_TRUE(std::filesystem::exists(dir / "BANKLIMU.DBF"));
  EXPECT_FALSE(std::filesystem::exists(dir / "BANKLIMU.CDX")) << "a stale index must not be attached to the new table";
  EXPECT_FALSE(std::filesystem::exists(dir / "BANKLIMU.FPT"));
  xbase::Environment env;
  auto a = env.open(dir / "BANKLIMU.DBF");
  ASSERT_TRUE(a.isOk());
  EXPECT_EQ((*a)->fieldDefs().size(), 2u);
  EXPECT_EQ((*a)->fieldDefs()[0].name, "NAM01");
}

TEST(WorkTable, ATableThatCannotBeCreatedIsAFailureNeverASuccess) {
  test::TempDir dir;
  test::TestPlatform platform;
  test::ScriptedUi ui;
  DataSession session(platform, ui);
  Status why;
  // A folder that does not exist.
  EXPECT_EQ(WorkTable::createLocal(session, (dir / "fehlt" / "X").string(), fields("A C 1"), "", {}, &why),
            WorkTable::kCreateFailed);
  EXPECT_FALSE(why.isOk());
  // Invalid fields.
  EXPECT_EQ(WorkTable::createLocal(session, (dir / "Y").string(), {xbase::FieldDef{"", 'C', 5}}, "", {}, &why),
            WorkTable::kCreateFailed);
  // A full disk.
  platform.failWritesAfter(0);
  EXPECT_EQ(WorkTable::createLocal(session, (dir / "Z").string(), fields("A C 1"), "", {}, &why),
            WorkTable::kCreateFailed);
  platform.clearFaults();
  EXPECT_EQ(WorkTable::normalisedName("/tmp/x/ausw3mu"), std::filesystem::path("/tmp/x/AUSW3MU.DBF"));
  EXPECT_EQ(WorkTable::normalisedName("/tmp/x/liste.txt"), std::filesystem::path("/tmp/x/LISTE.TXT"));
}

TEST(TempReportGuard, OnlyOneWorkstationCopiesTheReportTablesAtATime) {
  test::TempDir dir;
  test::TestPlatform platform;
  IniFile first(platform, dir / "ZEV4W.INI"), second(platform, dir / "ZEV4W.INI");
  int copies = 0;
  auto outer = TempReportGuard::run(platform, first, [&] {
    ++copies;
    EXPECT_EQ(second.getInt("System", "WriteTempReport", 0), 1) << "the flag is set while the copy runs";
    // The second workstation comes along in the middle.
    auto inner = TempReportGuard::run(platform, second, [&] {
      ++copies;
      return Status::ok();
    });
    EXPECT_TRUE(inner.isOk());
    EXPECT_FALSE(*inner) << "it skips the copy";
    return Status::ok();
  });
  ASSERT_TRUE(outer.isOk());
  EXPECT_TRUE(*outer);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(first.getInt("System", "WriteTempReport", -1), 0);
}

TEST(TempReportGuard, AFlagLeftByAWorkstationThatDiedDoesNotBlockForever) {
  test::TempDir dir;
  test::TestPlatform platform;
  IniFile ini(platform, dir / "ZEV4W.INI");
  ZEV_ASSERT_OK(ini.writeInt("System", "WriteTempReport", 1));
  bool ran = false;
  auto r = TempReportGuard::run(platform, ini, [&] {
    ran = true;
    return Status::ioError("Kopie fehlgeschlagen");
  });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(r.isOk()) << "the copy's failure is passed on";
  EXPECT_EQ(ini.getInt("System", "WriteTempReport", -1), 0) << "and the flag is lifted anyway";
}

}  // namespace
}  // namespace zev::data
