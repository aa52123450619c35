// An administrator checks a journal table and lists it along a tag while
// four workstations keep appending to it: `zevdb verify` finds no fault that
// is not there, and `zevdb dump --tag` shows every record it lists once,
// filled, in key order — three runs in a row. The test program starts
// itself four times as the writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "EngineTestUtil.h"
#include "ToolRun.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace zev::xbase {
namespace {

constexpr int kWriters = 4;
constexpr int kAppendsPerWriter = 250;
constexpr const char* kWriterVariable = "ZEV_XBASE_APPENDING_WRITER";

std::string nameOf(int writer, int nr) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "SCHREIBER %d SATZ %04d", writer, nr);
  return buf;
}

// One workstation appending filled records, each committed on its own.
TEST(ReadersBesideWriters, WriterAppends) {
  const char* spec = std::getenv(kWriterVariable);
  if (!spec) GTEST_SKIP() << "runs only as a child of ReadersBesideWriters.VerifyAndTagDumpBesideFourAppendingWriters";
  std::string s = spec;
  std::filesystem::path dir = s.substr(0, s.rfind('|'));
  int id = std::stoi(s.substr(s.rfind('|') + 1));
  Environment env;
  StandardIndexes::install(env);
  env.setHardCommit(false);
  auto a = env.open(dir / "JOURNAL.DBF");
  ASSERT_TRUE(a) << a.status().message();
  for (int i = 0; i < kAppendsPerWriter; ++i) {
    ZEV_ASSERT_OK((*a)->appendBlank());
    ZEV_ASSERT_OK((*a)->putDecimal("KIND", Decimal::fromInt(id)));
    ZEV_ASSERT_OK((*a)->putDecimal("NR", Decimal::fromInt(i)));
    ZEV_ASSERT_OK((*a)->putText("NAME", nameOf(id, i)));
    ZEV_ASSERT_OK((*a)->commit());
    ZEV_ASSERT_OK((*a)->unlockAll());
  }
  ZEV_ASSERT_OK(env.closeAll());
  std::ofstream(dir / ("done-" + std::to_string(id))) << "fertig";
}

struct Row {
  uint32_t recno = 0;
  std::string name;
};

// The rows of `zevdb dump --json --columns NAME`.
std::vector<Row> dumpedRows(const std::string& out) {
  std::vector<Row> rows;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 2 || line[0] != '[' || line[1] < '0' || line[1] > '9') continue;
    Row r;
    r.recno = static_cast<uint32_t>(std::stoul(line.substr(1)));
    auto q = line.find(",\"");
    if (q != std::string::npos) r.name = line.substr(q + 2, line.rfind('"') - q - 2);
    rows.push_back(r);
  }
  return rows;
}

// Every listed record once, filled, in the order of the tag.
void expectSoundListing(const test::ToolResult& dump) {
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  std::vector<Row> rows = dumpedRows(dump.out);
  std::set<uint32_t> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(seen.insert(rows[i].recno).second) << "record " << rows[i].recno << " listed twice";
    EXPECT_FALSE(rows[i].name.empty()) << "record " << rows[i].recno << " listed blank";
    if (i > 0) {
      EXPECT_LE(rows[i - 1].name, rows[i].name) << "out of order at record " << rows[i].recno;
    }
  }
}

bool allDone(const std::filesystem::path& dir) {
  for (int id = 0; id < kWriters; ++id)
    if (!std::filesystem::exists(dir / ("done-" + std::to_string(id)))) return false;
  return true;
}

TEST(ReadersBesideWriters, VerifyAndTagDumpBesideFourAppendingWriters) {
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    test::TempDir dir;
    const auto table = dir / "JOURNAL.DBF";
    {
      Environment env;
      StandardIndexes::install(env);
      ZEV_ASSERT_OK(env.createTable(table, *FieldListParser::parse("KIND N 2, NR N 5, NAME C 30")));
      OpenOptions ex;
      ex.exclusive = true;
      auto a = env.open(table, ex);
      ASSERT_TRUE(a) << a.status().message();
      IndexOnOptions byName;
      byName.tag = "INAME";
      byName.key = "UPPER(NAME)";
      ZEV_ASSERT_OK(IndexCommands::indexOn(**a, byName).status());
      IndexOnOptions byWriter;
      byWriter.tag = "IKIND";
      byWriter.key = "STR(KIND,2)+STR(NR,5)";
      ZEV_ASSERT_OK(IndexCommands::indexOn(**a, byWriter).status());
      ZEV_ASSERT_OK(env.closeAll());
    }

    std::vector<int> pids;
    for (int id = 0; id < kWriters; ++id) {
      ProcessOptions o;
      o.args = {"--gtest_filter=ReadersBesideWriters.WriterAppends"};
      o.environment = {{kWriterVariable, dir.path().string() + "|" + std::to_string(id)}};
      auto pid = Platform::system().startProcess("/proc/self/exe", o);
      ASSERT_TRUE(pid) << pid.status().message();
      pids.push_back(*pid);
    }
    int checks = 0;
    while (!allDone(dir.path()) || checks == 0) {
      auto verify = test::runZevdb({"verify", table.string()}, true);
      EXPECT_EQ(verify.exitCode, 0) << verify.out;
      expectSoundListing(test::runZevdb({"dump", table.string(), "--tag", "INAME", "--json", "--columns", "NAME"}));
      ++checks;
      if (HasFailure()) break;
    }
    for (int pid : pids) {
      auto rc = Platform::system().waitProcess(pid);
      ASSERT_TRUE(rc);
      EXPECT_EQ(*rc, 0) << "a writer failed";
    }
    auto verify = test::runZevdb({"verify", table.string()}, true);
    EXPECT_EQ(verify.exitCode, 0) << verify.out;
    auto dump = test::runZevdb({"dump", table.string(), "--tag", "INAME", "--json", "--columns", "NAME"});
    expectSoundListing(dump);
    EXPECT_EQ(dumpedRows(dump.out).size(), size_t{kWriters} * kAppendsPerWriter);
    std::cout << "run " << run << ": " << checks << " checks beside the writers\n";
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace zev::xbase
