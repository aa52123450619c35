// The administrators of the landlord register and the owned properties of a
// landlords' association in the real windows: the clerk types with the
// keyboard into the widgets, saves, and the rows land in VERWALTR and
// EIGENTUM; the house button hands the address to the map search; a
// comparison fills the work table; a member with three new objects is led
// through three properties. The dialogs are drawn at 1280 x 800 in view and
// edit mode and saved as the pictures of the documentation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "framework/TableViewDialog.h"
#include "members/dialog/AdministratorDialog.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/MemberDialogSession.h"
#include "MemberWindowTest.h"
#include "members/dialog/PropertyDialog.h"
#include "support/Screenshots.h"

namespace zev::members {
namespace {

using Kind = test::ScriptedUi::Kind;

class PropertyWindows : public MemberWindowTest {
 protected:
  void start(bool landlords) {
    if (landlords) test::setField(w.table("ZEVSTAM1"), "INFO", "H&G");
    startWithMember("Brandt", "Ilse");
  }
  // The clerk clicks into the field and types.
  void keys(gui::DialogWindow* win, int id, const char* text) {
    QWidget* wd = win->widgetFor(id);
    ASSERT_NE(wd, nullptr) << id;
    wd->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(wd, Qt::Key_Home);
    QTest::keyClick(wd, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(wd, Qt::Key_Delete);
    QTest::keyClicks(wd, QString::fromUtf8(text));
    settle();
  }

};

TEST_F(PropertyWindows, AnAdministratorIsKeptFromTheLandlordRegister) {
  start(false);
  w.app().command(107);
  settle();
  auto* landlords = openDialog<LandlordDialog>(w.app(), "DIALOG_17");
  ASSERT_NE(landlords, nullptr);
  landlords->userClick(LandlordDialog::kVerwaltPick);
  settle();
  auto* list = openDialog<fw::TableViewDialog>(w.app(), "DBVIEW_S");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->captionText(), "Übersicht Verwalter");
  w.app().postMessage(list->hwnd(), fw::WM_DLGACTION, fw::USR_NEW, 0);
  settle();
  auto* dlg = openDialog<AdministratorDialog>(w.app(), "M17_VERWALTER");
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(dlg->mode(), 'N');
  EXPECT_FALSE(list->isEnabled()) << "the view waits while the administrator is open";
  gui::DialogWindow* win = show(dlg);
  ASSERT_NE(win, nullptr);
  keys(win, AdministratorDialog::kNr, "0007");
  keys(win, AdministratorDialog::kVerwalter, "Hausverwaltung Rheinblick");
  keys(win, AdministratorDialog::kAnredkz, "3");
  keys(win, AdministratorDialog::kName, "Rheinblick GmbH");
  keys(win, AdministratorDialog::kStrasse, "Uferstraße 12");
  keys(win, AdministratorDialog::kPlz, "50667");
  keys(win, AdministratorDialog::kTelefon, "0221 / 55 66 77");
  shoot(win, "administrator-edit");
  dlg->userClick(fw::IDOK);
  settle();
  EXPECT_EQ(test::fieldOf(w.table("VERWALTR"), "VERWALTER", "VERWALTNR", "0007"), "Hausverwaltung Rheinblick");
  EXPECT_EQ(test::fieldOf(w.table("VERWALTR"), "ORT", "VERWALTNR", "0007"), "Köln");
  EXPECT_FALSE(test::fieldOf(w.table("VERWALTR"), "SACHB", "VERWALTNR", "0007").empty());
  EXPECT_EQ(openDialog<AdministratorDialog>(w.app(), "M17_VERWALTER"), nullptr) << "closed after its command";
  EXPECT_TRUE(list->isEnabled());

