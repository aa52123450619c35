// The member's insurance, open amounts and landlord in the real windows:
// F7 pressed in the member dialog opens "Offene Beträge setzen"; the
// insurance and landlord dialogs drawn at 1280 x 800 in view and edit mode,
// checked for what a clerk would stumble on and saved as the pictures of
// the documentation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "gui/QtMainWindow.h"
#include "members/dialog/InsuranceDialog.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/MemberDialogSession.h"
#include "MemberWindowTest.h"
#include "members/dialog/OpenAmountsDialog.h"
#include "members/dialog/PremiumClassDialog.h"
#include "support/Screenshots.h"

namespace zev::members {
namespace {

using D = MemberMasterDialog;

// The program with its Qt main window, so that keys go through the
// program's own key handling; the clerk has saved the new member 1000001.
class InsuranceLandlordKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    work.onApplication = [&](app::MainWindow& a) {
      loop = std::make_unique<gui::QtEventLoop>(a);
      window = std::make_unique<gui::QtMainWindow>(a);
      window->resize(1300, 900);
    };
    ASSERT_EQ(work.start(), app::Startup::Outcome::Run);
    window->show();
    ASSERT_NE(clerk.open(work.app()), nullptr);
    clerk.newMember("1000001", "Albers", "Eva");
    clerk.save();
    ASSERT_EQ(clerk.dlg->mode(), 'A');
    work.app().notice().ok();
  }
  void TearDown() override {
    window.reset();
    loop.reset();
  }

  test::GuiAppReady qt;
  test::Workplace work;
  std::unique_ptr<gui::QtEventLoop> loop;
  std::unique_ptr<gui::QtMainWindow> window;
  test::Clerk clerk{work.ui};
};

TEST_F(InsuranceLandlordKeyboard, F7InTheMemberDialogOpensTheOpenAmounts) {
  gui::DialogWindow* dw = window->appView().windowOf(clerk.dlg->hwnd());
  ASSERT_NE(dw, nullptr);
  dw->activateWindow();
  ASSERT_TRUE(test::processUntil([&] { return QApplication::activeWindow() == dw; }));
  QWidget* name = dw->widgetFor(D::kName);
  ASSERT_NE(name, nullptr);
  name->setFocus(Qt::TabFocusReason);
  test::processUntil([] { return false; }, 100);

  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : name, Qt::Key_F7);
  OpenAmountsDialog* obg = nullptr;
  ASSERT_TRUE(test::processUntil([&] { return (obg = openDialog<OpenAmountsDialog>(work.app(), "OBG_M11")); }, 3000));
  EXPECT_EQ(obg->captionText(), "Offene Beträge setzen für 1000001");
  EXPECT_FALSE(clerk.dlg->isEnabled()) << "the member dialog waits while it is open";
  obg->userClick(fw::IDCANCEL);
  clerk.deliver();
  EXPECT_TRUE(clerk.dlg->isEnabled());
}

