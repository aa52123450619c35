// A workstation that dies in the middle of index work or of an append: the
// program is "killed" at every single write of replacing a tag of the
// member table, of rebuilding all its tags and of appending a record
// (through the platform, which lets the write land only half), and once for
// real with SIGKILL in a child process. Afterwards the files open as they
// are, the index file is sound page by page, holds every old tag or every
// new one, and reaches every record; an appended record is there complete
// or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "CrashingPlatform.h"
#include "base/CodePage.h"
#include "EngineTestUtil.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/OrderVerifier.h"
#include "xbase/StandardIndexes.h"
#include "xbase/index/IndexFileBag.h"
#include "xbase/index/IndexVerifier.h"

namespace zev::xbase {
namespace {

constexpr const char* kOldKey = "UPPER(NAME+VORNAME)";
constexpr const char* kNewKey = "UPPER(VORNAME)";
constexpr const char* kSigkillVariable = "ZEV_XBASE_SIGKILL_CHILD";

constexpr uint32_t kRecords = 800;

void writeBytes(const std::filesystem::path& p, uint64_t off, const std::string& bytes) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(off));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The member table of the fixtures with its first kRecords records and
// every tag of its CDX built anew over them: the same tags and keys, so
// few pages that the operation can be killed at each of its writes in
// seconds.
const std::filesystem::path& smallMembers() {
  static const test::TempDir dir;
  static const std::filesystem::path table = [] {
    for (const char* f : {"xbase/MEMBERS.DBF", "xbase/MEMBERS.FPT"}) dir.copyFixture(f);
    std::vector<IndexOnOptions> tags;
    {
      test::TempDir fixture;
      for (const char* f : {"xbase/MEMBERS.DBF", "xbase/MEMBERS.CDX", "xbase/MEMBERS.FPT"}) fixture.copyFixture(f);
      Environment env;
      StandardIndexes::install(env);
      OpenOptions ro;
      ro.readOnly = true;
      auto a = env.open(fixture / "MEMBERS.DBF", ro);
      EXPECT_TRUE(a) << a.status().message();
      for (int n = 1; a && n <= static_cast<int>((*a)->orderCount()); ++n) {
        const OrderSource* o = (*a)->orderAt(n);
        IndexOnOptions t;
        t.tag = o->tagName();
        t.key = cp850ToUtf8(o->keyExpression());
        t.forCondition = cp850ToUtf8(o->forExpression());
        t.unique = o->isUnique();
        t.descending = o->isDescending();
        tags.push_back(t);
      }
      const DbfHeader& h = (*a)->table().header();
      const auto file = dir / "MEMBERS.DBF";
      std::filesystem::resize_file(file, h.headerLength + uint64_t{kRecords} * h.recordLength);
      writeBytes(file, 4, std::string{char(kRecords & 0xFF), char(kRecords >> 8), 0, 0});
      writeBytes(file, h.headerLength + uint64_t{kRecords} * h.recordLength, "\x1A");
    }
    Environment env;
    StandardIndexes::install(env);
    OpenOptions ex;
    ex.exclusive = true;
    auto a = env.open(dir / "MEMBERS.DBF", ex);
    EXPECT_TRUE(a) << a.status().message();
    for (const auto& t : tags) {
      auto built = IndexCommands::indexOn(**a, t);
      EXPECT_TRUE(built) << built.status().message();
    }
    EXPECT_TRUE(env.closeAll());
    return dir / "MEMBERS.DBF";
  }();
  return table;
}

std::filesystem::path copyMembers(const test::TempDir& dir) {
  for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
    auto from = smallMembers();
    from.replace_extension(ext);
    std::filesystem::copy_file(from, dir / from.filename());
  }
  return dir / "MEMBERS.DBF";
}

// What the member table's tags look like before and after the operation.
struct TagState {
  std::vector<std::string> names;           // in order-number sequence
  std::vector<uint32_t> keyCounts;          // per tag
  std::map<std::string, std::string> keys;  // tag -> key expression
  std::vector<uint32_t> nameOrder;          // records along IMITGNAM
};

TagState stateOf(const std::filesystem::path& table) {
  TagState st;
  Environment env;
  StandardIndexes::install(env);
  OpenOptions ro;
  ro.readOnly = true;
  auto a = env.open(table, ro);
  EXPECT_TRUE(a) << a.status().message();
  if (!a) return st;
  WorkArea& area = **a;
  auto* bag = dynamic_cast<idx::IndexFileBag*>(area.index(0));
  EXPECT_TRUE(bag && bag->cdx());
  if (!bag || !bag->cdx()) return st;
  auto pages = idx::IndexVerifier::verify(*bag->cdx());
  EXPECT_TRUE(pages) << pages.status().message();
  for (int n = 1; n <= static_cast<int>(area.orderCount()); ++n) {
    OrderSource* o = area.orderAt(n);
    st.names.push_back(o->tagName());
    st.keys[o->tagName()] = o->keyExpression();
    auto count = o->keyCount();
    EXPECT_TRUE(count) << count.status().message();
    st.keyCounts.push_back(count.valueOr(0));
  }
  EXPECT_TRUE(area.setOrder("IMITGNAM"));
  st.nameOrder = walkOrder(area);
  return st;
}