  // A second one with the same number is refused and stays open.
  w.app().postMessage(list->hwnd(), fw::WM_DLGACTION, fw::USR_NEW, 0);
  settle();
  dlg = openDialog<AdministratorDialog>(w.app(), "M17_VERWALTER");
  ASSERT_NE(dlg, nullptr);
  win = show(dlg);
  keys(win, AdministratorDialog::kNr, "0007");
  keys(win, AdministratorDialog::kVerwalter, "Doppelt");
  dlg->userClick(fw::IDOK);
  settle();
  ASSERT_FALSE(w.ui.texts(Kind::Notice).empty());
  EXPECT_EQ(w.ui.texts(Kind::Notice).back(), "Verwalter-Nr. >0007< bereits vorhanden.");
  EXPECT_EQ(dlg->mode(), 'N');
  dlg->userClick(fw::IDCANCEL);
  settle();
  w.app().notice().ok();

  // Shown (view mode) for the picture.
  auto rec = list->grid()->currentRecord();
  auto* shown = w.app().open<AdministratorDialog>(list, 'A', rec);
  ASSERT_NE(shown, nullptr);
  win = show(shown);
  shoot(win, "administrator-view");
  shown->userClick(fw::IDCANCEL);
  settle();
}

TEST_F(PropertyWindows, AMembersPropertyInViewAndEditMode) {
  start(true);
  w.app().command(107);
  settle();
  auto* dlg = openDialog<PropertyDialog>(w.app(), "DIALOG_EIGENTUM");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->captionText(), "Eigentumsobjekte für Mitgl.Nr.: 1000001");
  gui::DialogWindow* win = show(dlg);
  ASSERT_NE(win, nullptr);
  dlg->userClick(PropertyDialog::kBtnNew);
  settle();
  ASSERT_EQ(dlg->mode(), 'N');
  keys(win, PropertyDialog::kObjekt, "whg");
  keys(win, PropertyDialog::kLage, "vh");
  keys(win, PropertyDialog::kStrasse, "Rosenweg 3 & 5");
  keys(win, PropertyDialog::kPlz, "50667");
  // Alt+Down in the town opens the postcode directory; Return takes the row.
  QWidget* town = win->widgetFor(PropertyDialog::kOrt);
  ASSERT_NE(town, nullptr);
  town->setFocus(Qt::TabFocusReason);
  QTest::keyClick(town, Qt::Key_Down, Qt::AltModifier);
  settle();
  ASSERT_TRUE(test::processUntil([&] { return w.app().slotDialog(1) != nullptr; }, 2000)) << "no postcode list";
  gui::DialogWindow* postcodes = view->windowOf(w.app().slotDialog(1)->hwnd());
  ASSERT_NE(postcodes, nullptr);
  ASSERT_TRUE(test::processUntil([&] { return QApplication::activeWindow() == postcodes; }, 2000));
  ASSERT_NE(postcodes->widgetFor(fw::TableViewDialog::kList), nullptr);
  postcodes->widgetFor(fw::TableViewDialog::kList)->setFocus(Qt::TabFocusReason);
  settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(test::processUntil([&] { return w.app().slotDialog(1) == nullptr; }, 2000)) << "Return left it open";
  EXPECT_EQ(dlg->getText(PropertyDialog::kPlz), "50667");
  keys(win, PropertyDialog::kAppartnr, "12");
  keys(win, PropertyDialog::kBemerkung1, "Dachgeschoss, neu ausgebaut");
  EXPECT_EQ(dlg->getText(PropertyDialog::kObjektText), "Wohnung");
  EXPECT_EQ(dlg->getText(PropertyDialog::kOrt), "Köln");
  shoot(win, "property-edit");
  w.ui.answer(fw::Answer::Yes, "speichern");
  dlg->userClick(PropertyDialog::kBtnSave);
  settle();
  ASSERT_EQ(dlg->mode(), 'A') << w.app().notice().text();
  EXPECT_EQ(test::rowsOf(w.table("MITGLIED"), "1000001")[0]["VERMTRNR"], "WHG");

