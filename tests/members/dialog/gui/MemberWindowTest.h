// The windows of the member's records drawn by the Qt layer at 1280 x 800:
// the program started on a fresh data set, the clerk at the member dialog
// with the new member 1000001 saved; a window is shown, looked at for cut
// labels and controls lying over each other, and saved as a picture of the
// documentation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QPixmap>
#include <QTabWidget>

#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "members/dialog/MemberDialogSession.h"
#include "support/Screenshots.h"

namespace zev::members {

// The open dialog of that template name, as T (nullptr when there is none).
template <class T = fw::Dialog>
T* openDialog(app::MainWindow& app, const char* name) {
  for (const auto& e : app.dialogRegistry())
    if (e.name == name) return dynamic_cast<T*>(app.dialog(e.hwnd));
  return nullptr;
}

class MemberWindowTest : public ::testing::Test {
 protected:
  // Starts the program and saves the new member 1000001; the member dialog
  // stays open in view mode and the member is the program's current one.
  void startWithMember(const std::string& name, const std::string& firstName) {
    ASSERT_EQ(w.start(), app::Startup::Outcome::Run);
    view = std::make_unique<gui::QtAppView>(w.app());
    ASSERT_NE(clerk.open(w.app()), nullptr);
    clerk.newMember("1000001", name, firstName);
    clerk.save();
    ASSERT_EQ(clerk.dlg->mode(), 'A');
    w.app().notice().ok();
    w.app().cMitgnr = "1000001";
  }
  void settle() {
    clerk.deliver();
    test::processUntil([] { return false; }, 150);
  }
  // The dialog's window at 1280 x 800, shown and active.
  gui::DialogWindow* show(fw::Dialog* d) {
    gui::DialogWindow* win = view->windowOf(d->hwnd());
    EXPECT_NE(win, nullptr);
    if (!win) return nullptr;
    win->resize(1280, 800);
    win->show();
    win->activateWindow();
    settle();
    return win;
  }
  // Looks at the page shown and keeps it as the picture <name>.png.
  void shoot(gui::DialogWindow* win, const std::string& name) {
    settle();
    test::expectReadable(win, win->tabs() ? win->tabs()->currentWidget() : win, name);
    QPixmap shot = win->grab();
    ASSERT_FALSE(shot.isNull());
    if (auto file = test::screenshotFile(name + ".png")) {
      EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
    }
  }

  test::GuiAppReady qt;
  test::Workplace w;
  std::unique_ptr<gui::QtAppView> view;
  test::Clerk clerk{w.ui};
};

}  // namespace zev::members
