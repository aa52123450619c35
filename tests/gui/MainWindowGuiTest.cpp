// The main window of zev4win as the clerk sees it: menu, tool bar, status
// bar, hot keys, the login prompt, the maintenance banner and the
// reorganisation dialog, with the pictures main-*.png of the docs.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/ReorganisationDialog.h"
#include "gui/DialogWindow.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "gui/QtMainWindow.h"
#include "GuiTestSupport.h"
#include "support/Screenshots.h"
#include "support/ShellWorkplace.h"

namespace zev::gui {
namespace {

void keepPicture(QWidget& w, const std::string& name) {
  QPixmap shot = w.grab();
  EXPECT_FALSE(shot.isNull()) << name;
  if (auto file = test::screenshotFile(name)) EXPECT_TRUE(shot.save(QString::fromStdString(file->string()))) << name;
}

class MainWindowGui : public ::testing::Test {
 protected:
  MainWindowGui() {
    work.onApplication = [this](app::MainWindow& a) {
      loop = std::make_unique<QtEventLoop>(a);
      window = std::make_unique<QtMainWindow>(a);
      window->resize(1100, 700);
    };
  }
  ~MainWindowGui() override {
    window.reset();
    loop.reset();
  }
  void settle() {
    test::processUntil([this] { return work.app().pendingMessages() == 0; }, 500);
    QCoreApplication::processEvents();
  }

  test::GuiAppReady qt;
  test::Workplace work;
  std::unique_ptr<QtEventLoop> loop;
  std::unique_ptr<QtMainWindow> window;
};

TEST_F(MainWindowGui, StartsWithMenuToolBarAndStatusBar) {
  // The login prompt appears before the main window is used; its password
  // field hides what is typed.
  work.promptHook = [this](app::PasswordPrompt& prompt) {
    DialogWindow* w = window->appView().windowOf(prompt.hwnd());
    ASSERT_NE(w, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(w->widgetFor(app::PasswordPrompt::kPassword));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Anmeldung ZevWin"));
    edit->setText(QStringLiteral("geheim"));
    keepPicture(*w, "main-login.png");
    edit->clear();
  };
  ASSERT_EQ(work.start(), app::Startup::Outcome::Run);
  window->show();
  settle();
  // The title names the program, the association and the clerk.
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("ZEV4WIN – "))) << window->windowTitle().toStdString();
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("ADMIN"))) << window->windowTitle().toStdString();
  EXPECT_EQ(window->menuBar()->actions().size(), 5);
  ASSERT_NE(window->menuAction(503), nullptr);
  EXPECT_TRUE(window->menuAction(503)->isEnabled());
  EXPECT_FALSE(window->menuAction(301)->isEnabled());
  EXPECT_EQ(window->menuAction(301)->toolTip(),
            QStringLiteral("Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar."));
  EXPECT_EQ(window->menuAction(703)->text(), QStringLiteral("&SystemInfo... \tALT-F1"));
  EXPECT_FALSE(window->toolAction(2)->isEnabled());
  EXPECT_TRUE(window->toolAction(23)->isEnabled()) << "the end button";
  window->menuAction(503)->hover();
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Neue Indexdateien erstellen, gelöschte Datensätze entfernen."));
  keepPicture(*window, "main-window-new-data-set.png");
}

TEST_F(MainWindowGui, AltF1OpensTheSystemInformation) {
  test::setField(work.table("ZEVSTAM1"), "UPD12", "N");
  ASSERT_EQ(work.start(), app::Startup::Outcome::Run);
  window->show();
  settle();
  work.platform.advanceMillis(1000);
  test::typeKey(window.get(), Qt::Key_F1, {}, Qt::AltModifier);
  settle();
  EXPECT_NE(work.app().slotWindow(13), fw::kNoWindow);
}

TEST_F(MainWindowGui, MaintenanceBannerAndReorganisation) {
  test::setField(work.table("ZEVSTAM1"), "UPD12", "N");
  ASSERT_EQ(work.start(), app::Startup::Outcome::Run);
  window->show();
  settle();
  app::MainWindow& a = work.app();
  work.ui.answer(fw::Answer::Yes, "Wartungsmodus starten?");
  a.command(501);
  settle();
  EXPECT_EQ(a.banner(), "Das System versucht in den Wartungsmodus zu gehen. Bitte warten ...");
  a.maintenance().checkClose();  // alone on the data: maintenance mode is reached at once
  settle();
  EXPECT_EQ(a.banner(), "!   W A R T U N G S M O D U S    !");
  keepPicture(*window, "main-maintenance.png");
  a.command(503);
  settle();
  auto* reorg = dynamic_cast<app::ReorganisationDialog*>(a.slotDialog(23));
  ASSERT_NE(reorg, nullptr);
  EXPECT_GT(reorg->control(app::ReorganisationDialog::kGroups).items.size(), 5u);
  DialogWindow* w = window->appView().windowOf(reorg->hwnd());
  ASSERT_NE(w, nullptr);
  keepPicture(*w, "main-reorg.png");
  work.ui.expectMessage("Indexaufbau fertig.");
  reorg->userClick(app::ReorganisationDialog::kStart);
  settle();
  EXPECT_FALSE(reorg->model().rebuiltTables().empty());
  reorg->userClick(fw::IDCANCEL);
  settle();
  a.command(502);
  settle();
  EXPECT_EQ(a.banner(), "");
}

}  // namespace
}  // namespace zev::gui