  // The rent-index data of the same property, changed on their own page.
  dlg->userPage(PropertyDialog::kPageRent);
  settle();
  dlg->userClick(PropertyDialog::kBtnEdit);
  settle();
  ASSERT_EQ(dlg->mode(), 'E');
  keys(win, PropertyDialog::kHaustyp, "mfh");
  keys(win, PropertyDialog::kZimmerzahl, "3");
  keys(win, PropertyDialog::kWflaeche, "86,5");
  keys(win, PropertyDialog::kGmiete, "720");
  QWidget* balcony = win->widgetFor(PropertyDialog::kFirstEquipment + 10);  // Balkon/Loggia
  ASSERT_NE(balcony, nullptr);
  balcony->setFocus(Qt::TabFocusReason);
  QTest::keyClick(balcony, Qt::Key_Space);
  settle();
  EXPECT_TRUE(dlg->isChecked(PropertyDialog::kFirstEquipment + 10));
  EXPECT_EQ(dlg->getText(PropertyDialog::kHaustypText), "Mehrfamilienhaus");
  shoot(win, "property-rent");
  w.ui.answer(fw::Answer::Yes, "speichern");
  dlg->userClick(PropertyDialog::kBtnSave);
  settle();
  ASSERT_EQ(dlg->mode(), 'A') << w.app().notice().text();
  auto rows = test::rowsOf(w.table("EIGENTUM"), "1000001");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["OBJEKT"], "WHG");
  EXPECT_EQ(rows[0]["STRASSE"], "Rosenweg 3 & 5");
  EXPECT_EQ(rows[0]["ORT"], "Köln");
  EXPECT_EQ(rows[0]["WFLAECHE"], "86.50");
  EXPECT_EQ(rows[0]["BALKON"], "T");
  dlg->userPage(PropertyDialog::kPageLocation);
  shoot(win, "property-view");

  // The house button: the address as one encoded parameter of the map search.
  dlg->userClick(PropertyDialog::kMap);
  settle();
  auto links = w.ui.texts(Kind::Link);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], "https://www.openstreetmap.org/search?query=Rosenweg%203%20%26%205%2C%2050667%20K%C3%B6ln");

  // The comparison: the flat is larger than 80 m².
  dlg->userPage(PropertyDialog::kPageCompare);
  settle();
  keys(win, PropertyDialog::kCondition, "WFLAECHE > 80");
  dlg->reportSetup = [](output::ReportRunContext& c) { c.runtime = "/bin/true"; };  // the print: PropertyDialogTest
  dlg->userClick(PropertyDialog::kCompareFlats);
  settle();
  EXPECT_EQ(dlg->getText(PropertyDialog::kFlats), "1");
  EXPECT_EQ(test::rowsOf(w.table("WOHNUNG"), "1000001").size(), 1u);
  shoot(win, "property-compare");
  // The condition kept under a name typed, with the space bar on "Speichern".
  keys(win, PropertyDialog::kConditionName, "Große Wohnungen");
  QWidget* keep = win->widgetFor(PropertyDialog::kSaveCondition);
  ASSERT_NE(keep, nullptr);
  keep->setFocus(Qt::TabFocusReason);
  QTest::keyClick(keep, Qt::Key_Space);
  settle();
  auto kept = test::readTable(w.table("QUERIES"));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["CONDITION"], "WFLAECHE > 80");
  w.ui.expectMessage("Fehlerhafte Selektion");
  dlg->userSetText(PropertyDialog::kCondition, "WFLAECHE >");
  dlg->userClick(PropertyDialog::kTest);
  settle();
}

TEST_F(PropertyWindows, ThreeNewObjectsAreRecordedOneAfterTheOther) {
  start(true);
  w.app().command(107);
  settle();
  auto* dlg = openDialog<PropertyDialog>(w.app(), "DIALOG_EIGENTUM");
  ASSERT_NE(dlg, nullptr);
  gui::DialogWindow* win = show(dlg);
  dlg->followUp(3);
  settle();
  const char* kinds[] = {"haus", "whg", "whg"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kinds[i]);
    ASSERT_EQ(dlg->mode(), 'N');
    keys(win, PropertyDialog::kObjekt, kinds[i]);
    keys(win, PropertyDialog::kStrasse, "Lindenallee 9");
    w.ui.answer(fw::Answer::Yes, "speichern");
    if (i < 2) w.ui.expectMessage("Bitte die weiteren Objekte erfassen.");
    dlg->userClick(PropertyDialog::kBtnSave);
    settle();
  }
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(test::rowsOf(w.table("EIGENTUM"), "1000001").size(), 3u);
}

}  // namespace
}  // namespace zev::members
