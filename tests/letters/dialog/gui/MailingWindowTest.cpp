// The dialog "Email versenden" drawn by the Qt layer and used with the
// keyboard: the clerk picks three members on the page "Selektion", makes
// them the recipients, types subject and text block and presses "Senden";
// while the first message waits for the server the dialog stays usable,
// shows its progress and stops on "Abbrechen"; a second "Senden" sends the
// rest. With ZEV_SCREENSHOT_DIR set the pages before, during and after the
// run are kept as pictures for the documentation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <chrono>
#include <thread>

#include "../../mailing/MailingDesk.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "letters/dialog/MailingDialog.h"
#include "letters/dialog/MailingRegistration.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

using letters::MailingDialog;

void keep(gui::DialogWindow* window, const std::string& name) {
  if (auto file = screenshotFile(name)) {
    processUntil([] { return false; }, 100);
    EXPECT_TRUE(window->grab().save(QString::fromStdString(file->string())));
  }
}

void press(MailingDesk& desk, gui::DialogWindow* window, int id) {
  auto* b = dynamic_cast<QAbstractButton*>(window->widgetFor(id));
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << id;
  b->setFocus();
  typeKey(b, Qt::Key_Space, QStringLiteral(" "));
  desk.app().processPosted();
}

void typeInto(gui::DialogWindow* window, int id, const QString& text) {
  QWidget* w = window->widgetFor(id);
  ASSERT_NE(w, nullptr) << id;
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  typeText(w, text);
}

// The idle turns of the program (its timers) while the messages go out.
bool waitWhileSending(MailingDesk& desk, MailingDialog& d, int seconds = 60) {
  for (int i = 0; i < seconds * 20 && d.sending(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    desk.s.w.waitSeconds(1);
    processUntil([] { return false; }, 1);
  }
  return !d.sending();
}

TEST(MailingWindow, AMailingSentWithTheKeyboardShowsItsProgressAndStops) {
  guiApp();
  MailingDesk desk;
  letters::registerMailing(desk.app());
  gui::QtAppView view(desk.app());
  auto* d = dynamic_cast<MailingDialog*>(desk.app().openFunction(516));
  ASSERT_NE(d, nullptr);
  desk.app().processPosted();
  gui::DialogWindow* window = view.windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(860, 720);
  window->show();

  // The page "Selektion" with Ctrl+Tab: three members picked singly.
  QTabWidget* tabs = window->tabs();
  ASSERT_NE(tabs, nullptr);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1; }));
  press(desk, window, MailingDialog::kEinzeln);
  EXPECT_TRUE(d->isChecked(MailingDialog::kEinzeln));
  typeInto(window, MailingDialog::kNummern, QStringLiteral("1000001 1000003 1000004"));
  EXPECT_EQ(d->getText(MailingDialog::kAnzahl), "3");
  keep(window, "mailing-dialog-selection.png");
  press(desk, window, MailingDialog::kEmpfaengerBilden);
  EXPECT_EQ(d->getText(MailingDialog::kAdressen), "3 Adressen");
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 0; }));

  typeInto(window, MailingDialog::kBetreff, QStringLiteral("Einladung zur Mitgliederversammlung"));
  typeInto(window, MailingDialog::kTextBlock, QStringLiteral("EM1"));
  EXPECT_EQ(d->getText(MailingDialog::kTextBlock), "EM1");
  keep(window, "mailing-dialog-before.png");

  // The first message waits for the server: the dialog shows the run,
  // "Abbrechen" is the only way on, and the run stops before the next.
  desk.server.answer("hang-after-data");
  press(desk, window, MailingDialog::kSenden);
  ASSERT_TRUE(d->sending());
  EXPECT_FALSE(window->widgetFor(MailingDialog::kSenden)->isEnabled());
  keep(window, "mailing-dialog-during.png");
  press(desk, window, MailingDialog::kAbbrechen);
  ASSERT_TRUE(waitWhileSending(desk, *d));
  EXPECT_TRUE(desk.server.messages().empty());
  EXPECT_EQ(desk.s.w.ui.messageTexts().back().rfind("Versand vom Benutzer abgebrochen.", 0), 0u);

  // Again, with the server well: all three go out, each once.
  desk.server.answer("");
  press(desk, window, MailingDialog::kSenden);
  ASSERT_TRUE(waitWhileSending(desk, *d));
  EXPECT_EQ(desk.s.w.ui.messageTexts().back(), "3 Emails erfolgreich versandt.");
  EXPECT_EQ(desk.server.messages().size(), 3u);
  EXPECT_EQ(d->getText(MailingDialog::kZaehler), "Email:  3");
  keep(window, "mailing-dialog-after.png");
}

}  // namespace
}  // namespace zev::test
