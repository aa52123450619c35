// An administrator's and a program's index work on a small member table:
// INDEX ON into a new structural CDX and into NTX files, typed and composed
// seeks, scopes with key counts and positions, cancelling a build, faulty
// keys, DELETE TAG, temporary indexes, and what is refused on shared
// tables. Every file the engine writes is read back by a fresh Environment.
#include <gtest/gtest.h>

#include <atomic>

#include "EngineTestUtil.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexBatch.h"
#include "xbase/IndexCommands.h"
#include "xbase/KeyText.h"
#include "xbase/OrderVerifier.h"
#include "xbase/StandardIndexes.h"
#include "xbase/index/BuildMemory.h"

namespace zev::xbase {
namespace {

struct Row {
  const char* nr;
  const char* name;
  const char* plz;
  const char* ort;
  const char* eintritt;  // yyyymmdd or ""
  int64_t cents;
};

const Row kRows[] = {
    {"1001", "Müller", "10115", "Berlin", "20200115", 9600},   // 1
    {"1002", "Abel", "80331", "München", "19990301", 4850},    // 2
    {"1003", "Özdemir", "10115", "Berlin", "", -500},          // 3
    {"1004", "Mueller", "50667", "Köln", "20210701", 9600},    // 4
    {"1005", "Zweig", "10117", "Berlin", "20200115", 0},       // 5
    {"1006", "Bauer", "80331", "München", "20240601", 12000},  // 6
    {"1007", "müller", "89073", "Ulm", "20200115", 3000},      // 7
};

class IndexCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Environment env;
    ZEV_ASSERT_OK(env.createTable(table(), *FieldListParser::parse(
                                               "MITGNR C 8, NAME C 20, PLZ C 5, ORT C 20, EINTRITT D, BEITRAG N 9 2")));
    auto a = open(env, true);
    for (const Row& r : kRows) {
      ZEV_ASSERT_OK(a->appendBlank());
      ZEV_ASSERT_OK(a->putText("MITGNR", r.nr));
      ZEV_ASSERT_OK(a->putText("NAME", r.name));
      ZEV_ASSERT_OK(a->putText("PLZ", r.plz));
      ZEV_ASSERT_OK(a->putText("ORT", r.ort));
      ZEV_ASSERT_OK(a->putDate("EINTRITT", Date::fromDtos(r.eintritt)));
      ZEV_ASSERT_OK(a->putDecimal("BEITRAG", Decimal(r.cents, 2)));
    }
  }

  std::filesystem::path table() const { return dir_ / "MITGL.DBF"; }

  WorkArea* open(Environment& env, bool exclusive, std::vector<std::filesystem::path> ntx = {}) {
    StandardIndexes::install(env);
    OpenOptions o;
    o.exclusive = exclusive;
    o.indexFiles = std::move(ntx);
    auto a = env.open(table(), o);
    EXPECT_TRUE(a) << a.status().message();
    return a ? *a : nullptr;
  }

  static std::vector<uint32_t> walk(WorkArea& a) {
    std::vector<uint32_t> r;
    for (Status s = a.goTop(); s && !a.eof(); s = a.skip()) r.push_back(a.recNo());
    return r;
  }

  static IndexOnOptions tag(std::string name, std::string key, std::string cond = "", std::string file = "") {
    IndexOnOptions o;
    o.tag = std::move(name);
    o.key = std::move(key);
    o.forCondition = std::move(cond);
    o.file = std::move(file);
    return o;
  }

  test::TempDir dir_;
};