// Replaces IMITGNAM by a tag with another key, as `zevdb index --tag
// IMITGNAM --key ...` does.
Status replaceNameTag(Platform& platform, const std::filesystem::path& table) {
  Environment env(platform);
  StandardIndexes::install(env);
  OpenOptions ex;
  ex.exclusive = true;
  ZEV_ASSIGN_OR_RETURN(WorkArea * a, env.open(table, ex));
  IndexOnOptions o;
  o.tag = "IMITGNAM";
  o.key = kNewKey;
  ZEV_RETURN_IF_ERROR(IndexCommands::indexOn(*a, o));
  return env.closeAll();
}

Status reindexAll(Platform& platform, const std::filesystem::path& table) {
  Environment env(platform);
  StandardIndexes::install(env);
  OpenOptions ex;
  ex.exclusive = true;
  ZEV_ASSIGN_OR_RETURN(WorkArea * a, env.open(table, ex));
  ZEV_RETURN_IF_ERROR(IndexCommands::reindex(*a));
  return env.closeAll();
}

// The tags after a crash: the whole old set or the whole new one.
void expectOldOrNew(const TagState& got, const TagState& before, const TagState& after) {
  ASSERT_FALSE(got.names.empty());
  const bool isNew = got.keys.at("IMITGNAM") == after.keys.at("IMITGNAM") && got.names == after.names &&
                     got.keyCounts == after.keyCounts && got.nameOrder == after.nameOrder;
  const bool isOld = got.keys.at("IMITGNAM") == before.keys.at("IMITGNAM") && got.names == before.names &&
                     got.keyCounts == before.keyCounts && got.nameOrder == before.nameOrder;
  EXPECT_TRUE(isNew || isOld) << "neither the old nor the new tags; IMITGNAM is " << got.keys.at("IMITGNAM");
  EXPECT_EQ(got.nameOrder.size(), kRecords) << "every record is reachable along IMITGNAM";
}

// Runs `operation` once to count its writes, then once per write with the
// program dying there, each time on fresh copies of the fixtures.
void dieAtEveryWrite(const std::function<Status(Platform&, const std::filesystem::path&)>& operation) {
  test::TempDir pristine;
  const TagState before = stateOf(copyMembers(pristine));
  ASSERT_EQ(before.nameOrder.size(), kRecords);
  test::TempDir clean;
  const auto cleanTable = copyMembers(clean);
  CrashingPlatform counting;
  ZEV_ASSERT_OK(operation(counting, cleanTable));
  const uint64_t writes = counting.writes();
  ASSERT_GT(writes, 2u);
  const TagState after = stateOf(cleanTable);

  for (uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("program dies at write " + std::to_string(n) + " of " + std::to_string(writes));
    test::TempDir dir;
    const auto table = copyMembers(dir);
    CrashingPlatform dying(n);
    EXPECT_FALSE(operation(dying, table)) << "the operation did not notice its death";
    EXPECT_TRUE(dying.dead());
    expectOldOrNew(stateOf(table), before, after);
  }
}

TEST(CrashSafety, AKilledTagReplacementLeavesEveryOldOrEveryNewTag) {
  dieAtEveryWrite(replaceNameTag);
}

TEST(CrashSafety, AKilledReindexLeavesASoundIndexFile) { dieAtEveryWrite(reindexAll); }

// The child: replaces the tag and kills itself with SIGKILL at the write
// the parent names.
TEST(CrashSafety, ChildKilledDuringTagReplacement) {
  const char* spec = std::getenv(kSigkillVariable);
  if (!spec) GTEST_SKIP() << "runs only as a child of CrashSafety.ARealSigkillInTheMiddleOfATagReplacement";
  std::string s = spec;
  std::filesystem::path table = s.substr(0, s.rfind('|'));
  CrashingPlatform dying(std::stoull(s.substr(s.rfind('|') + 1)), true);
  Status status = replaceNameTag(dying, table);
  FAIL() << "the child outlived its write: " << status.message();
}

