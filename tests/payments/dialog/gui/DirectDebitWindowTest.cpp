// The clerk at the window "Lastschriften" drawn by the Qt layer: slot,
// quarter, year and file name typed with the keyboard, the run started
// from the keyboard, the four pages looked at and saved as the pictures of the
// documentation.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../PaymentDialogFixture.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "payments/dialog/DirectDebitDialog.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

using D = payments::DirectDebitDialog;

class DirectDebitGui : public PaymentDialogs {
 protected:
  void SetUp() override {
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"GLID", "DE98ZZZ09999999999"}, {"MNDTZUSATZ", "001"},
                                     {"ORTINKASSO", "Mieterverein Musterstadt e.V."}, {"BIC", "COBADEFFXXX"},
                                     {"IBANNR", "DE89 3704 0044 0532 0130 00"}, {"LFDSEPA", "17"}});
    addMember("1000001", "Schmidt-Hohenstein", "Karl-Heinz", {{"OBTRG", "120.00"}, {"LASTS", "T"}});
    appendTyped(w.table("MITGBANK"), {{"MITGNR", "1000001"}, {"MNDTFOLGE", "001"}, {"KTOINH", "Schmidt-Hohenstein, Karl-Heinz"},
                                      {"IBANNR", "DE89370400440532013000"}, {"BIC", "COBADEFFXXX"}, {"ZAHLRYMS", "4"},
                                      {"MANDATDAT", "15.01.2025"}, {"SEQTYPE", "1"}});
    start();
    view = std::make_unique<gui::QtAppView>(w.app());
  }
  void settle() {
    deliver();
    processUntil([] { return false; }, 150);
  }
  // Puts the keyboard into a control, as a click would.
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

TEST_F(DirectDebitGui, TheClerkTypesTheRunAndStartsItFromTheKeyboard) {
  w.app().command(app::cmd::kDirectDebits);
  deliver();
  D* d = dialogNamed<D>("LASTSCHRIFT");
  ASSERT_NE(d, nullptr);
  gui::DialogWindow* window = view->windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1100, 760);
  window->show();
  settle();

  const std::filesystem::path file = w.dir.path() / "Bank" / "Quartal2.xml";
  std::filesystem::create_directories(file.parent_path());
  typeInto(window, D::kSlot, "B");
  typeInto(window, D::kQuarter, "2");
  typeInto(window, D::kYear, "2026");
  typeInto(window, D::kExtra1, "Danke f");
  QTest::sendKeyEvent(QTest::Click, window->widgetFor(D::kExtra1), Qt::Key_unknown, QString::fromUtf8("ü"),
                      Qt::NoModifier);
  QTest::keyClicks(window->widgetFor(D::kExtra1), "r Ihre Treue");
  typeInto(window, D::kFileName, QString::fromStdString(file.string()));
  QTest::keyClick(window->widgetFor(D::kFileName), Qt::Key_Tab);
  settle();
  EXPECT_EQ(d->getText(D::kSlot), "B");
  EXPECT_EQ(d->getText(D::kFileName), file.string());
  // Leaving the extra line replaced the umlaut.
  EXPECT_EQ(d->getText(D::kExtra1), "Danke fuer Ihre Treue");
  shoot(window, "direct-debit-run");

  // "S&tart LS" with the space bar (a test run, as proposed).
  w.ui.answer(fw::Answer::Ok, "Die Lastschriften des Faches >B< werden jetzt gelöscht!");
  w.ui.expectMessage("1 Lastschriften zum Quartal 2/2026 erstellt!");
  QTest::keyClick(focusOn(window, D::kStart), Qt::Key_Space);
  settle();
  EXPECT_TRUE(d->lastRun().filesWritten);
  EXPECT_TRUE(std::filesystem::exists(file.parent_path() / "quartal2.xml"));
  const std::string xml = fileText(file.parent_path() / "quartal2.xml");
  EXPECT_NE(xml.find("<Ustrd>1000001: Beitrag bis 30.06.2026, Danke fuer Ihre Treue</Ustrd>"), std::string::npos);

  // The other pages, by a click on their tabs.
  ASSERT_NE(window->tabs(), nullptr);
  QTabBar* bar = window->tabs()->tabBar();
  const std::pair<int, const char*> pages[] = {
      {1, "direct-debit-selection"}, {2, "direct-debit-booking"}, {3, "direct-debit-returned"}};
  for (const auto& [index, name] : pages) {
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    settle();
    EXPECT_EQ(window->tabs()->currentIndex(), index);
    shoot(window, name);
  }
  EXPECT_EQ(d->activePage(), D::kPageReturned);
}

}  // namespace
}  // namespace zev::test
