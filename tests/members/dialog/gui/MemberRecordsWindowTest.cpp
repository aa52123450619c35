// The windows of the member's other records drawn by the Qt layer at
// 1280 x 800: second person, telephone data, separate, old and future
// addresses, the advice register and the consultations, in view and edit
// mode, checked for labels cut off and controls lying over each other, and
// saved as the pictures of the documentation. The consultations are opened
// from the member dialog by the keyboard, as a clerk does; so is the yearly
// amount of an insurance of the free-amount class "X", and the advisers'
// data are drawn too.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "framework/EditDialog.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "members/dialog/AdviceFileDialog.h"
#include "members/dialog/AdviserDataDialog.h"
#include "members/dialog/FreePremiumDialog.h"
#include "members/dialog/InsuranceDialog.h"
#include "members/dialog/ConsultationDialog.h"
#include "members/dialog/MemberDialogSession.h"
#include "MemberWindowTest.h"
#include "members/dialog/SecondPersonDialog.h"
#include "support/Screenshots.h"

namespace zev::members {
namespace {

using D = MemberMasterDialog;

class MemberRecordsWindow : public MemberWindowTest {
 protected:
  void SetUp() override {
    for (auto [typ, nr, text] : {std::tuple{"RBST", "NO", "Beratungsstelle Nord"}, std::tuple{"RBRT", "KU", "Dr. Kunz"},
                                 std::tuple{"RBGR", "MIET", "Mieterhöhung"}, std::tuple{"UZGR", "UM", "Umzug"}})
      test::appendRow(w.table("TABELLE"), {{"TYP", typ}, {"TABNR", nr}, {"TABTEXT", text}});
    ASSERT_EQ(w.start(), app::Startup::Outcome::Run);
    view = std::make_unique<gui::QtAppView>(w.app());
    ASSERT_NE(clerk.open(w.app()), nullptr);
    dlg = clerk.dlg;
    window = view->windowOf(dlg->hwnd());
    ASSERT_NE(window, nullptr);
    window->resize(1280, 800);
    window->show();
    clerk.newMember("1000001", "Schmidt-Hohenstein", "Karl-Heinz");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
    settle();
  }
  void TearDown() override { w.ui.verifyAllAnswersUsed(); }
  void command(fw::Dialog* d, int code) {
    w.app().postMessage(d->hwnd(), fw::WM_DLGACTION, code, 0);
    settle();
  }
  void type(fw::Dialog* d, int id, const std::string& text) {
    d->userFocus(id);
    d->userSetText(id, text);
    settle();
  }

