// The index builder as the start of the program and the administrator use
// it: a new data set gets every catalogued tag; rows whose table is missing
// are passed over; " UNIQUE" keys; a CDX that lost a tag gets it back; the
// catalogue's own index follows its file date; a key that does not fit is
// reported and the rest is built; cancel leaves no half index.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "data/DataSetVerifier.h"
#include "data/IndexBuilder.h"
#include "DataTestSupport.h"
#include "xbase/Environment.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace zev::data {
namespace {

bool logged(const DataSession& s, const std::string& part) {
  for (const auto& e : s.loggedEntries())
    if (e.find(part) != std::string::npos) return true;
  return false;
}

xbase::OpenOptions readOnly() {
  xbase::OpenOptions o;
  o.readOnly = true;
  return o;
}
xbase::OpenOptions exclusive() {
  xbase::OpenOptions o;
  o.exclusive = true;
  return o;
}

// A small catalogue and tables in `dir`.
class IndexBuilding : public ::testing::Test {
 protected:
  void SetUp() override {
    test::createTable(dir_ / "INDEX.DBF",
                      "FOLGE C 2, DATABASE C 20, INDEXFILE C 20, INDEX C 200, ANWGRUPPE C 40, INDEXORDER C 2");
    test::createTable(dir_ / "MITGLIED.DBF", "MITGNR C 12, NAME C 30, PLZ C 5");
    xbase::Environment env;
    auto a = env.open(dir_ / "MITGLIED.DBF");
    ASSERT_TRUE(a.isOk());
    for (int i = 0; i < 250; ++i) {
      ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->putText("MITGNR", std::to_string(100000 + i % 200)));
      ZEV_ASSERT_OK((*a)->putText("NAME", "Name " + std::to_string(i)));
    }
    ZEV_ASSERT_OK(env.closeAll());
  }
  void catalogue(const std::vector<std::vector<std::string>>& rows) {
    xbase::Environment env;
    auto a = env.open(dir_ / "INDEX.DBF");
    ASSERT_TRUE(a.isOk());
    int n = 0;
    for (const auto& r : rows) {
      ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->putText("FOLGE", "01"));
      ZEV_ASSERT_OK((*a)->putText("DATABASE", r[0]));
      ZEV_ASSERT_OK((*a)->putText("INDEXFILE", r[1]));
      ZEV_ASSERT_OK((*a)->putText("INDEX", r[2]));
      char order[3];
      std::snprintf(order, sizeof order, "%02d", ++n);
      ZEV_ASSERT_OK((*a)->putText("INDEXORDER", order));
    }
    ZEV_ASSERT_OK(env.closeAll());
  }
  // Keys of a tag of MITGLIED.
  uint32_t keys(const std::string& tag) {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto a = env.open(dir_ / "MITGLIED.DBF", readOnly());
    EXPECT_TRUE(a.isOk());
    if (!a || !(*a)->setOrder(tag).isOk()) return 0;
    return (*a)->keyCount().valueOr(0);
  }
  Status build() {
    IndexBuilder builder(session_);
    IndexBuilder::Options o;
    o.central = &central_;
    o.lEndOnCancel = true;
    Status s = builder.init("INDEX", dir_.path(), o);
    lastOk_ = builder.lOK;
    built_ = builder.tagsBuilt();
    return s;
  }

  test::TempDir dir_;
  test::TestPlatform platform_;
  test::ScriptedUi ui_;
  DataSession session_{platform_, ui_};
  IniFile central_{platform_, dir_ / "ZEV4W.INI"};
  bool lastOk_ = false;
  int built_ = 0;
};

TEST_F(IndexBuilding, RowsOfMissingTablesArePassedOverAndUniqueKeysHoldEachValueOnce) {
  catalogue({{"FEHLT", "IFEHLT", "NAME"},
             {"MITGLIED.DBF", "IMITGNR", "MITGNR UNIQUE"},
             {"MITGLIED", "IMITGNAM", "NAME"},
             {"MITGLIED", "", ""}});
  ZEV_ASSERT_OK(build());
  EXPECT_TRUE(lastOk_);
  EXPECT_EQ(built_, 2) << "the two tags of MITGLIED";
  EXPECT_EQ(keys("IMITGNR"), 200u);
  EXPECT_EQ(keys("IMITGNAM"), 250u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "FEHLT.CDX"));
  EXPECT_TRUE(ui_.messageTexts().empty());
}

TEST_F(IndexBuilding, ACdxThatLostATagGetsItBackAndKeepsTheOthers) {
  catalogue({{"MITGLIED", "IMITGNR", "MITGNR"}, {"MITGLIED", "IMITGNAM", "NAME"}, {"MITGLIED", "IMITGPLZ", "PLZ"}});
  ZEV_ASSERT_OK(build());
  {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto a = env.open(dir_ / "MITGLIED.DBF", exclusive());
    ASSERT_TRUE(a.isOk());
    ZEV_ASSERT_OK(xbase::IndexCommands::deleteTag(**a, "IMITGNAM"));
  }
  EXPECT_EQ(keys("IMITGNAM"), 0u);
  ZEV_ASSERT_OK(build());
  EXPECT_EQ(built_, 1);
  EXPECT_EQ(keys("IMITGNAM"), 250u);
  EXPECT_EQ(keys("IMITGNR"), 250u);
  EXPECT_EQ(keys("IMITGPLZ"), 250u);
}

