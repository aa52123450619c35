// The reorganisation as the administrator runs it in maintenance mode: the
// choice of a group, packing every table but the directories, and the index
// files built anew.
#include <gtest/gtest.h>

#include "data/DataSetVerifier.h"
#include "data/IndexReorganisation.h"
#include "data/MaintenanceMode.h"
#include "DataTestSupport.h"
#include "xbase/Environment.h"
#include "xbase/StandardIndexes.h"

namespace zev::data {
namespace {

class Reorganisation : public ::testing::Test {
 protected:
  void SetUp() override {
    test::copyNewDataSet(data_);
    // Two members and a street of the directory, one of each deleted.
    for (const char* table : {"MITGLIED", "BEZIRK"}) {
      xbase::Environment env;
      xbase::StandardIndexes::install(env);
      auto a = env.open(data_ / (std::string(table) + ".DBF"));
      ASSERT_TRUE(a.isOk());
      for (int i = 0; i < 2; ++i) ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->deleteRecord());
      ZEV_ASSERT_OK(env.closeAll());
    }
    std::filesystem::create_directories(dir_ / "programm");
  }
  uint32_t records(const char* table) {
    xbase::Environment env;
    auto a = env.open(data_ / (std::string(table) + ".DBF"), {.readOnly = true, .openStructuralIndex = false});
    return a.isOk() ? (*a)->lastRec().valueOr(0) : 0;
  }
  void reachMaintenanceMode() {
    ASSERT_TRUE(admin_.app.openDatabases());
    mode_.start();
    mode_.checkClose();
    ASSERT_TRUE(admin_.app.lAppReady);
    admin_.ui.clearEvents();
  }

  test::TempDir dir_;
  std::filesystem::path data_ = dir_ / "daten";
  test::TestPlatform platform_;
  test::Workstation admin_{platform_, dir_ / "programm", data_, "admin", "AD"};
  MaintenanceMode mode_{admin_.app};
};

TEST_F(Reorganisation, TheChoiceListNamesEveryGroupOfTheCatalogue) {
  IndexReorganisation reorg(admin_.app);
  ZEV_ASSERT_OK(reorg.open());
  std::vector<std::string> expected = {"Alle Datenbanken"};
  std::string last;
  for (const auto& row : test::templateSchema().catalogueRows())
    if (row.folge != last) {
      expected.push_back(row.anwGruppe);
      last = row.folge;
    }
  EXPECT_EQ(reorg.choices(), expected);
  EXPECT_TRUE(reorg.groupListVisible());
  EXPECT_NE(admin_.app.oZev, nullptr) << "only ZEVSTAM1 is open";
  EXPECT_EQ(admin_.app.oMitglieder, nullptr);
  reorg.close();
  EXPECT_NE(admin_.app.oMitglieder, nullptr);
}

TEST_F(Reorganisation, WithoutMaintenanceModeNothingIsDone) {
  IndexReorganisation reorg(admin_.app);
  ZEV_ASSERT_OK(reorg.open());
  reorg.lPack = true;
  reorg.start();
  EXPECT_EQ(admin_.ui.notices(), std::vector<std::string>{"System ist nicht im Wartungsmodus !!!"});
  EXPECT_EQ(records("MITGLIED"), 2u);
}

TEST_F(Reorganisation, PackingTakesEveryTableButTheDirectoriesWhateverGroupWasChosen) {
  reachMaintenanceMode();
  IndexReorganisation reorg(admin_.app);
  ZEV_ASSERT_OK(reorg.open());
  auto it = std::find(reorg.choices().begin(), reorg.choices().end(), "Vermieter und Objekte");
  ASSERT_NE(it, reorg.choices().end());
  reorg.selected = static_cast<int>(it - reorg.choices().begin());
  reorg.lPack = true;
  admin_.ui.expectMessage("Indexaufbau fertig.");
  reorg.start();
  EXPECT_EQ(records("MITGLIED"), 1u) << "members are packed although another group was chosen";
  EXPECT_EQ(records("BEZIRK"), 2u) << "the street directory is not";
  EXPECT_NE(std::find(reorg.rebuiltTables().begin(), reorg.rebuiltTables().end(), "VERMIETR"),
            reorg.rebuiltTables().end());
  EXPECT_EQ(std::find(reorg.rebuiltTables().begin(), reorg.rebuiltTables().end(), "MITGLIED"),
            reorg.rebuiltTables().end()) << "only the chosen group's indexes are made anew";
  reorg.close();

  DataSetVerifier verifier(admin_.session(), &test::templateSchema());
  auto check = verifier.verify(data_);
  ASSERT_TRUE(check.isOk());
  EXPECT_TRUE(check->ok());
  mode_.end();
}

TEST_F(Reorganisation, AnIndexFileInUseElsewhereIsNotDeleted) {
  reachMaintenanceMode();
  IndexReorganisation reorg(admin_.app);
  ZEV_ASSERT_OK(reorg.open());
  // A program that ignored the stop still has the landlords open.
  xbase::Environment other;
  xbase::StandardIndexes::install(other);
  auto held = other.open(data_ / "VERMIETR.DBF");
  ASSERT_TRUE(held.isOk());
  auto it = std::find(reorg.choices().begin(), reorg.choices().end(), "Vermieter und Objekte");
  reorg.selected = static_cast<int>(it - reorg.choices().begin());
  admin_.ui.expectMessage("Kann VERMIETR nicht löschen.\r\nWird von einem anderen Prozess blockiert!");
  admin_.ui.expectMessage("Indexaufbau fertig.");
  reorg.start();
  EXPECT_TRUE(std::filesystem::exists(data_ / "VERMIETR.CDX"));
  EXPECT_TRUE((*held)->setOrder("IVEVMIET").isOk()) << "the other program's index is intact";
}

TEST(ReorganisationPacking, TheFourDirectoriesAreKeptOutAndEveryTableComesOnce) {
  std::vector<AIndexRow> rows = {{"MITGLIED", "IMITGNR", "MITGNR"},  {"MITGLIED", "IMITGNAM", "NAME"},
                                 {"BEZIRK", "IPLZBEZK", "PLZ"},      {"STA14", "IPLZSTA", "PLZ"},
                                 {"ZEVPLZ.DBF", "IPLZ", "PLZ"},     {"ZEVBLZ", "IBLZ", "BLZ"},
                                 {"JOURNAL.DBF", "IMIJOURN", "MITGNR"}, {"BEITRAG", "", ""}};
  EXPECT_EQ(IndexReorganisation::tablesToPack(rows), (std::vector<std::string>{"MITGLIED", "JOURNAL", "BEITRAG"}));
}

}  // namespace
}  // namespace zev::data