TEST_F(IndexCommandsTest, TagsMadeHereAreFoundAgainWithTypedAndComposedSeeks) {
  {
    Environment env;
    WorkArea* a = open(env, true);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MITGL.CDX"));
    for (auto t : {tag("INAME", "UPPER(NAME)"), tag("IPLZ", "PLZ+UPPER(ORT)"), tag("IEINTR", "EINTRITT"),
                   tag("IBEITR", "BEITRAG", "BEITRAG <> 0")}) {
      auto made = IndexCommands::indexOn(*a, t);
      ASSERT_TRUE(made) << made.status().message();
      EXPECT_EQ((*made)->tagName(), t.tag);
    }
    IndexOnOptions desc = tag("", "EINTRITT", "", "EINTRD.NTX");
    desc.descending = true;
    ASSERT_TRUE(IndexCommands::indexOn(*a, desc));
    EXPECT_EQ(a->currentOrder()->tagName(), "EINTRD");
    EXPECT_EQ(IndexCommands::indexKey(*a), "EINTRITT");
    EXPECT_EQ(IndexCommands::forCondition(*a, 4), "BEITRAG <> 0");
  }
  Environment env;
  WorkArea* a = open(env, false, {"EINTRD.NTX"});
  ASSERT_EQ(a->orderCount(), 5u);

  ZEV_ASSERT_OK(a->setOrder("INAME"));
  // ABEL BAUER MUELLER MÜLLER MÜLLER ÖZDEMIR ZWEIG: Ü after U, Ö after O.
  EXPECT_EQ(walk(*a), (std::vector<uint32_t>{2, 6, 4, 1, 7, 3, 5}));
  auto found = a->seek(KeyText().upper("müller").key());
  ASSERT_TRUE(found);
  EXPECT_TRUE(*found);
  EXPECT_EQ(a->recNo(), 1u);
  found = a->seek(KeyText().upper("Mz").key(), {true, false});
  EXPECT_FALSE(*found);
  EXPECT_EQ(a->recNo(), 3u) << "a soft seek lands on the next name";

  ZEV_ASSERT_OK(a->setOrder("IPLZ"));
  found = a->seek(KeyText().text("80331", 5).upper("Mün").key());
  EXPECT_TRUE(*found);
  EXPECT_EQ(a->recNo(), 2u);

  ZEV_ASSERT_OK(a->setOrder("IEINTR"));
  found = a->seek(SeekKey::ofDate(Date::fromYmd(2020, 1, 15)), {false, true});
  EXPECT_TRUE(*found);
  EXPECT_EQ(a->recNo(), 7u) << "the last of the equal dates";
  found = a->seek(SeekKey::ofText("2020"));
  ASSERT_FALSE(found) << "a date order is not sought with text";

  ZEV_ASSERT_OK(a->setOrder("IBEITR"));
  EXPECT_EQ(walk(*a), (std::vector<uint32_t>{3, 7, 2, 1, 4, 6})) << "FOR BEITRAG <> 0 leaves out record 5";
  found = a->seek(SeekKey::ofNumber(Decimal(9600, 2)));
  EXPECT_TRUE(*found);
  EXPECT_EQ(a->recNo(), 1u);

  ZEV_ASSERT_OK(a->setOrder("EINTRD"));
  EXPECT_EQ(walk(*a), (std::vector<uint32_t>{6, 4, 1, 5, 7, 2, 3})) << "NTX descending, equal dates by record";
  found = a->seek(SeekKey::ofDate(Date::fromYmd(2020, 6, 1)), {true, false});
  EXPECT_EQ(a->recNo(), 1u) << "a soft seek in a descending order lands on the next smaller date";

  auto check = OrderVerifier::verify(*a);
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->ok());
  EXPECT_EQ(check->orders.size(), 5u);
}

TEST_F(IndexCommandsTest, ScopesCountKeysAndPlaceTheScrollBar) {
  Environment env;
  WorkArea* a = open(env, true);
  ASSERT_TRUE(IndexCommands::indexOn(*a, tag("IPLZ", "PLZ+UPPER(ORT)")));
  // Records by PLZ: 1 3 (10115), 5 (10117), 4 (50667), 2 6 (80331), 7 (89073).
  SeekKey berlin = KeyText().text("101").key();
  ZEV_ASSERT_OK(a->setScope(berlin, berlin));
  EXPECT_EQ(*a->keyCount(), 3u);
  EXPECT_EQ(walk(*a), (std::vector<uint32_t>{1, 3, 5}));
  ZEV_ASSERT_OK(a->goToKeyNo(3));
  EXPECT_EQ(a->recNo(), 5u);
  EXPECT_EQ(*a->keyNo(), 3u);
  ZEV_ASSERT_OK(a->goToKeyNo(4));
  EXPECT_TRUE(a->eof()) << "behind the scope";

  ZEV_ASSERT_OK(a->setScope(KeyText().text("5").key(), std::nullopt));
  EXPECT_EQ(*a->keyCount(), 4u);
  ZEV_ASSERT_OK(a->goToKeyNo(1));
  EXPECT_EQ(a->recNo(), 4u);
  ZEV_ASSERT_OK(a->clearScope());
  EXPECT_EQ(*a->keyCount(), 7u);
  ZEV_ASSERT_OK(a->setScope(KeyText().raw("\xE7").key(), KeyText().raw("\xE7").key()));
  EXPECT_EQ(*a->keyCount(), 0u) << "a scope no key begins with is empty";
}