TEST_F(IndexBuilding, TheCataloguesOwnIndexFollowsTheCatalogueFileDate) {
  catalogue({{"MITGLIED", "IMITGNR", "MITGNR"}});
  ZEV_ASSERT_OK(build());
  // A tag only this test adds tells whether INDEX.CDX was built anew.
  auto addMarker = [&] {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto a = env.open(dir_ / "INDEX.DBF", exclusive());
    ASSERT_TRUE(a.isOk());
    xbase::IndexOnOptions o;
    o.tag = "MARKE";
    o.key = "DATABASE";
    ASSERT_TRUE(xbase::IndexCommands::indexOn(**a, o).isOk());
  };
  auto hasMarker = [&] {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto a = env.open(dir_ / "INDEX.DBF", readOnly());
    return a.isOk() && (*a)->setOrder("MARKE").isOk();
  };
  addMarker();
  // The catalogue file has not changed: its index stays.
  std::filesystem::last_write_time(dir_ / "INDEX.DBF", std::filesystem::last_write_time(dir_ / "INDEX.DBF"));
  ZEV_ASSERT_OK(build());
  EXPECT_TRUE(hasMarker());
  // The catalogue was replaced: its index is built anew.
  std::filesystem::last_write_time(dir_ / "INDEX.DBF",
                                   std::filesystem::last_write_time(dir_ / "INDEX.DBF") - std::chrono::hours(30));
  ZEV_ASSERT_OK(build());
  EXPECT_FALSE(hasMarker());
  xbase::Environment env;
  xbase::StandardIndexes::install(env);
  auto a = env.open(dir_ / "INDEX.DBF", readOnly());
  ASSERT_TRUE(a.isOk());
  EXPECT_TRUE((*a)->setOrder("IFOINDEX").isOk());
}

TEST_F(IndexBuilding, AKeyThatDoesNotFitIsReportedAndTheOthersAreBuilt) {
  catalogue({{"MITGLIED", "IMITGNR", "MITGNR"}, {"MITGLIED", "IKAPUTT", "GIBTESNICHT"}, {"MITGLIED", "IMITGNAM", "NAME"}});
  ui_.expectMessage("Indexschlüssel\r\nGIBTESNICHT\r\npasst nicht zur Datenbank \r\n" + dir_.path().string() +
                    "/MITGLIED\r\nIKAPUTT wurde nicht erzeugt!");
  ZEV_ASSERT_OK(build());
  EXPECT_EQ(keys("IMITGNR"), 250u);
  EXPECT_EQ(keys("IMITGNAM"), 250u);
}

TEST_F(IndexBuilding, CancelLeavesNoHalfIndexAndTellsTheMainWindow) {
  catalogue({{"MITGLIED", "IMITGNR", "MITGNR"}, {"MITGLIED", "IMITGNAM", "NAME"}});
  std::vector<std::pair<int, int64_t>> posted;
  session_.setMainWindowPoster([&](int m, int64_t w, int64_t) { posted.push_back({m, w}); });
  // The catalogue's own index is made without a window; the person cancels in the first tag of MITGLIED.
  ui_.cancelProgressAfter(3);
  ZEV_ASSERT_OK(build());
  EXPECT_FALSE(lastOk_);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MITGLIED.CDX"));
  EXPECT_TRUE(logged(session_, "Fehler in QD_INDEX (vermutlich CANCEL gedrueckt), cOrderBagName"));
  EXPECT_EQ(posted, (std::vector<std::pair<int, int64_t>>{{DataSession::kWmIndexCancel, 1}}));
}

TEST_F(IndexBuilding, RowsGivenInCodeBuildTheirIndexesAnew) {
  std::vector<IndexRowDef> rows = {{"MITGLIED", "IMITGNR", "MITGNR", ""}, {"MITGLIED", "IMITGNAM", "NAME", ""}};
  IndexBuilder first(session_);
  ZEV_ASSERT_OK(first.init(rows, dir_.path(), {}));
  EXPECT_EQ(first.tagsBuilt(), 2);
  {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto a = env.open(dir_ / "MITGLIED.DBF", exclusive());
    ASSERT_TRUE(a.isOk());
    xbase::IndexOnOptions o;
    o.tag = "MARKE";
    o.key = "PLZ";
    ASSERT_TRUE(xbase::IndexCommands::indexOn(**a, o).isOk());
  }
  IndexBuilder second(session_);
  ZEV_ASSERT_OK(second.init(rows, dir_.path(), {}));
  EXPECT_EQ(second.tagsBuilt(), 2);
  EXPECT_EQ(keys("MARKE"), 0u) << "the index file was made anew";
  EXPECT_EQ(keys("IMITGNAM"), 250u);

  // The single-index driver makes one file per row.
  IndexBuilder ntx(session_);
  ZEV_ASSERT_OK(ntx.init({{"MITGLIED", "INAMNTX", "NAME", "DBFNTX"}}, dir_.path(), {}));
  EXPECT_EQ(ntx.tagsBuilt(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "INAMNTX.NTX"));
}

TEST(NewDataSet, EveryCatalogueTagOfTheTemplateIsBuilt) {
  test::TempDir dir;
  test::copyNewDataSet(dir / "daten");
  test::TestPlatform platform;
  test::ScriptedUi ui;
  DataSession session(platform, ui);
  DataSetVerifier verifier(session, &test::templateSchema());
  auto check = verifier.verify(dir / "daten");
  ASSERT_TRUE(check.isOk()) << check.status().message();
  int tags = 0;
  for (const auto& t : check->tables) {
    EXPECT_TRUE(t.ok()) << t.table << ": " << (t.problems.empty() ? "" : t.problems[0]);
    tags += t.tags;
  }
  size_t expected = 0;
  for (const auto& row : test::templateSchema().catalogueRows()) expected += !row.indexFile.empty();
  EXPECT_EQ(static_cast<size_t>(tags), expected);
}

}  // namespace
}  // namespace zev::data
