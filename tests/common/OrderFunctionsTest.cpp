// The index orders of the central tables around a run in member-number
// order, and the work tables every printing run makes anew.
#include <gtest/gtest.h>

#include "base/ConfigStores.h"
#include "common/OrderFunctions.h"
#include "common/WorkTableFunctions.h"
#include "data/AppData.h"
#include "SharedTablesFixture.h"
#include "support/Clerk.h"

namespace zev::common {
namespace {

using test::SharedTablesTest;

class Orders : public SharedTablesTest {
 protected:
  Orders() {
    test::signOnClerk(app, dir.path() / "programm", dir.path(), dir.path() / "temp");
  }

  test::ScriptedUi appUi;
  ConfigStores config{platform, dir.path() / "programm", dir.path(), dir.path() / "programm" / "user.ini"};
  data::AppData app{platform, config, nullptr, appUi};
};

TEST_F(Orders, ThePositionOfTheCurrentTagInTheOrderArray) {
  xbase::WorkArea& m = table("MITGLIED");
  const std::vector<std::string> orders{"IMITGNR", "IMITGNAM", "IMITGSTR", "IMITGPLZ",
                                        "IKEYNAME", "IORTMITG", "IANRMITG", "IGEBDAT"};
  ZEV_ASSERT_OK(m.setOrder("IKEYNAME"));
  EXPECT_EQ(orderOfTag(ui, orders, m), 5);
  ZEV_ASSERT_OK(m.setOrder("IMITGNR"));
  EXPECT_EQ(orderOfTag(ui, orders, m), 1);
  EXPECT_TRUE(ui.events().empty());

  ui.expectMessage("Keinen Index für MITGLIED.DBF in ");
  ZEV_ASSERT_OK(m.setOrder(""));
  EXPECT_EQ(orderOfTag(ui, orders, m), 0);
  EXPECT_EQ(ui.events().back().title, "Hinweis");
  EXPECT_NE(ui.events().back().text.find("gefunden!"), std::string::npos);
}

TEST_F(Orders, ARunInMemberNumberOrderLeavesTheDialogsOrdersAsTheyWere) {
  ASSERT_TRUE(app.openDatabases());
  ASSERT_TRUE(app.oMitglieder && app.oMitgBank && app.oMiPers2 && app.oMiRecht);
  ZEV_ASSERT_OK(app.oMitglieder->area()->setOrder("IORTMITG"));
  ZEV_ASSERT_OK(app.oMitgBank->area()->setOrder("IKTMITGB"));
  ZEV_ASSERT_OK(app.oMiPers2->area()->setOrder("INAPERS2"));

  ZEV_ASSERT_OK(saveAndSetOrders(app, ui));
  EXPECT_EQ(app.aIndexOrder[0], 6);
  EXPECT_EQ(app.aIndexOrder[1], 2);
  EXPECT_EQ(app.aIndexOrder[2], 2);
  EXPECT_EQ(app.aIndexOrder[3], 1);
  EXPECT_EQ(app.oMitglieder->area()->currentOrder()->tagName(), "IMITGNR");
  EXPECT_EQ(app.oMitgBank->area()->currentOrder()->tagName(), "IMIMITGB");
  EXPECT_EQ(app.oMiPers2->area()->currentOrder()->tagName(), "IMIPERS2");
  EXPECT_EQ(app.oMiRecht->area()->currentOrder()->tagName(), "IMIRECHT");

  ZEV_ASSERT_OK(restoreOrders(app));
  EXPECT_EQ(app.oMitglieder->area()->currentOrder()->tagName(), "IORTMITG");
  EXPECT_EQ(app.oMitgBank->area()->currentOrder()->tagName(), "IKTMITGB");
  EXPECT_EQ(app.oMiPers2->area()->currentOrder()->tagName(), "INAPERS2");
  EXPECT_EQ(app.oMiRecht->area()->currentOrder()->tagName(), "IMIRECHT");
  EXPECT_TRUE(ui.events().empty());
}

TEST_F(Orders, ASavedZeroLeavesTheOrderAlone) {
  ASSERT_TRUE(app.openDatabases());
  app.aIndexOrder = {0, 0, 0, 0, 0};
  ZEV_ASSERT_OK(app.oMitglieder->area()->setOrder("IGEBDAT"));
  ZEV_ASSERT_OK(restoreOrders(app));
  EXPECT_EQ(app.oMitglieder->area()->currentOrder()->tagName(), "IGEBDAT");
}

TEST_F(Orders, AWorkTableIsMadeAnewOrTheFailureIsTold) {
  const std::vector<xbase::FieldDef> fields{{"MITGNR", 'C', 12, 0, 0}, {"BETRAG", 'N', 9, 2, 0}};
  const std::string file = (dir.path() / "listemu").string();
  EXPECT_TRUE(createWorkTable(session, ui, file, fields));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "LISTEMU.DBF"));

  // Something in the old table's place that cannot be removed.
  std::filesystem::remove(dir.path() / "LISTEMU.DBF");
  std::filesystem::create_directories(dir.path() / "LISTEMU.DBF" / "inhalt");
  ui.expectMessage("Fehler 1 beim Anlegen von LISTEMU.DBF");
  EXPECT_FALSE(createWorkTable(session, ui, file, fields));
  EXPECT_EQ(ui.events().back().title, "Hinweis an Entwickler");
  EXPECT_FALSE(session.loggedEntries().empty());
  EXPECT_GT(platform.sleptMillis, 0) << "the removal was tried again before giving up";
}

}  // namespace
}  // namespace zev::common
