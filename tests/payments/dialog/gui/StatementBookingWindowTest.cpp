// The treasurer at the window "Buchen mit MT940 Format" drawn by the Qt
// layer: the file name typed, the import, "Alles markieren" and "Buchen"
// pressed from the keyboard; the window with matched and open rows is saved
// as the picture of the documentation.
#include <gtest/gtest.h>

#include <QTest>

#include <fstream>

#include "../PaymentDialogFixture.h"
#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "payments/dialog/StatementBookingDialog.h"
#include "support/Screenshots.h"

namespace zev::test {
namespace {

using D = payments::StatementBookingDialog;

std::string credit(const std::string& amount, const std::string& purpose, const std::string& payer) {
  return ":61:2603020302C" + amount + "NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20SVWZ+" + purpose + "\r\n?32" + payer +
         "\r\n";
}

class StatementBookingGui : public PaymentDialogs {
 protected:
  void SetUp() override {
    addMember("1000001", "Müller", "Jürgen", {{"OBTRG", "60.00"}});
    addMember("1000002", "Schmidt", "Anna", {{"OBTRG", "48.00"}});
    addMember("1000003", "Weiß", "Renate", {{"OBTRG", "72.00"}});
    appendTyped(w.table("TABELLE"),
                {{"TYP", "ZWEG"}, {"TABNR", "U"}, {"TABTEXT", "Girokonto"}, {"TABZUSATZ", "0532013000"}});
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
  void press(gui::DialogWindow* window, int id) {
    QWidget* button = focusOn(window, id);
    if (button) QTest::keyClick(button, Qt::Key_Space);
    settle();
  }
  void shoot(gui::DialogWindow* window, const std::string& name) {
    settle();
    expectReadable(window, window, name);
    QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    if (auto file = screenshotFile(name + ".png")) {
      EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
    }
  }

  GuiAppReady qt;
  std::unique_ptr<gui::QtAppView> view;
};

TEST_F(StatementBookingGui, TheTreasurerImportsAndBooksFromTheKeyboard) {
  const auto file = w.dir.path() / "auszug.sta";
  std::ofstream(file, std::ios::binary)
      << ":20:STARTUMS\r\n:25:37040044/0532013000\r\n:28C:00012/001\r\n:60F:C260301EUR0,00\r\n"
      << credit("60,00", "1000001 Beitrag 2026", "Jürgen Müller")
      << credit("48,00", "Mitgliedsbeitrag", "Schmidt, Anna")
      << credit("36,00", "Beitrag erste Hälfte", "R. Weiß")
      << credit("20,00", "Spende Sommerfest", "Karl Unbekannt") << ":62F:C260302EUR164,00\r\n-\r\n";

  w.app().openFunction(app::cmd::kBookStatement);
  deliver();
  D* d = dialogNamed<D>("MT940_BUCHEN");
  ASSERT_NE(d, nullptr);
  gui::DialogWindow* window = view->windowOf(d->hwnd());
  ASSERT_NE(window, nullptr);
  window->resize(1280, 720);
  window->show();
  settle();

  QWidget* name = focusOn(window, D::kFile);
  ASSERT_NE(name, nullptr);
  QTest::keyClick(name, Qt::Key_Home);
  QTest::keyClick(name, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(name, Qt::Key_Delete);
  QTest::keyClicks(name, QString::fromStdString(file.string()));
  settle();
  EXPECT_EQ(d->getText(D::kFile), file.string());

  w.ui.expectMessage("4 MT940-Datensätze importiert.");
  press(window, D::kImport);
  EXPECT_EQ(d->lastImport().matched, 2);
  shoot(window, "statement-booking");

  press(window, D::kSelectAll);
  EXPECT_EQ(d->getText(D::kMarked), "markierte Buchungssätze: 4");
  w.ui.expectMessage("2 Datensätze gebucht.");
  press(window, D::kBook);
  EXPECT_EQ(d->lastBooking().booked, 2);
  EXPECT_EQ(row("MITGLIED", "1000001")["OBTRG"], "0.00");
  EXPECT_EQ(row("MITGLIED", "1000002")["OBTRG"], "0.00");
  EXPECT_EQ(row("MITGLIED", "1000003")["OBTRG"], "72.00");  // a part payment stays for the clerk
  shoot(window, "statement-booking-booked");
}

}  // namespace
}  // namespace zev::test
