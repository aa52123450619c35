// The member master dialog drawn by the Qt layer at 1280 x 800: every page
// in view and edit mode, checked for the things a clerk would stumble on
// (labels cut off, controls lying over each other, fields too narrow for
// their content), and saved as the pictures of the documentation.
#include <gtest/gtest.h>

#include <QTabWidget>

#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "members/dialog/MemberDialogSession.h"
#include "members/MemberTexts.h"
#include "support/Screenshots.h"

namespace zev::members {
namespace {

using D = MemberMasterDialog;

class MemberDialogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(w.start(), app::Startup::Outcome::Run);
    view = std::make_unique<gui::QtAppView>(w.app());
    ASSERT_NE(clerk.open(w.app()), nullptr);
    dlg = clerk.dlg;
    window = view->windowOf(dlg->hwnd());
    ASSERT_NE(window, nullptr);
    window->resize(1280, 800);
    window->show();
    settle();
  }
  void TearDown() override { w.ui.verifyAllAnswersUsed(); }
  void settle() {
    clerk.deliver();
    test::processUntil([] { return false; }, 150);
  }
  void admit(const std::string& nr, const std::string& name, const std::string& vname, const std::string& plz,
             const std::string& ort) {
    clerk.command(fw::USR_NEW);
    if (!nr.empty()) clerk.type(D::kMitgnr, nr);
    clerk.type(D::kAnredkz, "1");
    clerk.type(D::kVname, vname);
    clerk.type(D::kName, name);
    clerk.type(D::kGebdat, "04.11.1968");
    clerk.type(D::kStrasse, "Hauptstraße 112");
    clerk.type(D::kZuadresse, "Hinterhaus, 3. Etage");
    clerk.type(D::kPlz, plz);
    clerk.type(D::kOrt, ort);
    clerk.type(D::kTelef, "0221 / 123 45 67");
    clerk.type(D::kEmail, vname + "." + name + "@example.org");
    clerk.type(D::kBeitart, "A");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }
  void checkReadable(const std::string& what) {
    test::expectReadable(window, window->tabs() ? window->tabs()->currentWidget() : window, what);
  }
  void shoot(const std::string& name) {
    settle();
    QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    if (auto file = test::screenshotFile("member-dialog-" + name + ".png")) {
      EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
    }
  }

  test::GuiAppReady qt;
  test::Workplace w;
  std::unique_ptr<gui::QtAppView> view;
  test::Clerk clerk{w.ui};
  D* dlg = nullptr;
  gui::DialogWindow* window = nullptr;
};

TEST_F(MemberDialogWindow, EveryPageInViewAndEditMode) {
  admit("1000001", "Schmidt-Hohenstein", "Karl-Heinz", "50667", "Köln");
  admit("", "Weber", "Gisela", "53111", "Bonn");
  admit("", "Özdemir", "Jürgen", "50823", "Köln");
  struct Page {
    int id;
    const char* name;
  } pages[] = {{D::kPageData, "daten"}, {D::kPageList, "liste"}, {D::kPageNotes, "notizen"},
               {D::kPageBooking, "buchen"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    dlg->userPage(p.id);
    settle();
    checkReadable(std::string(p.name) + " (Ansicht)");
    shoot(std::string(p.name) + "-ansicht");
    if (p.id == D::kPageList) continue;  // the list is not edited
    clerk.command(fw::USR_EDIT);
    ASSERT_EQ(dlg->mode(), 'E');
    if (p.id == D::kPageBooking) {
      clerk.type(D::kZahlweg, "B");
      clerk.type(D::kAmount1, "25,00");
    }
    checkReadable(std::string(p.name) + " (Ändern)");
    shoot(std::string(p.name) + "-aendern");
    clerk.command(fw::USR_CANCEL);
  }
}

TEST_F(MemberDialogWindow, AmountsTypedWithThousandsPointsOnTheBookingPage) {
  admit("1000001", "Weber", "Gisela", "53111", "Bonn");
  dlg->userPage(D::kPageBooking);
  settle();
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  QWidget* amount = window->widgetFor(D::kAmount1 + 8);
  ASSERT_NE(amount, nullptr);
  amount->setFocus();
  settle();
  test::typeText(amount, "1.234,56");
  settle();
  EXPECT_EQ(clerk.text(D::kAmount1 + 8), "1234,56");
  // 10000 or more is refused while typing, with the reason.
  w.ui.expectMessage(members::texts::kWertZuGross);
  QWidget* other = window->widgetFor(D::kAmount1 + 7);
  other->setFocus();
  settle();
  test::typeText(other, "12345");
  settle();
  EXPECT_EQ(clerk.text(D::kAmount1 + 7), "1234,00");
  clerk.command(fw::USR_CANCEL);
}

}  // namespace
}  // namespace zev::members
