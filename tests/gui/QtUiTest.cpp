// Message boxes in German, the notice window, the wait window and the
// progress bar drawn by the Qt layer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QProgressDialog>
#include <QTimer>

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/MemorySettingStore.h"
#include "framework/ProgressBar.h"
#include "gui/BitmapButton.h"
#include "gui/DialogWindow.h"
#include "gui/NoticeWindow.h"
#include "gui/ProgressBarWidget.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "gui/QtUi.h"
#include "gui/WaitWindowView.h"
#include "GuiTestSupport.h"
#include "support/ScriptedUi.h"
#include "support/TestPlatform.h"

namespace zev::gui {
namespace {

// Answers the next message box with the button whose text is `button` and
// notes every button's text.
void clickWhenShown(const QString& button, QStringList* seen, QString* text) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      clickWhenShown(button, seen, text);
      return;
    }
    *text = box->text();
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      *seen << b->text();
      if (b->text() == button) target = b;
    }
    if (target) target->click();
    else box->reject();
  });
}

TEST(QtUi, MessageBoxSpeaksGermanAndReportsTheAnswer) {
  test::guiApp();
  QtUi ui;
  QStringList buttons;
  QString text;
  clickWhenShown(QStringLiteral("&Nein"), &buttons, &text);
  fw::Answer a = ui.askYesNoCancel("Speichern", "Änderungen speichern?\r\nDer Datensatz ist geändert.");
  EXPECT_EQ(a, fw::Answer::No);
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")}));
  EXPECT_EQ(text, QStringLiteral("Änderungen speichern?\nDer Datensatz ist geändert."));

  buttons.clear();
  clickWhenShown(QStringLiteral("Abbrechen"), &buttons, &text);
  EXPECT_EQ(ui.messageBox({"Frage", "Fortfahren?", fw::Buttons::OkCancel, MessageIcon::Question, 0}),
            fw::Answer::Cancel);
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("OK")}));
}

TEST(QtUi, AProgressWindowIsWideEnoughForItsTitle) {
  test::guiApp();
  QtUi ui;
  auto progress = ui.beginProgress("Reorganisation", 1, false);
  progress->setText("MITGLIED.DBF");
  QProgressDialog* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) window = p;
  ASSERT_NE(window, nullptr);
  QFont titleFont = window->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
  // The title bar holds an icon and three buttons beside the title.
  EXPECT_GE(window->width(), QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + 150)
      << window->width();
}

TEST(QtUi, TheSignOnPromptStaysOnTopUntilAnswered) {
  test::guiApp();
  QtUi ui;
  bool onTop = false, modal = false;
  QTimer::singleShot(0, [&] {
    auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(prompt, nullptr);
    onTop = prompt->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    modal = prompt->windowModality() == Qt::ApplicationModal;
    QWidget* field = prompt->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "geheim");
    QTest::keyClick(field, Qt::Key_Return);
  });
  auto typed = ui.inputText("Anmeldung", "Passwort für ADMIN:", {}, true);
  EXPECT_TRUE(onTop) << "a click on another window would hide it";
  EXPECT_TRUE(modal);
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(*typed, "geheim");
}

TEST(QtUi, FileFiltersAndLineBreaks) {
  EXPECT_EQ(QtUi::filterText({{"Kontoauszüge", {"*.sta", "*.txt"}}, {"Alle Dateien", {"*"}}}),
            QStringLiteral("Kontoauszüge (*.sta *.txt);;Alle Dateien (*)"));
  EXPECT_EQ(QtUi::messageText("a\r\nb\rc"), QStringLiteral("a\nb\nc"));
}

using test::GuiApp;

TEST(QtAppView, NoticeWindowFollowsTheNoticeAndClosesByItself) {
  GuiApp g;
  g.app.notice().init("Datensatz bereits gesperrt", fw::kNoWindow, 0, 1);
  EXPECT_TRUE(g.view.noticeWindow().isVisible());
  EXPECT_EQ(g.view.noticeWindow().text(), QStringLiteral("Datensatz bereits gesperrt"));
  g.app.notice().init("Mitglied fehlt", fw::kNoWindow, 0, 1);
  EXPECT_EQ(g.view.noticeWindow().text(), QStringLiteral("Mitglied fehlt"));
  // The one-second timer runs on Qt's event loop.
  EXPECT_TRUE(test::processUntil([&] { return !g.app.notice().isOpen(); }, 4000));
  EXPECT_FALSE(g.view.noticeWindow().isVisible());
}

TEST(QtAppView, PostedMessagesAreDeliveredByQtsEventLoop) {
  GuiApp g;
  class Counter : public fw::Dialog {
   public:
    Counter(fw::Application& app, int* n) : Dialog(app, "ZAEHLER"), n_(n) {}
    void declare(fw::DialogLayout& d) override { d.row().progress(301, "Fortschritt", 30); }
    void onCommand(int id, int) override {
      if (id == 77) ++*n_;
    }

   private:
    int* n_;
  };
  int n = 0;
  auto* dlg = g.app.open<Counter>(&n);
  ASSERT_NE(dlg, nullptr);
  for (int i = 0; i < 3; ++i) g.app.postMessage(dlg->hwnd(), fw::WM_COMMAND, 77, 0);
  EXPECT_TRUE(test::processUntil([&] { return n == 3; }));

  // The progress bar of total 3 after one step: 33 %, the left third blue.
  fw::ProgressBar& bar = *dlg->control(301).progress;
  bar.setTotal(3);
  bar.advanceTo(1);
  EXPECT_EQ(bar.text(), "33 %");
  DialogWindow* window = g.view.windowOf(dlg->hwnd());
  ASSERT_NE(window, nullptr);
  QWidget* barWidget = window->widgetFor(301);
  QImage image = barWidget->grab().toImage();
  ASSERT_GT(image.width(), 60);
  EXPECT_EQ(image.pixelColor(image.width() / 6, 3), QColor(0, 0, 255));           // done: blue
  EXPECT_EQ(image.pixelColor(image.width() * 5 / 6, 3), QColor(255, 255, 255));  // rest: white
  bar.advanceTo(5);
  EXPECT_EQ(bar.text(), "100 %");
  bar.advanceTo(-2);
  EXPECT_EQ(bar.text(), "0 %");
}

TEST(QtAppView, WaitWindowShowsTheTextAndTheRequestToWait) {
  GuiApp g;
  g.app.beginWait(fw::kMainWindow, "Indizes werden erstellt");
  EXPECT_TRUE(g.view.waitWindow().isVisible());
  g.app.endWait();
  EXPECT_FALSE(g.view.waitWindow().isVisible());
}

TEST(BitmapButton, DisabledButtonShowsItsBitmapGreyed) {
  test::guiApp();
  BitmapButton button;
  button.setBitmaps("BUTT_BR1_U", "BUTT_BR1_P");
  button.resize(28, 28);
  auto darkest = [](const QImage& image) {
    int v = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) v = std::min(v, qGray(image.pixel(x, y)));
    return v;
  };
  int enabled = darkest(button.grab().toImage());
  button.setEnabled(false);
  int disabled = darkest(button.grab().toImage());
  EXPECT_LT(enabled, 60);         // the picker's black dots
  EXPECT_GT(disabled, enabled + 40);  // drawn grey
}

}  // namespace
}  // namespace zev::gui