TEST_F(IndexCommandsTest, ACancelledOrFailedBuildLeavesTheFilesAsTheyWere) {
  Environment env;
  WorkArea* a = open(env, true);
  ASSERT_TRUE(IndexCommands::indexOn(*a, tag("INAME", "UPPER(NAME)")));

  struct Bad {
    IndexOnOptions options;
    const char* message;
  };
  const Bad bad[] = {
      {tag("IX", "UPPER(NAMEX)"), "NAMEX"},
      {tag("IX", "NAME", "BEITRAG"), "logischen"},
      {tag("1X", "NAME"), "Tag-Name"},
      {tag("IZUMLANG123", "NAME"), "Tag-Name"},
      {tag("IX", ""), "Schlüsselausdruck"},
      {tag("IX", "SPACE(300)"), "Schlüssellänge"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.options.tag + " ON " + b.options.key);
    auto made = IndexCommands::indexOn(*a, b.options);
    ASSERT_FALSE(made);
    EXPECT_NE(made.status().message().find(b.message), std::string::npos) << made.status().message();
  }

  std::atomic<bool> cancel{false};
  IndexOnOptions stop = tag("IORT", "ORT");
  stop.cancel = &cancel;
  cancel = true;
  auto made = IndexCommands::indexOn(*a, stop);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.status().code(), StatusCode::Cancelled);
  stop.file = "ORT.NTX";
  made = IndexCommands::indexOn(*a, stop);
  EXPECT_EQ(made.status().code(), StatusCode::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ORT.NTX"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ORT.NT~"));

  // The CDX has its one tag, intact.
  ASSERT_EQ(a->orderCount(), 1u);
  ZEV_ASSERT_OK(env.closeAll());
  Environment again;
  WorkArea* b = open(again, false);
  ASSERT_EQ(b->orderCount(), 1u);
  EXPECT_EQ(b->orderAt(1)->tagName(), "INAME");
  EXPECT_TRUE(OrderVerifier::verify(*b)->ok());
}