  D* dlg = nullptr;
  gui::DialogWindow* window = nullptr;
};

TEST_F(MemberRecordsWindow, TheConsultationsOpenFromTheKeyboardInViewAndEditMode) {
  // Tab to "Beratungen" and press the space bar.
  auto* button = qobject_cast<QPushButton*>(window->widgetFor(109));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  button->setFocus();
  settle();
  QTest::keyClick(button, Qt::Key_Space);
  settle();
  fw::Dialog* c = openDialog(w.app(), "BERATUNG_M11");
  ASSERT_NE(c, nullptr) << "the consultations opened";
  EXPECT_FALSE(dlg->isEnabled()) << "the member dialog waits";
  gui::DialogWindow* win = show(c);
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(c->mode(), 'N') << "no consultations yet: a new one";
  type(c, ConsultationDialog::kBstelle, "NO");
  type(c, ConsultationDialog::kBeraterkz, "KU");
  type(c, ConsultationDialog::kBdatum, "02.03.2026");
  type(c, ConsultationDialog::kBgrund, "MIET");
  type(c, ConsultationDialog::kBemerkung1, "Mieterhöhung um 15 % geprüft, Widerspruch empfohlen");
  shoot(win, "member-records-beratung-neu");
  w.ui.answer(fw::Answer::Yes, "speichern");
  command(c, fw::USR_SAVE);
  ASSERT_EQ(c->mode(), 'A');
  shoot(win, "member-records-beratung-ansicht");
  // Escape closes it and the member dialog takes the keyboard again.
  QTest::keyClick(win, Qt::Key_Escape);
  settle();
  EXPECT_EQ(openDialog(w.app(), "BERATUNG_M11"), nullptr);
  EXPECT_TRUE(dlg->isEnabled());
}

TEST_F(MemberRecordsWindow, EveryOtherWindowInViewAndEditMode) {
  // Second person: view (none yet), new, view.
  w.app().command(102);
  settle();
  fw::Dialog* p = openDialog(w.app(), "DIALOG_12");
  ASSERT_NE(p, nullptr);
  gui::DialogWindow* pw = show(p);
  command(p, fw::USR_NEW);
  type(p, SecondPersonDialog::kAnredkz, "2");
  type(p, SecondPersonDialog::kVname2, "Gisela");
  type(p, SecondPersonDialog::kGebdat2, "12.12.1970");
  shoot(pw, "member-records-zweite-person-aendern");
  w.ui.answer(fw::Answer::Yes, "speichern");
  command(p, fw::USR_SAVE);
  shoot(pw, "member-records-zweite-person-ansicht");
  // Its telephone data.
  p->userClick(SecondPersonDialog::kCmdTelefon);
  settle();
  fw::Dialog* t2 = openDialog(w.app(), "DIALOG_TELE2P");
  ASSERT_NE(t2, nullptr);
  shoot(show(t2), "member-records-telefon-zweite-person");
  t2->userClick(fw::IDCANCEL);
  settle();
  p->userClose();
  settle();

  // The member's telephone data, separate, old and future addresses.
  struct Win {
    int command;
    const char* name;
    const char* picture;
  } wins[] = {{D::kCmdTelefon, "DIALOG_TELE", "telefon-mitglied"},
              {D::kCmdVersand, "EXTRA_ANSCHRIFT", "extra-adresse-neu"},
              {103, "AOLD_M11", "alte-adressen"},
              {102, "ANEW_M11", "neue-adresse"}};
  for (const auto& x : wins) {
    SCOPED_TRACE(x.name);
    dlg->userClick(x.command);
    settle();
    fw::Dialog* d = openDialog(w.app(), x.name);
    ASSERT_NE(d, nullptr);
    shoot(show(d), "member-records-" + std::string(x.picture));
    // A record window leaves its new record first.
    if (auto* e = dynamic_cast<fw::EditDialog*>(d); e && e->isEditing()) command(e, fw::USR_CANCEL);
    d->userClose();
    settle();
    EXPECT_EQ(openDialog(w.app(), x.name), nullptr);
  }

  // The advice register: a new file, then viewed.
  w.app().command(105);
  settle();
  fw::Dialog* a = openDialog(w.app(), "DIALOG_15");
  ASSERT_NE(a, nullptr);
  gui::DialogWindow* aw = show(a);
  command(a, fw::USR_NEW);
  type(a, AdviceFileDialog::kAktenz, "RB-2026-17");
  type(a, AdviceFileDialog::kRbname, "Dr. Kunz");
  type(a, AdviceFileDialog::kPgegner, "Wohnbau Rhein GmbH");
  shoot(aw, "member-records-aktenregister-aendern");
  w.ui.answer(fw::Answer::Yes, "speichern");
  command(a, fw::USR_SAVE);
  shoot(aw, "member-records-aktenregister-ansicht");
  a->userPage(AdviceFileDialog::kPageList);
  shoot(aw, "member-records-aktenregister-liste");
}

TEST_F(MemberRecordsWindow, TheFreePremiumAmountTypedAtTheKeyboard) {
  w.app().cMitgnr = "1000001";
  w.app().command(104);
  settle();
  auto* ins = dynamic_cast<InsuranceDialog*>(openDialog(w.app(), "DIALOG_14"));
  ASSERT_NE(ins, nullptr);
  gui::DialogWindow* win = show(ins);
  ASSERT_NE(win, nullptr);
  command(ins, fw::USR_NEW);
  ASSERT_EQ(ins->mode(), 'N');
  // The class typed into its field, then "Speichern" pressed with the space bar.
  QWidget* klasse = win->widgetFor(InsuranceDialog::kPkl);
  ASSERT_NE(klasse, nullptr);
  klasse->setFocus();
  settle();
  QTest::keyClicks(klasse, "X");
  settle();
  EXPECT_EQ(std::string(trim(ins->getText(InsuranceDialog::kPkl))), "X");
  auto* save = qobject_cast<QPushButton*>(win->widgetFor(InsuranceDialog::kBtnSave));
  ASSERT_NE(save, nullptr);
  save->setFocus();
  w.ui.answer(fw::Answer::Yes, "speichern");
  QTest::keyClick(save, Qt::Key_Space);
  settle();
  auto* x = dynamic_cast<FreePremiumDialog*>(openDialog(w.app(), "XKLASSE_M11"));
  ASSERT_NE(x, nullptr) << "the yearly amount is asked first";
  gui::DialogWindow* xwin = view->windowOf(x->hwnd());
  ASSERT_NE(xwin, nullptr);
  xwin->show();
  settle();
  QWidget* amount = xwin->widgetFor(FreePremiumDialog::kBetrag);
  ASSERT_NE(amount, nullptr);
  amount->setFocus();
  settle();
  QTest::keyClicks(amount, "48,00");
  settle();
  test::expectReadable(xwin, xwin, "klasse-x");
  QPixmap shot = xwin->grab();
  if (auto file = test::screenshotFile("insurance-klasse-x.png")) {
    EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
  }
  // Return stays in a number field; the clerk goes to "OK" and presses the
  // space bar, and the save goes on with the amount.
  QTest::keyClick(amount, Qt::Key_Return);
  settle();
  EXPECT_NE(openDialog(w.app(), "XKLASSE_M11"), nullptr);
  auto* ok = qobject_cast<QPushButton*>(xwin->widgetFor(fw::IDOK));
  ASSERT_NE(ok, nullptr);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Space);
  settle();
  EXPECT_EQ(openDialog(w.app(), "XKLASSE_M11"), nullptr);
  ASSERT_EQ(ins->mode(), 'A');
  auto rs = test::rowsOf(w.table("RECHTSCH"), "1000001");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0]["PRM1"], "48.00");
  EXPECT_EQ(rs[0]["OPRM1"], "40.00") << "ten months from 02.03.";
}

TEST_F(MemberRecordsWindow, TheAdvisersData) {
  test::appendRow(w.table("BERATER"), {{"AUTOR", "Dr. Kunz"}, {"AUTOREMAIL", "kunz@mieterverein.example"},
                                       {"SPRECHZEIT", "Di 14-18 Uhr"}, {"AUTORTELEF", "0221 100 20"},
                                       {"BUERO", "Geschäftsstelle Nord"}, {"BUEROTELEF", "0221 100 00"},
                                       {"DIKTATZ", "Ku"}});
  auto* b = w.app().open<AdviserDataDialog>(nullptr, std::string("Dr. Kunz"));
  ASSERT_NE(b, nullptr);
  gui::DialogWindow* win = show(b);
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(b->mode(), 'E');
  shoot(win, "member-records-beraterdaten");
  command(b, fw::USR_CANCEL);
}

}  // namespace
}  // namespace zev::members