TEST(CrashSafety, ARealSigkillInTheMiddleOfATagReplacement) {
  test::TempDir pristine;
  const TagState before = stateOf(copyMembers(pristine));
  test::TempDir clean;
  const auto cleanTable = copyMembers(clean);
  CrashingPlatform counting;
  ZEV_ASSERT_OK(replaceNameTag(counting, cleanTable));
  const TagState after = stateOf(cleanTable);

  test::TempDir dir;
  const auto table = copyMembers(dir);
  ProcessOptions o;
  o.args = {"--gtest_filter=CrashSafety.ChildKilledDuringTagReplacement"};
  o.environment = {{kSigkillVariable, table.string() + "|" + std::to_string(counting.writes() / 2 + 1)}};
  auto pid = Platform::system().startProcess("/proc/self/exe", o);
  ASSERT_TRUE(pid) << pid.status().message();
  auto rc = Platform::system().waitProcess(*pid);
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, 128 + SIGKILL) << "the child was not killed";
  expectOldOrNew(stateOf(table), before, after);

  // The next administrator's run finishes the job on the same files.
  ZEV_ASSERT_OK(replaceNameTag(Platform::system(), table));
  Environment env;
  StandardIndexes::install(env);
  auto a = env.open(table);
  ASSERT_TRUE(a) << a.status().message();
  auto check = OrderVerifier::verify(**a);
  ASSERT_TRUE(check) << check.status().message();
  EXPECT_TRUE(check->ok()) << (check->fileProblems.empty() ? "" : check->fileProblems.front());
}

// A record is appended complete or not at all, whatever write the program
// dies at: no blank row is left behind.
TEST(CrashSafety, AKilledAppendLeavesNoBlankRecord) {
  auto makeTable = [](const std::filesystem::path& table) {
    Environment env;
    StandardIndexes::install(env);
    ZEV_ASSERT_OK(env.createTable(table, *FieldListParser::parse("NR N 6, NAME C 20, NOTIZ M")));
    auto a = env.open(table);
    ASSERT_TRUE(a) << a.status().message();
    IndexOnOptions o;
    o.tag = "INAME";
    o.key = "UPPER(NAME)";
    ASSERT_TRUE(IndexCommands::indexOn(**a, o).status().code() == StatusCode::InvalidArgument);  // shared: refused
    ZEV_ASSERT_OK(env.closeAll());
    OpenOptions ex;
    ex.exclusive = true;
    auto e = env.open(table, ex);
    ASSERT_TRUE(e);
    ZEV_ASSERT_OK(IndexCommands::indexOn(**e, o).status());
    for (int i = 1; i <= 3; ++i) {
      ZEV_ASSERT_OK((*e)->appendBlank());
      ZEV_ASSERT_OK((*e)->putDecimal("NR", Decimal::fromInt(i)));
      ZEV_ASSERT_OK((*e)->putText("NAME", "Mitglied " + std::to_string(i)));
    }
    ZEV_ASSERT_OK(env.closeAll());
  };
  auto append = [](Platform& platform, const std::filesystem::path& table) -> Status {
    Environment env(platform);
    StandardIndexes::install(env);
    ZEV_ASSIGN_OR_RETURN(WorkArea * a, env.open(table));  // shared, as a workstation
    ZEV_RETURN_IF_ERROR(a->appendBlank());
    ZEV_RETURN_IF_ERROR(a->putDecimal("NR", Decimal::fromInt(4)));
    ZEV_RETURN_IF_ERROR(a->putText("NAME", "Neumitglied"));
    ZEV_RETURN_IF_ERROR(a->putText("NOTIZ", "Eintritt zum Monatsersten"));
    ZEV_RETURN_IF_ERROR(a->commit());
    return env.closeAll();
  };
  test::TempDir clean;
  makeTable(clean / "KASSE.DBF");
  CrashingPlatform counting;
  ZEV_ASSERT_OK(append(counting, clean / "KASSE.DBF"));
  ASSERT_GT(counting.writes(), 2u);

  for (uint64_t n = 1; n <= counting.writes(); ++n) {
    SCOPED_TRACE("program dies at write " + std::to_string(n) + " of " + std::to_string(counting.writes()));
    test::TempDir dir;
    makeTable(dir / "KASSE.DBF");
    CrashingPlatform dying(n);
    EXPECT_FALSE(append(dying, dir / "KASSE.DBF"));
    Environment env;
    StandardIndexes::install(env);
    OpenOptions ro;
    ro.readOnly = true;
    auto a = env.open(dir / "KASSE.DBF", ro);
    ASSERT_TRUE(a) << a.status().message();
    EXPECT_EQ((*a)->fileProblem(), "");
    auto count = (*a)->lastRec();
    ASSERT_TRUE(count);
    ASSERT_TRUE(*count == 3 || *count == 4) << *count;
    ZEV_ASSERT_OK((*a)->goTo(*count));
    EXPECT_EQ(*(*a)->getDecimal("NR"), Decimal::fromInt(static_cast<int64_t>(*count)));
    EXPECT_EQ(*(*a)->getText("NAME"), *count == 4 ? "Neumitglied" : "Mitglied 3");
  }
}

}  // namespace
}  // namespace zev::xbase