TEST_F(IndexCommandsTest, AFreshCdxThatIsCancelledIsDeleted) {
  Environment env;
  WorkArea* a = open(env, true);
  std::atomic<bool> cancel{true};
  IndexOnOptions stop = tag("INAME", "NAME");
  stop.cancel = &cancel;
  EXPECT_EQ(IndexCommands::indexOn(*a, stop).status().code(), StatusCode::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MITGL.CDX"));
  EXPECT_EQ(a->indexCount(), 0u);
}

TEST_F(IndexCommandsTest, DeleteTagAndDeleteIndexFile) {
  {
    Environment env;
    WorkArea* a = open(env, true);
    ASSERT_TRUE(IndexCommands::indexOn(*a, tag("INAME", "UPPER(NAME)")));
    ASSERT_TRUE(IndexCommands::indexOn(*a, tag("IORT", "UPPER(ORT)")));
    ASSERT_TRUE(IndexCommands::indexOn(*a, tag("", "MITGNR", "", "NR")));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "NR.NTX"));
    ZEV_ASSERT_OK(a->setOrder("IORT"));
    ZEV_ASSERT_OK(IndexCommands::deleteTag(*a, "iname"));
    EXPECT_EQ(a->currentOrder()->tagName(), "IORT") << "the current order stays";
    EXPECT_EQ(IndexCommands::deleteTag(*a, "INAME").code(), StatusCode::NotFound);
    ZEV_ASSERT_OK(IndexCommands::deleteTag(*a, "NR"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NR.NTX"));
    EXPECT_EQ(a->orderCount(), 1u);
  }
  {
    Environment env;
    WorkArea* a = open(env, false);
    ASSERT_EQ(a->orderCount(), 1u);
    EXPECT_EQ(IndexCommands::deleteTag(*a, "IORT").code(), StatusCode::InvalidArgument) << "shared: refused";
    EXPECT_EQ(IndexCommands::deleteIndexFile(*a, "").code(), StatusCode::InvalidArgument);
    EXPECT_FALSE(IndexCommands::indexOn(*a, tag("INAME", "NAME"))) << "INDEX ON needs the table exclusively";
    EXPECT_FALSE(IndexCommands::reindex(*a));
  }
  Environment env;
  WorkArea* a = open(env, true);
  ZEV_ASSERT_OK(IndexCommands::deleteTag(*a, "IORT"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MITGL.CDX")) << "the CDX goes with its last tag";
}

TEST_F(IndexCommandsTest, ZapEmptiesEveryOrderAndNewRecordsComeBackIn) {
  Environment env;
  WorkArea* a = open(env, true);
  ASSERT_TRUE(IndexCommands::indexOn(*a, tag("INAME", "UPPER(NAME)")));
  ASSERT_TRUE(IndexCommands::indexOn(*a, tag("", "BEITRAG", "BEITRAG > 0", "BEITR.NTX")));
  ZEV_ASSERT_OK(a->zap());
  for (int n = 1; n <= 2; ++n) {
    ZEV_ASSERT_OK(a->setOrder(n));
    EXPECT_EQ(*a->keyCount(), 0u);
    EXPECT_TRUE(walk(*a).empty());
  }
  ZEV_ASSERT_OK(a->appendBlank());
  ZEV_ASSERT_OK(a->putText("NAME", "Weiß"));
  ZEV_ASSERT_OK(a->putDecimal("BEITRAG", Decimal(100, 0)));
  ZEV_ASSERT_OK(a->commit());
  EXPECT_EQ(walk(*a), (std::vector<uint32_t>{1}));
  ZEV_ASSERT_OK(a->setOrder("INAME"));
  auto found = a->seek(KeyText().upper("weiss").key(), {true, false});
  ASSERT_TRUE(found);
  EXPECT_FALSE(*found) << "ß is not ss";
  EXPECT_EQ(a->recNo(), 1u) << "a soft seek lands on the next key, WEIß";
  EXPECT_TRUE(*a->seek(KeyText().upper("weiß").key()));
  EXPECT_TRUE(OrderVerifier::verify(*a)->ok());
}

TEST_F(IndexCommandsTest, TemporaryIndexesServeASharedReaderAndGoWithTheArea) {
  Environment env;
  StandardIndexes::install(env);
  OpenOptions ro;
  ro.readOnly = true;
  auto opened = env.open(table(), ro);
  ASSERT_TRUE(opened);
  WorkArea& a = **opened;
  uint64_t calls = 0;
  IndexOnOptions o = tag("TORT", "UPPER(ORT)+NAME");
  o.progress = [&](uint64_t done, uint64_t total) {
    EXPECT_EQ(total, 7u);
    ++calls;
  };
  auto made = IndexCommands::indexOnTemporary(a, o);
  ASSERT_TRUE(made) << made.status().message();
  EXPECT_GE(calls, 1u);
  const auto file = a.index(0)->path();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(file.parent_path(), dir_.path());
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{1, 3, 5, 4, 2, 6, 7}));

  IndexOnOptions ntx = tag("TNR", "MITGNR", "BEITRAG > 50", "X.NTX");
  ntx.descending = true;
  ASSERT_TRUE(IndexCommands::indexOnTemporary(a, ntx));
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{6, 4, 1}));
  const auto ntxFile = a.index(1)->path();
  ZEV_ASSERT_OK(IndexCommands::deleteIndexFile(a, ntxFile));
  EXPECT_FALSE(std::filesystem::exists(ntxFile));

  ZEV_ASSERT_OK(env.close(&a));
  EXPECT_FALSE(std::filesystem::exists(file)) << "the temporary index goes with the area";
}

