#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <ctime>

#include "base/Platform.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev {
namespace {

TEST(Platform, RangeLocksExcludeOtherOpenersEvenInOneProcess) {
  test::TempDir dir;
  auto& os = Platform::system();
  auto a = os.open(dir / "T.DBF", OpenMode::CreateNew);
  ASSERT_TRUE(a) << a.status().message();
  auto b = os.open(dir / "T.DBF", OpenMode::ReadWrite);
  ASSERT_TRUE(b);
  ASSERT_TRUE((*a)->lock(1000, 1, LockKind::Exclusive, false));
  EXPECT_EQ((*b)->lock(1000, 1, LockKind::Exclusive, false).code(), StatusCode::Locked);
  EXPECT_TRUE((*b)->lock(1001, 1, LockKind::Exclusive, false));
  ASSERT_TRUE((*a)->unlock(1000, 1));
  EXPECT_TRUE((*b)->lock(1000, 1, LockKind::Exclusive, false));
}

TEST(Platform, ShareLocksEmulateExclusiveOpen) {
  test::TempDir dir;
  auto& os = Platform::system();
  auto a = os.open(dir / "T.DBF", OpenMode::CreateNew);
  auto b = os.open(dir / "T.DBF", OpenMode::ReadWrite);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE((*a)->shareLock(LockKind::Shared));
  EXPECT_TRUE((*b)->shareLock(LockKind::Shared));
  auto c = os.open(dir / "T.DBF", OpenMode::ReadWrite);
  EXPECT_EQ((*c)->shareLock(LockKind::Exclusive).code(), StatusCode::ShareConflict);
}

TEST(Platform, FileNamesAreFoundCaseInsensitively) {
  test::TempDir dir;
  auto& os = Platform::system();
  ASSERT_TRUE(os.open(dir / "Mitglied.DBF", OpenMode::CreateNew));
  EXPECT_EQ(os.resolveCase(dir / "MITGLIED.dbf").filename(), "Mitglied.DBF");
  EXPECT_EQ(os.resolveCase(dir / "FEHLT.DBF").filename(), "FEHLT.DBF");
}

TEST(TestPlatform, FullDiskAndFixedClock) {
  test::TempDir dir;
  test::TestPlatform tp;
  tp.setToday(Date::fromYmd(2026, 2, 28));
  tp.advanceSeconds(86400);
  EXPECT_EQ(tp.today().toDtos(), "20260301");
  auto f = tp.open(dir / "X", OpenMode::CreateNew);
  ASSERT_TRUE(f);
  tp.failWritesAfter(10);
  EXPECT_TRUE((*f)->write(0, "0123456789", 10));
  EXPECT_EQ((*f)->write(10, "x", 1).code(), StatusCode::NoSpace);
}

TEST(Platform, UniversalTimeFollowsTheFixedLocalClock) {
  // The German time zone, whatever the machine's is; restored afterwards.
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  struct Case {
    DateTime local;
    DateTime utc;
  } cases[] = {
      {{Date::fromYmd(2026, 3, 2), 9 * 3600 + 15 * 60, 0}, {Date::fromYmd(2026, 3, 2), 8 * 3600 + 15 * 60, 0}},
      {{Date::fromYmd(2026, 7, 1), 9 * 3600, 0}, {Date::fromYmd(2026, 7, 1), 7 * 3600, 0}},
      {{Date::fromYmd(2027, 1, 1), 30 * 60, 0}, {Date::fromYmd(2026, 12, 31), 23 * 3600 + 30 * 60, 0}},
  };
  test::TestPlatform tp;
  for (const auto& c : cases) {
    tp.setNow(c.local);
    EXPECT_EQ(tp.utcNow(), c.utc) << c.local.date.toGerman() << " " << c.local.timeText();
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(Platform, StartsAProcessAndWaits) {
  auto& os = Platform::system();
  ProcessOptions o;
  o.args = {"-c", "exit 3"};
  auto pid = os.startProcess("/bin/sh", o);
  ASSERT_TRUE(pid);
  auto rc = os.waitProcess(*pid);
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, 3);
}

// A started program that nobody waits for is collected when it ends: no
// zombie stays behind, and its exit code can still be asked for later.
TEST(Platform, EndedProgramIsCollectedWithoutWaitingAndKeepsItsExitCode) {
  auto& os = Platform::system();
  ProcessOptions o;
  o.args = {"-c", "exit 4"};
  auto pid = os.startProcess("/bin/sh", o);
  ASSERT_TRUE(pid);
  const std::string stat = "/proc/" + std::to_string(*pid) + "/stat";
  auto state = [&]() -> char {
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) return 0;  // gone
    auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
  };
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (state() != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(state(), 0) << "the ended program is still listed (Z = zombie)";
  auto rc = os.waitProcess(*pid);
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, 4);
}

}  // namespace
}  // namespace zev
