// A list run in the "Listen" window drawn by the Qt layer: while it runs the
// clerk can still press "Abbrechen" (the program's other windows wait), and
// the progress bar starts each run from nothing.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "framework/ProgressBar.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "lists/ListSession.h"

namespace zev::test {
namespace {

using lists::MemberListDialog;

TEST(ListRunWindow, AbbrechenStaysUsableDuringARunAndStopsIt) {
  guiApp();
  ListSession s(sessionMembers(400));
  QWidget mainWindow;  // owns the dialog windows as the program's main window does
  gui::QtAppView view(s.w.app(), &mainWindow, nullptr);
  gui::QtEventLoop loop(s.w.app());
  auto& d = s.open();
  gui::DialogWindow* window = view.windowOf(d.hwnd());
  ASSERT_NE(window, nullptr);
  window->show();
  fw::ProgressBar* bar = d.findControl(MemberListDialog::kFortschritt)->progress.get();
  ASSERT_NE(bar, nullptr);

  // A first count runs to its end: the bar stands near 100 % (it moves
  // every 50 members).
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  ASSERT_EQ(d.lastResult().counters.read, 406);
  EXPECT_GT(bar->percentDone(), 90.0);

  // The second: the bar starts from 0, and "Abbrechen" pressed with the
  // mouse while it runs stops it.
  std::vector<double> shown;
  auto repaint = bar->onChange;
  bar->onChange = [&] {
    shown.push_back(bar->percentDone());
    if (repaint) repaint();
  };
  auto* abbrechen = qobject_cast<QPushButton*>(window->widgetFor(MemberListDialog::kAbbrechen1));
  ASSERT_NE(abbrechen, nullptr);
  bool usable = false, pressed = false;
  QTimer::singleShot(0, [&] {
    usable = abbrechen->isEnabled();
    QTest::mouseClick(abbrechen, Qt::LeftButton);
    pressed = true;
  });
  s.w.ui.expectMessage("Mitgliederliste abgebrochen !");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_TRUE(pressed) << "the run gave the window no chance";
  EXPECT_TRUE(usable) << "\"Abbrechen\" was disabled during the run";
  EXPECT_LT(d.lastResult().counters.read, 406) << "the run was not stopped";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0.0) << "the last run's 100 % stood at the start";
  // The program is free again once the run is over.
  EXPECT_TRUE(window->isEnabled());
  EXPECT_FALSE(s.w.app().isLocked());
  bar->onChange = repaint;
}

}  // namespace
}  // namespace zev::test