// Builds and reindexes with a memory limit of a few kilobytes sort their
// keys through a temporary file beside the table: the CDX is the same byte
// for byte as one built in memory, verifies, and no temporary file stays,
// also when the disk fills up or the clerk cancels.
TEST_F(IndexCommandsTest, ReindexInLittleMemoryWritesTheSameFileAndLeavesNoTemporaryFile) {
  struct Limit {
    explicit Limit(size_t bytes) { idx::BuildMemory::setLimit(bytes); }
    ~Limit() { idx::BuildMemory::setLimit(idx::BuildMemory::kDefaultLimit); }
  };
  auto sortFiles = [&] {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) n += e.path().extension() == ".SRT";
    return n;
  };
  {
    Environment env;
    WorkArea* a = open(env, true);
    // 700 members: the seven above a hundred times, under numbers of their own.
    for (int i = 0; i < 693; ++i) {
      const Row& r = kRows[i % 7];
      ZEV_ASSERT_OK(a->appendBlank());
      ZEV_ASSERT_OK(a->putText("MITGNR", std::to_string(2000 + i * 37 % 693)));
      ZEV_ASSERT_OK(a->putText("NAME", std::string(r.name) + " " + std::to_string(i % 13)));
      ZEV_ASSERT_OK(a->putText("ORT", r.ort));
      ZEV_ASSERT_OK(a->putDate("EINTRITT", Date::fromDtos(r.eintritt)));
      ZEV_ASSERT_OK(a->putDecimal("BEITRAG", Decimal(r.cents + i % 3, 2)));
    }
    for (auto t : {tag("INAME", "UPPER(NAME)"), tag("IBEITR", "BEITRAG", "BEITRAG <> 0"), tag("IEINTR", "EINTRITT"),
                   tag("INR", "MITGNR")}) {
      ASSERT_TRUE(IndexCommands::indexOn(*a, t));
    }
    IndexOnOptions towns = tag("IORT", "UPPER(ORT)");
    towns.unique = true;
    ASSERT_TRUE(IndexCommands::indexOn(*a, towns));
    ZEV_ASSERT_OK(IndexCommands::reindex(*a));
  }
  const std::string inMemory = test::fileText(dir_ / "MITGL.CDX");
  {
    Limit tiny(4096);
    Environment env;
    WorkArea* a = open(env, true);
    ZEV_ASSERT_OK(IndexCommands::reindex(*a));
    EXPECT_EQ(test::fileText(dir_ / "MITGL.CDX"), inMemory);
    EXPECT_EQ(sortFiles(), 0u);
    auto v = OrderVerifier::verify(*a);
    ASSERT_TRUE(v) << v.status().message();
    EXPECT_TRUE(v->ok());

    // A member appended while its keys were dropped: the check, sorting
    // through the work folder as well, names him in every order.
    ZEV_ASSERT_OK(IndexBatch::begin(*a));
    ZEV_ASSERT_OK(a->appendBlank());
    ZEV_ASSERT_OK(a->putText("MITGNR", "9999"));
    ZEV_ASSERT_OK(a->putText("NAME", "Neumann"));
    ZEV_ASSERT_OK(a->putText("ORT", "Hamm"));
    ZEV_ASSERT_OK(a->putDecimal("BEITRAG", Decimal(1200, 2)));
    ZEV_ASSERT_OK(a->commit());
    ZEV_ASSERT_OK(IndexBatch::end(*a, false));
    auto missing = OrderVerifier::verify(*a);
    ASSERT_TRUE(missing) << missing.status().message();
    ASSERT_EQ(missing->orders.size(), 5u);
    for (const auto& o : missing->orders) {
      // (and, where no other member has his key, that a seek misses it)
      ASSERT_GE(o.problems.size(), 2u) << o.tag;
      EXPECT_EQ(o.problems[0], std::to_string(o.keys) + " Schlüssel im Index, " + std::to_string(o.keys + 1) +
                                   " nach den Sätzen.");
      EXPECT_EQ(o.problems[1], "Satz 701 fehlt im Index.");
    }
    EXPECT_EQ(sortFiles(), 0u);
    ZEV_ASSERT_OK(IndexCommands::reindex(*a));
    EXPECT_TRUE(OrderVerifier::verify(*a)->ok());

    // Cancelled half-way: the files stay as they were.
    std::atomic<bool> cancel{false};
    Status s = IndexCommands::reindex(
        *a, [&](uint64_t done, uint64_t) { cancel = done > 300; }, &cancel);
    EXPECT_EQ(s.code(), StatusCode::Cancelled);
    EXPECT_EQ(sortFiles(), 0u);
  }
  const std::string beforeFaults = test::fileText(dir_ / "MITGL.CDX");
  {
    Limit tiny(4096);
    // The disk fills while the keys are sorted; the new CDX cannot be made
    // after they were. The CDX stays as it was.
    for (bool whileSorting : {true, false}) {
      SCOPED_TRACE(whileSorting);
      test::TestPlatform platform;
      Environment env(platform);
      WorkArea* a = open(env, true);
      if (whileSorting)
        platform.failWritesAfter(2000);
      else
        platform.failOpenIf([](const std::filesystem::path& p) { return p.extension() == ".CD~"; });
      Status s = IndexCommands::reindex(*a);
      EXPECT_FALSE(s);
      if (whileSorting) {
        EXPECT_EQ(s.code(), StatusCode::NoSpace) << s.message();
      }
      platform.clearFaults();
      EXPECT_EQ(sortFiles(), 0u);
      EXPECT_FALSE(std::filesystem::exists(dir_ / "MITGL.CD~"));
    }
  }
  EXPECT_EQ(test::fileText(dir_ / "MITGL.CDX"), beforeFaults);
}

