// The application's data members at start: the names under which every
// table is opened, the order arrays, and the permanently open tables.
#include <gtest/gtest.h>

#include "data/DataSetLists.h"
#include "DataTestSupport.h"

namespace zev::data {
namespace {

class AppDataTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::TestPlatform platform_;
};

TEST_F(AppDataTest, TableNamesInFileShareAndServerMode) {
  test::Workstation ws(platform_, dir_ / "programm", dir_ / "daten", "mueller", "MU");
  AppData& app = ws.app;
  std::string d = (dir_ / "daten").string() + "/";
  std::string t = app.cDirTemp;
  struct Case {
    const std::string* member;
    std::string fileShare;
    std::string server;
  };
  auto check = [&](bool server) {
    app.lDBFNTXAX = server;
    app.assignTableNames();
    const Case cases[] = {
        {&app.cMITGLIED, d + "MITGLIED", "MITGLIED"},
        {&app.cZEVSTAM1, d + "ZEVSTAM1", "ZEVSTAM1"},
        {&app.cRBRAKTE, d + "RBRAKTE", "RBRAKTE"},
        {&app.cRRWRUNIN, d + "RRWRUNIN", d + "RRWRUNIN"},
        {&app.cRUNINX, d + "RUNIN", d + "RUNIN"},
        {&app.cBZETTEL, d + "BZETTEL", d + "BZETTEL"},
        {&app.cACOUNT, d + "ACOUNTMU", t + "ACCOUNT"},
        {&app.cMAHNRE, d + "MAHNREMU", t + "MAHNRECH"},
        {&app.cZSCHEIN, d + "ZSCHEINMU", t + "ZSCHEIN"},
        {&app.cSTKCHRT1, d + "STKCHRT1", t + "STKCHRT1"},
        {&app.cVBANTRAG, d + "VBANTRAG", t + "VBANTRAG"},
        {&app.cSAVELIST, "C:\\ZEV4EURO\\SAVELIST", "C:\\ZEV4EURO\\SAVELIST"},
    };
    for (const auto& c : cases) EXPECT_EQ(*c.member, server ? c.server : c.fileShare) << (server ? "server" : "share");
  };
  check(false);
  EXPECT_EQ(app.aBAZWork, (std::vector<std::string>{d + "BAZKONTR", d + "BAZDISC", d + "BAZBULST"}));
  check(true);
  EXPECT_EQ(app.aBAZWork, (std::vector<std::string>{"BAZKONTR", "BAZDISC", "BAZBULST"}));
  EXPECT_EQ(app.tableName("mitglied"), &app.cMITGLIED);
  EXPECT_EQ(app.tableName("GIBTESNICHT"), nullptr);
  for (const auto& name : DataSetLists::dataSetTables()) EXPECT_NE(app.tableName(name), nullptr) << name;
}

TEST_F(AppDataTest, Association24KeepsItsRegisterInBeihilfe) {
  test::Workstation ws(platform_, dir_ / "programm", dir_ / "daten");
  ws.app.cVnr = "24";
  ws.app.assignTableNames();
  EXPECT_EQ(ws.app.cRBRAKTE, (dir_ / "daten").string() + "/BEIHILFE");
  EXPECT_EQ(ws.app.aIndRbR, std::vector<std::string>{"IMIBEIHI"});
}

TEST_F(AppDataTest, StartingValues) {
  test::Workstation ws(platform_, dir_ / "programm", dir_ / "daten");
  EXPECT_EQ(ws.app.aIndexOrder, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(ws.app.aIndMitglied.size(), 8u);
  EXPECT_EQ(ws.app.aIndMitglied[0], "IMITGNR");
  ASSERT_EQ(ws.app.aNachricht.size(), 10u);
  EXPECT_EQ(ws.app.aNachricht[2], "-Datensatz bereits gesperrt. ");
  EXPECT_TRUE(ws.app.LMIETER);
  EXPECT_EQ(ws.app.DPFAD, (dir_ / "daten").string() + "/");
}

TEST_F(AppDataTest, ThePermanentTablesOpenOnANewDataSetAndCloseAgain) {
  test::copyNewDataSet(dir_ / "daten");
  test::Workstation ws(platform_, dir_ / "programm", dir_ / "daten");
  ASSERT_TRUE(ws.app.openDatabases());
  for (auto* t : ws.app.permanentTables())
    if (t != &ws.app.oRechte) {
      EXPECT_TRUE(*t && (*t)->lOK);
    }
  EXPECT_NE(std::find(ws.app.AFELDERSELECT.begin(), ws.app.AFELDERSELECT.end(), "MITGNR"), ws.app.AFELDERSELECT.end());
  EXPECT_TRUE(ws.ui.events().empty());
  EXPECT_TRUE(ws.session().loggedEntries().empty()) << ws.session().loggedEntries()[0];
  // Each in its first order.
  struct Order {
    SharedTable::Ptr* table;
    const char* tag;
  };
  for (const Order& o : {Order{&ws.app.oMitglieder, "IMITGNR"}, Order{&ws.app.oZevstam2, "IZEVNR"},
                         Order{&ws.app.oTabelle, "ITYP"}, Order{&ws.app.oBeitrag, "IAKBEITR"},
                         Order{&ws.app.oRbrakte, "IMIRBRAK"}, Order{&ws.app.oWvorlage, "IMIWVRLG"}}) {
    ASSERT_NE((*o.table)->area()->currentOrder(), nullptr) << o.tag;
    EXPECT_EQ((*o.table)->area()->currentOrder()->tagName(), o.tag);
  }

  // Opening again keeps what is open.
  int areas = static_cast<int>(ws.session().env().areas().size());
  ASSERT_TRUE(ws.app.openDatabases());
  EXPECT_EQ(static_cast<int>(ws.session().env().areas().size()), areas);
  EXPECT_EQ(ws.session().registry().count(ws.app.oMitglieder->cName), 1);

  ws.app.closeDataBases();
  EXPECT_TRUE(ws.session().env().areas().empty());
}

TEST_F(AppDataTest, AMissingTableTheProgramNeedsClosesIt) {
  test::copyNewDataSet(dir_ / "daten");
  std::filesystem::remove(dir_ / "daten" / "BEITRAG.DBF");
  test::Workstation ws(platform_, dir_ / "programm", dir_ / "daten");
  std::vector<int> messages;
  ws.session().setMainWindowPoster([&](int m, int64_t w, int64_t) { messages.push_back(static_cast<int>(w)); });
  ws.ui.expectMessage("BEITRAG.DBF");
  EXPECT_FALSE(ws.app.openDatabases());
  EXPECT_EQ(messages, std::vector<int>{DataSession::kScClose});
  EXPECT_EQ(ws.app.oAnlage, nullptr) << "the opening stops at the missing table";
}

}  // namespace
}  // namespace zev::data
