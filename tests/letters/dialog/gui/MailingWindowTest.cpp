// The dialog "Email versenden" drawn by the Qt layer and used with the
// keyboard: the clerk picks three members on the page "Selektion", makes
// them the recipients, types subject and text block and presses "Senden";
// while the first message waits for the server the dialog stays usable,
// shows its progress and stops on "Abbrechen"; a second "Senden" sends to
// two while the server greylists the third, and a third "Senden" sends
// exactly that one. With ZEV_SCREENSHOT_DIR set the pages before, during and after the
// run are kept as pictures for the documentation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <chrono>
#include <thread>

#include "../../mailing/MailingDesk.h"
#include "../LetterMailDesk.h"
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

void press(app::MainWindow& app, gui::DialogWindow* window, int id) {
  auto* b = dynamic_cast<QAbstractButton*>(window->widgetFor(id));
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << id;
  b->setFocus();
  typeKey(b, Qt::Key_Space, QStringLiteral(" "));
  app.processPosted();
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
  // Room for every row, the progress bar included.
  window->resize(window->sizeHint().expandedTo(QSize(1100, 800)));
  window->show();

  // The page "Selektion" with Ctrl+Tab: three members picked singly.
  QTabWidget* tabs = window->tabs();
  ASSERT_NE(tabs, nullptr);
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1; }));
  press(desk.app(), window, MailingDialog::kEinzeln);
  EXPECT_TRUE(d->isChecked(MailingDialog::kEinzeln));
  QWidget* numbers = window->widgetFor(MailingDialog::kNummern);
  ASSERT_NE(numbers, nullptr);
  numbers->setFocus();
  for (const char* nr : {"1000001", "1000003", "1000004"}) {
    typeText(numbers, QString::fromLatin1(nr));
    typeKey(numbers, Qt::Key_Return, QStringLiteral("\r"));
  }
  desk.app().processPosted();
  keep(window, "mailing-dialog-selection.png");
  desk.s.w.ui.expectMessage("3 Adressen gefunden.");
  press(desk.app(), window, MailingDialog::kEmpfaengerBilden);
  EXPECT_EQ(d->getText(MailingDialog::kAnzahl), "3");
  EXPECT_EQ(d->getText(MailingDialog::kAdressen), "3 Adressen");
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 0; }));

  typeInto(window, MailingDialog::kBetreff, QStringLiteral("Einladung zur Mitgliederversammlung"));
  typeInto(window, MailingDialog::kTextBlock, QStringLiteral("EM1"));
  EXPECT_EQ(d->getText(MailingDialog::kTextBlock), "EM1");
  keep(window, "mailing-dialog-before.png");

  // The first message waits for the server: the dialog shows the run,
  // "Abbrechen" is the only way on, and the run stops before the next.
  desk.server.answer("hang-after-data");
  press(desk.app(), window, MailingDialog::kSenden);
  ASSERT_TRUE(d->sending());
  EXPECT_FALSE(window->widgetFor(MailingDialog::kSenden)->isEnabled());
  // The first message is on its way well before the server's time-out.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  desk.s.w.waitSeconds(1);
  keep(window, "mailing-dialog-during.png");
  // The bar is drawn, however crowded the page.
  EXPECT_GT(window->widgetFor(MailingDialog::kFortschritt)->height(), 10);
  // The page "Selektion" meanwhile: no new list while the run goes on, and
  // its "Abbrechen" stops the run as well.
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 1; }));
  EXPECT_FALSE(window->widgetFor(MailingDialog::kEmpfaengerBilden)->isEnabled());
  keep(window, "mailing-dialog-selection-during.png");
  desk.s.w.ui.expectMessage(
      "Versand vom Benutzer abgebrochen.\r\n0 Emails bis incl. Mitgl.Nr.:  versandt.\r\n1 Emails nicht versandt; sie "
      "bleiben in der Empfängerliste und werden beim nächsten Senden versucht.");
  press(desk.app(), window, MailingDialog::kAbbrechen2);
  ASSERT_TRUE(waitWhileSending(desk, *d));
  EXPECT_TRUE(window->widgetFor(MailingDialog::kEmpfaengerBilden)->isEnabled());
  typeKey(tabs, Qt::Key_Tab, {}, Qt::ControlModifier);
  ASSERT_TRUE(processUntil([&] { return tabs->currentIndex() == 0; }));
  EXPECT_TRUE(desk.server.messages().empty());
  EXPECT_EQ(desk.s.w.ui.messageTexts().back().rfind("Versand vom Benutzer abgebrochen.", 0), 0u);

  // Again: the server greylists one recipient; the other two go out and
  // the list shows the reason of the third.
  desk.server.answer("rcpt s.oeztuerk@example.org 451 4.7.1 Greylisting aktiv, bitte spaeter versuchen");
  desk.s.w.ui.expectMessage(
      "2 Emails erfolgreich versandt.\r\n1 Emails nicht versandt; sie bleiben in der Empfängerliste und werden "
      "beim nächsten Senden versucht.");
  press(desk.app(), window, MailingDialog::kSenden);
  ASSERT_TRUE(waitWhileSending(desk, *d));
  EXPECT_EQ(desk.server.messages().size(), 2u);
  EXPECT_EQ(d->getText(MailingDialog::kZaehler), "Email:  2");
  EXPECT_EQ(d->getText(MailingDialog::kMitglied), "1000003") << "the last member a message went to";
  EXPECT_NE(d->getText(MailingDialog::kEmpfaenger).find("(1000004) 451 4.7.1 Greylisting aktiv"), std::string::npos)
      << d->getText(MailingDialog::kEmpfaenger);
  keep(window, "mailing-dialog-after.png");

  // "Senden" once more sends exactly the one left.
  desk.server.answer("");
  desk.s.w.ui.expectMessage("1 Emails erfolgreich versandt.");
  press(desk.app(), window, MailingDialog::kSenden);
  ASSERT_TRUE(waitWhileSending(desk, *d));
  const auto got = desk.server.messages();
  ASSERT_EQ(got.size(), 3u);
  for (const char* a : {"juergen.mueller@example.org", "bjoern@example.org", "s.oeztuerk@example.org"})
    EXPECT_EQ(messagesTo(got, a), 1) << a;
  EXPECT_EQ(d->getText(MailingDialog::kMitglied), "1000004");
  keep(window, "mailing-dialog-resumed.png");
}