// A tag built again under its name grows the CDX by its header at most, not
// by the tag; a reindex leaves it no larger than the same tags built into a
// new file (a page per tag at most).
TEST_F(IndexCommandsTest, RebuildingTagsKeepsTheFileCompact) {
  Environment env;
  WorkArea* a = open(env, true);
  for (int i = 0; i < 2000; ++i) {
    const Row& r = kRows[i % 7];
    ZEV_ASSERT_OK(a->appendBlank());
    ZEV_ASSERT_OK(a->putText("MITGNR", std::to_string(5000 + i)));
    ZEV_ASSERT_OK(a->putText("NAME", std::string(r.name) + " " + std::to_string(i)));
    ZEV_ASSERT_OK(a->putDecimal("BEITRAG", Decimal(r.cents + i, 2)));
  }
  const auto tags = {tag("INAME", "UPPER(NAME)"), tag("INR", "MITGNR"), tag("IBEITR", "BEITRAG")};
  for (const auto& t : tags) ASSERT_TRUE(IndexCommands::indexOn(*a, t));
  const auto fresh = std::filesystem::file_size(dir_ / "MITGL.CDX");
  const auto slack = 512u * tags.size();
  // The tag built again takes the pages of the old one; only its header
  // (two pages that must lie side by side) may come at the end of the file.
  for (int round = 0; round < 3; ++round) {
    const auto before = std::filesystem::file_size(dir_ / "MITGL.CDX");
    ASSERT_TRUE(IndexCommands::indexOn(*a, tag("INAME", "UPPER(NAME)")));
    EXPECT_LE(std::filesystem::file_size(dir_ / "MITGL.CDX"), before + 3 * 512) << "INDEX ON again, round " << round;
  }
  ZEV_ASSERT_OK(IndexCommands::reindex(*a));
  EXPECT_LE(std::filesystem::file_size(dir_ / "MITGL.CDX"), fresh + slack) << "after the reindex";
  auto v = OrderVerifier::verify(*a);
  ASSERT_TRUE(v) << v.status().message();
  EXPECT_TRUE(v->ok());
}

}  // namespace
}  // namespace zev::xbase