// F3 in the insurance window, on the record page of an insurance, opens the
// change of its premium class, as the button does.
TEST_F(InsuranceLandlordKeyboard, F3InTheInsuranceOpensThePremiumClassChange) {
  work.app().cMitgnr = "1000001";
  work.app().command(104);
  clerk.deliver();
  auto* ins = openDialog<InsuranceDialog>(work.app(), "DIALOG_14");
  ASSERT_NE(ins, nullptr);
  ins->userClick(InsuranceDialog::kBtnNew);
  clerk.deliver();
  ins->userFocus(InsuranceDialog::kPkl);
  ins->userSetText(InsuranceDialog::kPkl, "01");
  work.ui.answer(fw::Answer::Yes, "speichern");
  ins->userClick(InsuranceDialog::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(ins->mode(), 'A');

  gui::DialogWindow* iw = window->appView().windowOf(ins->hwnd());
  ASSERT_NE(iw, nullptr);
  iw->activateWindow();
  ASSERT_TRUE(test::processUntil([&] { return QApplication::activeWindow() == iw; }));
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : iw;
  QTest::keyClick(target, Qt::Key_F3);
  PremiumClassDialog* pc = nullptr;
  ASSERT_TRUE(test::processUntil([&] { return (pc = openDialog<PremiumClassDialog>(work.app(), "BKLASSE_M11")); }, 3000));
  EXPECT_EQ(std::string(trim(pc->getText(PremiumClassDialog::kText))), "Ändern der Prämienklasse >01< in");
  pc->userClick(fw::IDCANCEL);
  clerk.deliver();
}

class InsuranceLandlordWindow : public MemberWindowTest {
 protected:
  void SetUp() override { startWithMember("Schmidt-Hohenstein", "Karl-Heinz"); }
  void typeInto(fw::Dialog& d, int id, const std::string& text) {
    d.userFocus(id);
    d.userSetText(id, text);
    clerk.deliver();
  }

};

TEST_F(InsuranceLandlordWindow, TheInsuranceInViewAndEditMode) {
  w.app().command(104);
  settle();
  auto* ins = openDialog<InsuranceDialog>(w.app(), "DIALOG_14");
  ASSERT_NE(ins, nullptr);
  gui::DialogWindow* win = show(ins);
  ASSERT_NE(win, nullptr);
  ins->userClick(InsuranceDialog::kBtnNew);
  settle();
  ASSERT_EQ(ins->mode(), 'N');
  typeInto(*ins, InsuranceDialog::kPkl, "01");
  typeInto(*ins, InsuranceDialog::kVorvdat, "01.01.2020");
  typeInto(*ins, InsuranceDialog::kVorvname, "Rheinland RS AG");
  shoot(win, "insurance-new");
  w.ui.answer(fw::Answer::Yes, "speichern");
  ins->userClick(InsuranceDialog::kBtnSave);
  settle();
  ASSERT_EQ(ins->mode(), 'A');
  shoot(win, "insurance-view");
  ins->userClick(InsuranceDialog::kBtnEdit);
  settle();
  ASSERT_EQ(ins->mode(), 'E');
  shoot(win, "insurance-edit");
  ins->userClick(InsuranceDialog::kBtnCancel);
  settle();
  ins->userPage(InsuranceDialog::kPageList);
  shoot(win, "insurance-list");
}

TEST_F(InsuranceLandlordWindow, TheLandlordInViewAndEditMode) {
  w.app().command(107);
  settle();
  auto* dlg = openDialog<LandlordDialog>(w.app(), "DIALOG_17");
  ASSERT_NE(dlg, nullptr);
  gui::DialogWindow* win = show(dlg);
  ASSERT_NE(win, nullptr);
  dlg->userClick(LandlordDialog::kBtnNew);
  settle();
  ASSERT_EQ(dlg->mode(), 'N');
  typeInto(*dlg, LandlordDialog::kNr, "5000001");
  typeInto(*dlg, LandlordDialog::kAnredkz, "3");
  typeInto(*dlg, LandlordDialog::kName, "Wohnbau Rheinufer GmbH");
  typeInto(*dlg, LandlordDialog::kStrasse, "Am Hafen 7");
  typeInto(*dlg, LandlordDialog::kPlz, "50667");
  typeInto(*dlg, LandlordDialog::kOrt, "Köln");
  typeInto(*dlg, LandlordDialog::kTelefon, "0221 / 987 65 43");
  shoot(win, "landlord-edit");
  w.ui.answer(fw::Answer::Yes, "speichern");
  dlg->userClick(LandlordDialog::kBtnSave);
  settle();
  ASSERT_EQ(dlg->mode(), 'A');
  shoot(win, "landlord-view");
  // A flat of the member, saved on the objects page.
  dlg->userPage(LandlordDialog::kPageObjects);
  settle();
  dlg->userClick(LandlordDialog::kObjNew);
  settle();
  typeInto(*dlg, LandlordDialog::kObjektnr, "0001");
  typeInto(*dlg, LandlordDialog::kObjekt, "Lindenstraße 4, 2. OG links");
  typeInto(*dlg, LandlordDialog::kAnzraum, "3");
  typeInto(*dlg, LandlordDialog::kMiete, "840,50");
  typeInto(*dlg, LandlordDialog::kObjMitgnr, "1000001");
  dlg->userClick(LandlordDialog::kObjSave);
  settle();
  auto rows = test::rowsOf(w.table("MOBJEKT"), "1000001");
  ASSERT_EQ(rows.size(), 1u) << w.app().notice().text();
  EXPECT_EQ(rows[0]["MIETE"], "840.50");
  EXPECT_EQ(test::rowsOf(w.table("MITGLIED"), "1000001")[0]["VERMTRNR"], "5000001");
  shoot(win, "landlord-objects");
  dlg->userPage(LandlordDialog::kPageList);
  shoot(win, "landlord-list");
}

}  // namespace
}  // namespace zev::members