// Letters to four members made as one PDF each and handed to the window:
// the three with an address wait with their PDFs for "Senden", and each
// gets their own. With ZEV_SCREENSHOT_DIR set the window is kept before and
// after sending.
TEST(MailingWindow, ThePdfsOfALetterRunWaitForSendingAndGoOutEachToItsMember) {
  guiApp();
  LetterMailDesk desk;
  app::MainWindow& app = desk.l.s.w.app();
  gui::QtAppView view(app);
  letters::LetterDialog& letters = desk.lettersAsPdfsToMail({"1000004", "1000001", "1000005", "1000003"});
  desk.l.ui().expectMessage("4 Erzeugte PDF-Dateien in >" + desk.folder.string() + "<.");
  desk.l.ui().expectMessage("1 Mitglieder ohne Emailadresse bleiben außen vor (Mitgl.Nr. 1000005).");
  desk.l.click(letters, letters::LetterDialog::kBrief);
  ASSERT_TRUE(letters.lastResult().ok());

  auto* d = dynamic_cast<MailingDialog*>(app.openFunction(516));
  ASSERT_NE(d, nullptr);
  app.processPosted();
  gui::DialogWindow* window = view.windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(window->sizeHint().expandedTo(QSize(1100, 800)));
  window->show();
  auto* files = qobject_cast<QLineEdit*>(window->widgetFor(MailingDialog::kAnhang));
  ASSERT_NE(files, nullptr);
  EXPECT_TRUE(files->isReadOnly()) << "each member's PDF is chosen by the run";
  typeInto(window, MailingDialog::kBetreff, QStringLiteral("Ihre Einladung"));
  QWidget* text = window->widgetFor(MailingDialog::kNachricht);
  ASSERT_NE(text, nullptr);
  text->setFocus();
  typeText(text, QStringLiteral("Guten Tag,"));
  typeKey(text, Qt::Key_Return, QStringLiteral("\r"));
  typeText(text, QStringLiteral("anbei Ihre Einladung."));
  app.processPosted();
  keep(window, "mailing-dialog-pdf.png");

  desk.l.ui().expectMessage("3 Emails erfolgreich versandt.");
  press(app, window, MailingDialog::kSenden);
  ASSERT_TRUE(desk.waitWhileSending(*d, [] { processUntil([] { return false; }, 1); }));
  keep(window, "mailing-dialog-pdf-sent.png");
  const auto got = desk.server.messages();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(withoutCr(got[0].text).rfind("Guten Tag,\nanbei Ihre Einladung.", 0), 0u) << got[0].text;
  for (const auto& [nr, address] : {std::pair{"1000003", "bjoern@example.org"},
                                    std::pair{"1000001", "juergen.mueller@example.org"},
                                    std::pair{"1000004", "s.oeztuerk@example.org"}}) {
    ASSERT_EQ(messagesTo(got, address), 1) << address;
    for (const auto& m : got)
      if (m.envelopeHas(std::string("to ") + address)) {
        ASSERT_EQ(m.attachments.size(), 1u);
        EXPECT_EQ(m.attachments.begin()->first, std::string(nr) + ".PDF");
      }
  }
}

}  // namespace
}  // namespace zev::test
