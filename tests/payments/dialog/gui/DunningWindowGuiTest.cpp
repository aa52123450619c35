// The clerk at the window "Mahnungen & Rechnungen" drawn by the Qt layer:
// month, year and fee typed with the keyboard, the dry run switched off with
// the space bar, the run started from the keyboard, the four pages looked at
// and saved as the pictures of the documentation.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../PaymentDialogFixture.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "payments/dialog/DunningDialog.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

using D = payments::DunningDialog;

class DunningGui : public PaymentDialogs {
 protected:
  void SetUp() override {
    addMember("1000001", "Schmidt-Hohenstein", "Karl-Heinz", {{"OBTRG", "120.00"}, {"OBTRG1", "30.00"}});
    addMember("1000002", "Groß", "Käthe", {{"OBTRG", "120.00"}});
    start();
    view = std::make_unique<gui::QtAppView>(w.app());
  }
  void settle() {
    deliver();
    processUntil([] { return false; }, 150);
  }
  QWidget* focusOn(gui::DialogWindow* window, int id) {
    QWidget* widget = window->widgetFor(id);
    EXPECT_NE(widget, nullptr) << id;
    if (!widget) return nullptr;
    window->activateWindow();
    widget->setFocus(Qt::MouseFocusReason);
    settle();
    return widget;
  }
  void typeInto(gui::DialogWindow* window, int id, const QString& text) {
    QWidget* widget = focusOn(window, id);
    if (!widget) return;
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClick(widget, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClicks(widget, text);
    settle();
  }
  void shoot(gui::DialogWindow* window, const std::string& name) {
    settle();
    expectReadable(window, window->tabs() ? window->tabs()->currentWidget() : window, name);
    QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    if (auto file = screenshotFile(name + ".png")) EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
  }

  GuiAppReady qt;
  std::unique_ptr<gui::QtAppView> view;
};

TEST_F(DunningGui, TheClerkTypesTheRunAndStartsItFromTheKeyboard) {
  w.app().command(app::cmd::kDunning);
  deliver();
  D* d = nullptr;
  for (const auto& e : w.app().dialogRegistry())
    if (e.name == "MAHNUNG") d = dynamic_cast<D*>(w.app().dialog(e.hwnd));
  ASSERT_NE(d, nullptr);
  gui::DialogWindow* window = view->windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1100, 800);
  window->show();
  settle();

  typeInto(window, D::kMonth, "6");
  typeInto(window, D::kFee, "2,50");
  QTest::keyClick(focusOn(window, D::kFees), Qt::Key_Space);
  QTest::keyClick(focusOn(window, D::kDryRun), Qt::Key_Space);
  settle();
  EXPECT_EQ(std::string(trim(d->getText(D::kMonth))), "6");
  EXPECT_TRUE(d->isChecked(D::kFees));
  EXPECT_FALSE(d->isChecked(D::kDryRun));
  shoot(window, "dunning-run");

  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  QTest::keyClick(focusOn(window, D::kStart), Qt::Key_Space);
  settle();
  EXPECT_EQ(d->lastRun().rows, 2);
  EXPECT_EQ(d->lastRun().total, Money::fromCents(9250 + 6250));
  EXPECT_EQ(row("MITGLIED", "1000002")["MAHNEN"], "T");

  ASSERT_NE(window->tabs(), nullptr);
  QTabBar* bar = window->tabs()->tabBar();
  const std::pair<int, const char*> pages[] = {
      {1, "dunning-selection"}, {2, "dunning-print"}, {3, "dunning-transfers"}};
  for (const auto& [index, name] : pages) {
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    settle();
    EXPECT_EQ(window->tabs()->currentIndex(), index);
    shoot(window, name);
  }
  EXPECT_EQ(d->activePage(), D::kPageTransfers);
}

}  // namespace
}  // namespace zev::test
