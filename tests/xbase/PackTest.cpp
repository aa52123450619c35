// Packing and zapping: deleted records and their memos go, the memo file
// shrinks, attached indexes hear about it, and a crash at any moment leaves
// either the old or the new table, complete.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "EngineTestUtil.h"
#include "RecordingIndex.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/FileSwap.h"

namespace zev::xbase {
namespace {

constexpr const char* kStructure = "ID N 7, NAME C 40, BETRAG N 9 2, NOTIZ M";

bool deletedId(int id) { return id % 4 == 0; }
bool hasNote(int id) { return id % 10 == 1 || id % 8 == 0; }
std::string noteFor(int id) {
  return "Notiz zu Nr. " + std::to_string(id) + ": Rückfrage wegen Kündigung zum Jahresende, bitte zurückrufen";
}

// A table of n records, every fourth deleted; some carry a memo, which was
// rewritten longer so that the memo file holds dead blocks.
void makeTable(const std::filesystem::path& table, int n) {
  Environment env;
  ASSERT_TRUE(env.createTable(table, *FieldListParser::parse(kStructure)).isOk());
  OpenOptions ex;
  ex.exclusive = true;
  auto a = *env.open(table, ex);
  for (int id = 1; id <= n; ++id) {
    ZEV_ASSERT_OK(a->appendBlank());
    ZEV_ASSERT_OK(a->putDecimal("ID", Decimal::fromInt(id)));
    ZEV_ASSERT_OK(a->putText("NAME", "Mitglied Nummer " + std::to_string(id) + " aus Görlitz"));
    ZEV_ASSERT_OK(a->putDecimal("BETRAG", Decimal(id * 7 % 100000, 2)));
    if (hasNote(id)) {
      ZEV_ASSERT_OK(a->putText("NOTIZ", "vorläufig"));
      ZEV_ASSERT_OK(a->putText("NOTIZ", noteFor(id)));  // longer: moves to new blocks
    }
    if (deletedId(id)) ZEV_ASSERT_OK(a->deleteRecord());
  }
  ZEV_ASSERT_OK(env.close(a));
}

// KARTEI (table and memos) made anew from the untouched copy VORLAGE.
void restoreCard(const std::filesystem::path& dir) {
  for (const char* ext : {".DBF", ".FPT"})
    std::filesystem::copy_file(dir / (std::string("VORLAGE") + ext), dir / (std::string("KARTEI") + ext),
                               std::filesystem::copy_options::overwrite_existing);
}

// Checks that the table is complete in its old form (all n records) or its
// packed form (the undeleted ones); returns which.
enum class Form { Old, Packed, Broken };
Form checkTable(const std::filesystem::path& table, int n) {
  Environment env;
  OpenOptions ex;
  ex.exclusive = true;
  auto opened = env.open(table, ex);
  EXPECT_TRUE(opened) << opened.status().message();
  if (!opened) return Form::Broken;
  WorkArea& a = **opened;
  uint32_t count = a.table().knownCount();
  Form form = count == uint32_t(n) ? Form::Old : Form::Packed;
  int expectedCount = 0;
  for (int id = 1; id <= n; ++id) expectedCount += deletedId(id) ? 0 : 1;
  if (form == Form::Packed && count != uint32_t(expectedCount)) {
    ADD_FAILURE() << "record count " << count << " is neither " << n << " nor " << expectedCount;
    return Form::Broken;
  }
  if (a.table().header().recCount != count) {
    ADD_FAILURE() << "header count " << a.table().header().recCount << " for " << count << " records";
    return Form::Broken;
  }
  int id = 0;
  bool ok = a.goTop(DeletedMode::Show).isOk();
  while (ok && !a.eof()) {
    ++id;
    if (form == Form::Packed)
      while (deletedId(id)) ++id;
    auto got = a.getDecimal("ID");
    auto note = a.getText("NOTIZ");
    ok = got && note && got->units() == id && *note == (hasNote(id) ? noteFor(id) : "") &&
         a.isDeleted() == (form == Form::Old && deletedId(id));
    if (!ok) ADD_FAILURE() << "record " << a.recNo() << " is not record " << id << " of the "
                           << (form == Form::Old ? "old" : "packed") << " table"
                           << (note ? "" : ": " + note.status().message());
    ok = ok && a.skip(1, DeletedMode::Show).isOk();
  }
  return ok ? form : Form::Broken;
}

TEST(Pack, DropsDeletedRecordsKeepsMemosAndShrinksTheMemoFile) {
  test::TempDir dir;
  auto table = dir / "KARTEI.DBF";
  makeTable(table, 400);
  auto memoBefore = std::filesystem::file_size(dir / "KARTEI.FPT");
  auto dbfBefore = std::filesystem::file_size(table);

  Environment env;
  OpenOptions ex;
  ex.exclusive = true;
  auto a = *env.open(table, ex);
  ZEV_ASSERT_OK(a->pack());
  EXPECT_EQ(a->recNo(), 1u);
  EXPECT_EQ(*a->lastRec(), 300u);
  ZEV_ASSERT_OK(env.close(a));

  EXPECT_EQ(checkTable(table, 400), Form::Packed);
  EXPECT_LT(std::filesystem::file_size(dir / "KARTEI.FPT"), memoBefore);
  EXPECT_LT(std::filesystem::file_size(table), dbfBefore);
  EXPECT_FALSE(std::filesystem::exists(FileSwap::markerFor(table)));
  EXPECT_FALSE(std::filesystem::exists(FileSwap::tempFor(table)));
}

TEST(Pack, ZapEmptiesTableAndMemoAndTheTableStaysUsable) {
  test::TempDir dir;
  auto table = dir / "KARTEI.DBF";
  makeTable(table, 50);
  Environment env;
  OpenOptions ex;
  ex.exclusive = true;
  auto a = *env.open(table, ex);
  ZEV_ASSERT_OK(a->zap());
  EXPECT_TRUE(a->eof());
  EXPECT_EQ(*a->lastRec(), 0u);
  ZEV_ASSERT_OK(a->appendBlank());
  ZEV_ASSERT_OK(a->putText("NOTIZ", "nach dem Leeren"));
  ZEV_ASSERT_OK(env.close(a));
  EXPECT_LE(std::filesystem::file_size(dir / "KARTEI.FPT"), 1024u + 128u);
  a = *env.open(table, ex);
  EXPECT_EQ(*a->lastRec(), 1u);
  EXPECT_EQ(*a->getText("NOTIZ"), "nach dem Leeren");
}

TEST(Pack, NeedsExclusiveUse) {
  test::TempDir dir;
  auto table = dir / "KARTEI.DBF";
  makeTable(table, 10);
  Environment env;
  auto a = *env.open(table);
  Status s = a->pack();
  EXPECT_EQ(s.code(), StatusCode::InvalidArgument);
  EXPECT_NE(s.message().find("exklusiv"), std::string::npos);
  EXPECT_EQ(a->zap().code(), StatusCode::InvalidArgument);
  EXPECT_EQ(*a->lastRec(), 10u);
}

TEST(Pack, AttachedIndexesRebuildFromThePackedTable) {
  test::TempDir dir;
  auto table = dir / "KARTEI.DBF";
  makeTable(table, 20);
  Environment env;
  OpenOptions ex;
  ex.exclusive = true;
  auto a = *env.open(table, ex);
  auto log = std::make_shared<test::IndexCallLog>();
  ZEV_ASSERT_OK(a->attachIndex(std::make_unique<test::RecordingIndex>(log, "ID")));
  ZEV_ASSERT_OK(a->pack());
  ASSERT_FALSE(log->calls.empty());
  EXPECT_EQ(log->calls.back(), "afterPack 1:1 2:2 3:3 4:5 5:6 6:7 7:9 8:10 9:11 10:13 11:14 12:15 13:17 14:18 15:19");
  ZEV_ASSERT_OK(a->zap());
  EXPECT_EQ(log->calls.back(), "afterZap");
}

// A platform whose disk fills up, or whose renames fail, after a number of
// operations: a pack that breaks off anywhere leaves a complete table.
class BreakingPlatform : public test::TestPlatform {
 public:
  int renamesLeft = -1;
  Status rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    if (renamesLeft == 0) return Status::ioError("Umbenennen verweigert: " + a.string());
    if (renamesLeft > 0) --renamesLeft;
    return base_.rename(a, b);
  }
};

TEST(Pack, AFullDiskOrAFailedRenameLosesNothing) {
  test::TempDir dir;
  auto pristine = dir / "VORLAGE.DBF";
  makeTable(pristine, 120);
  const auto size = static_cast<int64_t>(std::filesystem::file_size(pristine));
  for (int64_t budget : {int64_t(0), int64_t(100), size / 3, size / 2}) {
    SCOPED_TRACE("write budget " + std::to_string(budget));
    restoreCard(dir.path());
    BreakingPlatform platform;
    Environment env(platform);
    OpenOptions ex;
    ex.exclusive = true;
    auto a = *env.open(dir / "KARTEI.DBF", ex);
    platform.failWritesAfter(budget);
    Status s = a->pack();
    EXPECT_EQ(s.code(), StatusCode::NoSpace) << s.message();
    EXPECT_NE(s.message().find("unverändert"), std::string::npos) << s.message();
    platform.clearFaults();
    ZEV_ASSERT_OK(env.closeAll());
    EXPECT_EQ(checkTable(dir / "KARTEI.DBF", 120), Form::Old);
  }
  // Renames fail after the new files were declared complete: the next open
  // finishes the swap.
  for (int renames : {0, 1}) {
    SCOPED_TRACE("renames allowed " + std::to_string(renames));
    restoreCard(dir.path());
    {
      BreakingPlatform platform;
      Environment env(platform);
      OpenOptions ex;
      ex.exclusive = true;
      auto a = *env.open(dir / "KARTEI.DBF", ex);
      platform.renamesLeft = renames + 1;  // the marker's own rename comes first
      EXPECT_FALSE(a->pack().isOk());
    }
    EXPECT_TRUE(std::filesystem::exists(FileSwap::markerFor(dir / "KARTEI.DBF")));
    EXPECT_EQ(checkTable(dir / "KARTEI.DBF", 120), Form::Packed);
    EXPECT_FALSE(std::filesystem::exists(FileSwap::markerFor(dir / "KARTEI.DBF")));
  }
}

// The dBASE memo format of the older tables packs the same way.
TEST(Pack, TablesWithDbtMemosKeepTheirMemos) {
  test::TempDir dir;
  auto table = dir.copyFixture("xbase/KLASSEN.DBF");
  dir.copyFixture("xbase/KLASSEN.DBT");
  Environment env;
  OpenOptions ex;
  ex.exclusive = true;
  auto a = *env.open(table, ex);
  std::vector<std::pair<std::string, std::string>> kept;
  ZEV_ASSERT_OK(a->goTop());
  while (!a->eof()) {
    kept.emplace_back(*a->getText("KLASSE"), *a->getText("BEMERK"));
    ZEV_ASSERT_OK(a->skip());
  }
  ASSERT_EQ(kept.size(), 11u);
  ZEV_ASSERT_OK(a->pack());
  EXPECT_EQ(*a->lastRec(), 11u);
  EXPECT_EQ(a->table().memo()->path().filename(), "KLASSEN.DBT");
  ZEV_ASSERT_OK(env.close(a));
  a = *env.open(table, ex);
  for (const auto& [klasse, bemerk] : kept) {
    ASSERT_FALSE(a->eof());
    EXPECT_EQ(*a->getText("KLASSE"), klasse);
    EXPECT_EQ(*a->getText("BEMERK"), bemerk);
    ZEV_ASSERT_OK(a->skip(1, DeletedMode::Show));
  }
  EXPECT_TRUE(a->eof());
}

constexpr const char* kPackChild = "ZEV_XBASE_PACK_CHILD";
constexpr int kCrashRecords = 40000;

TEST(PackCrash, ChildPacks) {
  const char* table = std::getenv(kPackChild);
  if (!table) GTEST_SKIP() << "runs only as a child of PackCrash.KilledHalfWayLeavesOldOrNewTable";
  Environment env;
  OpenOptions ex;
  ex.exclusive = true;
  auto a = env.open(table, ex);
  ASSERT_TRUE(a) << a.status().message();
  ZEV_ASSERT_OK((*a)->pack());
}

TEST(PackCrash, KilledHalfWayLeavesOldOrNewTable) {
  test::TempDir dir;
  auto pristine = dir / "VORLAGE.DBF";
  makeTable(pristine, kCrashRecords);
  auto table = dir / "KARTEI.DBF";
  auto restore = [&] { restoreCard(dir.path()); };
  Platform& os = Platform::system();
  ProcessOptions o;
  o.args = {"--gtest_filter=PackCrash.ChildPacks"};
  o.environment = {{kPackChild, table.string()}};

  // How long an undisturbed pack takes here, start to finish.
  restore();
  auto t0 = std::chrono::steady_clock::now();
  auto pid = os.startProcess("/proc/self/exe", o);
  ASSERT_TRUE(pid);
  ASSERT_EQ(*os.waitProcess(*pid), 0);
  auto full = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(checkTable(table, kCrashRecords), Form::Packed);

  int forms[3] = {0, 0, 0};
  for (int step = 1; step <= 8; ++step) {
    restore();
    pid = os.startProcess("/proc/self/exe", o);
    ASSERT_TRUE(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(full * step / 9));
    ::kill(*pid, SIGKILL);
    ZEV_ASSERT_OK(os.waitProcess(*pid));
    Form f = checkTable(table, kCrashRecords);
    ASSERT_NE(f, Form::Broken) << "after a kill at " << step << "/9 of the pack";
    ++forms[static_cast<int>(f)];
  }
  std::cout << "pack takes " << full << " ms; killed runs left the old table " << forms[0] << " times, the packed one "
            << forms[1] << " times\n";
}

}  // namespace
}  // namespace zev::xbase
