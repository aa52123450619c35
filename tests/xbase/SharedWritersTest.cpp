// Four workstation processes append to one journal table while they lock and
// rewrite random records (with memos): afterwards every record is there
// exactly once and intact, no rewrite was lost, and the header agrees with
// the file. The test program starts itself four times as the child.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "EngineTestUtil.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::xbase {
namespace {

constexpr int kChildren = 4;
constexpr int kAppendsPerChild = 2000;
constexpr const char* kChildVariable = "ZEV_XBASE_WRITER_CHILD";

std::string expectedText(int64_t kind, int64_t nr) {
  return "Kind " + std::to_string(kind) + " Satz " + std::to_string(nr);
}
std::string expectedNote(int64_t kind, int64_t nr, int64_t count) {
  return expectedText(kind, nr) + " Änderung " + std::to_string(count);
}

// One workstation: append a record, then lock a random record and count it
// up. A record somebody else holds is skipped (the lock never waits).
TEST(SharedWriters, ChildAppendsAndRewrites) {
  const char* spec = std::getenv(kChildVariable);
  if (!spec) GTEST_SKIP() << "runs only as a child of SharedWriters.FourProcessesAppendWhileRewriting";
  std::string s = spec;
  std::filesystem::path dir = s.substr(0, s.rfind('|'));
  int id = std::stoi(s.substr(s.rfind('|') + 1));

  Environment env;
  env.setHardCommit(false);
  auto opened = env.open(dir / "JOURNAL.DBF");
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  std::mt19937 rng(static_cast<unsigned>(id) * 7919u + 1u);
  int rewrites = 0, busy = 0;
  int64_t slowestLockMicros = 0;

  for (int i = 0; i < kAppendsPerChild; ++i) {
    ZEV_ASSERT_OK(a.appendBlank());
    ZEV_ASSERT_OK(a.putDecimal("KIND", Decimal::fromInt(id)));
    ZEV_ASSERT_OK(a.putDecimal("NR", Decimal::fromInt(i)));
    ZEV_ASSERT_OK(a.putText("TEXT", expectedText(id, i)));
    ZEV_ASSERT_OK(a.putDecimal("ZAEHLER", Decimal::fromInt(0)));
    ZEV_ASSERT_OK(a.unlockAll());

    auto count = a.lastRec();
    ASSERT_TRUE(count);
    uint32_t r = 1 + rng() % *count;
    auto t0 = std::chrono::steady_clock::now();
    Status lock = a.lockRecord(r);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    slowestLockMicros = std::max<int64_t>(slowestLockMicros, micros);
    if (lock.code() == StatusCode::Locked) {
      ++busy;
      continue;
    }
    ZEV_ASSERT_OK(lock);
    ZEV_ASSERT_OK(a.goTo(r));
    int64_t kind = a.getDecimal("KIND")->units(), nr = a.getDecimal("NR")->units();
    int64_t next = a.getDecimal("ZAEHLER")->units() + 1;
    ASSERT_EQ(*a.getText("TEXT"), expectedText(kind, nr)) << "record " << r;
    ZEV_ASSERT_OK(a.putDecimal("ZAEHLER", Decimal::fromInt(next)));
    ZEV_ASSERT_OK(a.putText("NOTIZ", expectedNote(kind, nr, next)));
    ZEV_ASSERT_OK(a.unlockAll());
    ++rewrites;
  }
  ZEV_ASSERT_OK(env.closeAll());
  std::ofstream(dir / ("child-" + std::to_string(id) + ".txt")) << rewrites << " " << busy << " " << slowestLockMicros;
}

TEST(SharedWriters, FourProcessesAppendWhileRewriting) {
  test::TempDir dir;
  Environment env;
  ZEV_ASSERT_OK(env.createTable(dir / "JOURNAL.DBF",
                                *FieldListParser::parse("KIND N 2, NR N 5, TEXT C 30, ZAEHLER N 6, NOTIZ M")));

  ASSERT_NO_FATAL_FAILURE(
      runWriterProcesses("SharedWriters.ChildAppendsAndRewrites", kChildVariable, dir.path(), kChildren));

  int64_t rewrites = 0, busy = 0, slowest = 0;
  for (int id = 0; id < kChildren; ++id) {
    std::ifstream in(dir / ("child-" + std::to_string(id) + ".txt"));
    int64_t r = -1, b = 0, m = 0;
    in >> r >> b >> m;
    ASSERT_GE(r, 0) << "writer " << id << " left no result";
    rewrites += r;
    busy += b;
    slowest = std::max(slowest, m);
  }
  std::cout << "rewrites " << rewrites << ", skipped because locked " << busy << ", slowest record lock " << slowest
            << " us\n";

  OpenOptions exclusive;
  exclusive.exclusive = true;
  auto opened = env.open(dir / "JOURNAL.DBF", exclusive);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  const uint32_t total = kChildren * kAppendsPerChild;
  EXPECT_EQ(a.table().knownCount(), total);
  EXPECT_EQ(a.table().header().recCount, total);
  EXPECT_EQ(std::filesystem::file_size(a.path()),
            a.table().header().headerLength + uint64_t(total) * a.table().recordLength() + 1);

  std::vector<std::vector<int>> seen(kChildren, std::vector<int>(kAppendsPerChild, 0));
  int64_t counted = 0;
  ZEV_ASSERT_OK(a.goTop(DeletedMode::Show));
  while (!a.eof()) {
    int64_t kind = a.getDecimal("KIND")->units(), nr = a.getDecimal("NR")->units();
    int64_t count = a.getDecimal("ZAEHLER")->units();
    ASSERT_TRUE(kind >= 0 && kind < kChildren && nr >= 0 && nr < kAppendsPerChild) << "record " << a.recNo();
    ++seen[kind][nr];
    EXPECT_EQ(*a.getText("TEXT"), expectedText(kind, nr)) << "record " << a.recNo();
    EXPECT_EQ(*a.getText("NOTIZ"), count == 0 ? "" : expectedNote(kind, nr, count)) << "record " << a.recNo();
    counted += count;
    ZEV_ASSERT_OK(a.skip());
  }
  for (int k = 0; k < kChildren; ++k)
    for (int n = 0; n < kAppendsPerChild; ++n) ASSERT_EQ(seen[k][n], 1) << "writer " << k << " record " << n;
  EXPECT_EQ(counted, rewrites) << "a rewrite was lost";
}

}  // namespace
}  // namespace zev::xbase
