// The fixture tables opened the way the program opens them: an Environment
// with the standard index support attaches the structural CDX (or the NTX
// files named at opening), and every order walks, counts and seeks as the
// engine that wrote the files did (SET DELETED OFF). Rebuilding the tags
// from the records, with the expressions the files hold, gives the same
// orders again, also when a fresh zevdb process reads them.
#include <gtest/gtest.h>

#include <map>

#include "EngineTestUtil.h"
#include "ToolRun.h"
#include "base/CodePage.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"
#include "xbase/index/Json.h"

namespace zev::xbase {
namespace {

using test::Json;

const char* const kTables[] = {"MEMBERS", "LEER", "TEXTE", "KLASSEN"};

std::vector<std::filesystem::path> indexFilesOf(const std::string& table) {
  if (table == "KLASSEN") return {"KLKLASSE.NTX", "KLBEZ.NTX", "KLBEITR.NTX", "KLGUELT.NTX"};
  return {};
}

std::vector<std::string> filesOf(const std::string& table) {
  if (table == "KLASSEN") return {"KLASSEN.DBF", "KLASSEN.DBT", "KLKLASSE.NTX", "KLBEZ.NTX", "KLBEITR.NTX", "KLGUELT.NTX"};
  return {table + ".DBF", table + ".FPT", table + ".CDX"};
}

Result<WorkArea*> openTable(Environment& env, const std::filesystem::path& dir, const std::string& table,
                            bool exclusive) {
  OpenOptions o;
  o.readOnly = !exclusive;
  o.exclusive = exclusive;
  o.indexFiles = indexFilesOf(table);
  return env.open(dir / (table + ".DBF"), o);
}

struct ExpectedOrder {
  std::string tag;
  std::vector<uint32_t> recnos;
};

std::vector<ExpectedOrder> expectedOrders(const std::string& table) {
  std::vector<ExpectedOrder> out;
  for (const Json& o : Json::parseLines(test::fixturePath("xbase/" + table + ".orders.jsonl").string())) {
    ExpectedOrder e;
    e.tag = o["tag"].text;
    for (const Json& n : o["recnos"].items) e.recnos.push_back(static_cast<uint32_t>(n.number));
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<uint32_t> walkBackwards(WorkArea& a) {
  std::vector<uint32_t> r;
  Status s = a.goBottom(DeletedMode::Show);
  while (s && !a.eof() && !a.bof()) {
    r.push_back(a.recNo());
    s = a.skip(-1, DeletedMode::Show);
  }
  EXPECT_TRUE(s) << s.message();
  return r;
}

// Every order of the area walks forwards (and backwards) as the fixture says.
void expectFixtureOrders(WorkArea& a, const std::string& table, bool backwardsToo) {
  auto expected = expectedOrders(table);
  ASSERT_EQ(a.orderCount(), expected.size());
  for (const auto& e : expected) {
    SCOPED_TRACE(table + " order " + e.tag);
    ZEV_ASSERT_OK(a.setOrder(e.tag));
    EXPECT_EQ(walkOrder(a), e.recnos);
    auto count = a.keyCount();
    ASSERT_TRUE(count) << count.status().message();
    EXPECT_EQ(*count, e.recnos.size());
    if (backwardsToo) {
      std::vector<uint32_t> back(e.recnos.rbegin(), e.recnos.rend());
      EXPECT_EQ(walkBackwards(a), back);
    }
  }
}

std::string fromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The typed value a program would seek for a line of *.seeks.jsonl.
SeekKey seekKeyOf(const Json& seek) {
  const std::string type = seek["keytype"].text;
  const Json& key = seek["key"];
  if (type == "N") return SeekKey::ofNumber(Decimal::parse(key.text).value_or(Decimal()));
  if (type == "D") return SeekKey::ofDate(Date::fromDtos(key.text));
  if (!seek["key_cp850_hex"].isNull()) return SeekKey::ofText(fromHex(seek["key_cp850_hex"].text));
  return SeekKey::ofText(utf8ToCp850(key.text));
}

class FixtureOrders : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureOrders, EveryOrderWalksAndCountsAsTheOtherEngineWroteIt) {
  const std::string table = GetParam();
  Environment env;
  StandardIndexes::install(env);
  auto a = openTable(env, test::fixturePath("xbase"), table, false);
  ASSERT_TRUE(a) << a.status().message();
  EXPECT_TRUE((*a)->unmaintainedIndex().empty());
  expectFixtureOrders(**a, table, true);
}

TEST_P(FixtureOrders, SeeksFindWhatTheOtherEngineFound) {
  const std::string table = GetParam();
  Environment env;
  StandardIndexes::install(env);
  auto opened = openTable(env, test::fixturePath("xbase"), table, false);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;
  auto seeks = Json::parseLines(test::fixturePath("xbase/" + table + ".seeks.jsonl").string());
  for (const Json& seek : seeks) {
    SCOPED_TRACE(table + " " + seek["tag"].text + " SEEK \"" + seek["key"].text + "\"" +
                 (seek["soft"].boolean ? " soft" : "") + (seek["last"].boolean ? " last" : ""));
    ZEV_ASSERT_OK(a.setOrder(seek["tag"].text));
    SeekOptions options;
    options.soft = seek["soft"].boolean;
    options.last = seek["last"].boolean;
    auto found = a.seek(seekKeyOf(seek), options, DeletedMode::Show);
    ASSERT_TRUE(found) << found.status().message();
    EXPECT_EQ(*found, seek["found"].boolean);
    EXPECT_EQ(a.found(), seek["found"].boolean);
    EXPECT_EQ(a.eof(), seek["eof"].boolean);
    EXPECT_EQ(a.recNo(), static_cast<uint32_t>(seek["recno"].number));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureOrders, ::testing::Values("MEMBERS", "LEER", "TEXTE", "KLASSEN"));

// The administrator rebuilds the member tags: the expressions are read from
// the CDX, the CDX is deleted, and every tag is made anew with INDEX ON over
// the table. The orders come out as the other engine had them, in this
// process and in a fresh zevdb.
TEST(RebuiltOrders, MemberTagsFromTheirExpressionsGiveTheFixtureOrders) {
  test::TempDir dir;
  for (const auto& f : filesOf("MEMBERS")) dir.copyFixture("xbase/" + f);
  Environment env;
  StandardIndexes::install(env);
  auto opened = openTable(env, dir.path(), "MEMBERS", true);
  ASSERT_TRUE(opened) << opened.status().message();
  WorkArea& a = **opened;

  std::vector<IndexOnOptions> tags;
  for (int n = 1; n <= static_cast<int>(a.orderCount()); ++n) {
    const OrderSource* o = a.orderAt(n);
    IndexOnOptions t;
    t.tag = o->tagName();
    t.key = IndexCommands::indexKey(a, n);
    t.forCondition = IndexCommands::forCondition(a, n);
    t.unique = o->isUnique();
    t.descending = o->isDescending();
    tags.push_back(t);
  }
  ASSERT_EQ(tags.size(), 10u);
  ZEV_ASSERT_OK(IndexCommands::deleteIndexFile(a, ""));
  EXPECT_EQ(a.orderCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "MEMBERS.CDX"));

  for (auto& t : tags) {
    uint64_t lastDone = 0, calls = 0;
    t.progress = [&](uint64_t done, uint64_t total) {
      EXPECT_EQ(total, 20000u);
      EXPECT_GE(done, lastDone);
      lastDone = done;
      ++calls;
    };
    auto made = IndexCommands::indexOn(a, t);
    ASSERT_TRUE(made) << t.tag << ": " << made.status().message();
    EXPECT_EQ(a.currentOrder(), *made);
    EXPECT_EQ(lastDone, 20000u);
    EXPECT_GT(calls, 100u);
  }
  expectFixtureOrders(a, "MEMBERS", false);
  ZEV_ASSERT_OK(env.closeAll());

  for (const char* tag : {"IMITGNAM", "IEINTRD", "IORTU", "IAKTIV", "IBEITRN"}) {
    SCOPED_TRACE(tag);
    auto r = test::runZevdb({"dump", (dir / "MEMBERS.DBF").string(), "--tag", tag, "--deleted", "--columns", "RECNO()"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<uint32_t> got;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);  // titles
    while (std::getline(lines, line)) got.push_back(static_cast<uint32_t>(std::stoul(line)));
    for (const auto& e : expectedOrders("MEMBERS")) {
      if (e.tag == tag) {
        EXPECT_EQ(got, e.recnos);
      }
    }
  }
  auto verify = test::runZevdb({"verify", (dir / "MEMBERS.DBF").string()}, true);
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
}

// REINDEX builds every attached file anew; nothing moves.
TEST(RebuiltOrders, ReindexKeepsEveryFixtureOrder) {
  for (const char* table : kTables) {
    SCOPED_TRACE(table);
    test::TempDir dir;
    for (const auto& f : filesOf(table)) dir.copyFixture("xbase/" + f);
    Environment env;
    StandardIndexes::install(env);
    auto a = openTable(env, dir.path(), table, true);
    ASSERT_TRUE(a) << a.status().message();
    ZEV_ASSERT_OK(IndexCommands::reindex(**a));
    expectFixtureOrders(**a, table, false);
  }
}

}  // namespace
}  // namespace zev::xbase
