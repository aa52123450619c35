// The member form rendered by the Qt layer: a clerk types into the widgets
// and the dialog model sees it; the model changes and the widgets show it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "framework/MemorySettingStore.h"
#include "gui/DialogWindow.h"
#include "gui/MaskedLineEdit.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "GuiTestSupport.h"
#include "support/DemoPersonDialog.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/TestPlatform.h"

namespace zev::gui {
namespace {

using test::Person;
using test::DemoPersonDialog;

class DemoForm : public ::testing::Test, protected test::GuiApp {
 protected:
  DemoForm() {
    person.anrede = "Frau";
    person.vorname = "Erika";
    person.name = "Mustermann";
    person.gebdat = Date::fromYmd(1964, 8, 12);
    person.strasse = "Heidestraße 17";
    person.plz = "51147";
    person.ort = "Köln";
    person.email = "erika.mustermann@example.org";
    person.eintritt = Date::fromYmd(2019, 4, 1);
    person.beitrag = Decimal(12345, 2);
    person.notiz = "Rückruf erbeten\r\nwegen Nebenkostenabrechnung 2025";
    platform.setToday(Date::fromYmd(2026, 3, 2));
    dlg = app.open<DemoPersonDialog>(person);
    window = view.windowOf(dlg->hwnd());
  }
  template <class W>
  W* widget(int id) {
    return dynamic_cast<W*>(window->widgetFor(id));
  }
  void deliver() { test::processUntil([this] { return app.pendingMessages() == 0; }); }

  Person person;
  DemoPersonDialog* dlg = nullptr;
  DialogWindow* window = nullptr;
};

TEST_F(DemoForm, ShowsTheRecordInItsWidgets) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Mitglied (Beispiel)"));
  EXPECT_EQ(widget<QLineEdit>(DemoPersonDialog::kVorname)->text(), QStringLiteral("Erika"));
  EXPECT_TRUE(widget<QLineEdit>(DemoPersonDialog::kVorname)->isReadOnly());
  EXPECT_EQ(widget<QLineEdit>(DemoPersonDialog::kGebdat)->text(), QStringLiteral("12.08.1964"));
  EXPECT_EQ(widget<QLineEdit>(DemoPersonDialog::kBeitrag)->text(), QStringLiteral("123,45"));
  EXPECT_EQ(widget<QComboBox>(DemoPersonDialog::kAnrede)->currentText(), QStringLiteral("Frau"));
  EXPECT_FALSE(widget<QComboBox>(DemoPersonDialog::kAnrede)->isEnabled());
  EXPECT_EQ(widget<QLabel>(DemoPersonDialog::kStamp)->text(), QStringLiteral("SB: MK"));
  EXPECT_EQ(widget<QPlainTextEdit>(DemoPersonDialog::kNotiz)->toPlainText(),
            QStringLiteral("Rückruf erbeten\nwegen Nebenkostenabrechnung 2025"));
  EXPECT_EQ(window->labelFor(DemoPersonDialog::kVorname)->text(), QStringLiteral("Vorname"));
  EXPECT_EQ(window->tabs()->count(), 2);
}

TEST_F(DemoForm, WhatTheClerkTypesReachesTheModel) {
  widget<QPushButton>(DemoPersonDialog::kEdit)->click();
  deliver();
  ASSERT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Mitglied (Beispiel) : Ändern"));
  EXPECT_FALSE(window->tabs()->isTabEnabled(1));  // no page change during an edit

  auto* vorname = widget<QLineEdit>(DemoPersonDialog::kVorname);
  EXPECT_FALSE(vorname->isReadOnly());
  vorname->selectAll();
  test::typeText(vorname, QStringLiteral("Anna"));
  EXPECT_EQ(dlg->getText(DemoPersonDialog::kVorname), "Anna");

  // The masked date field: every key goes through the date rules.
  auto* gebdat = widget<MaskedLineEdit>(DemoPersonDialog::kGebdat);
  gebdat->setFocus();
  dlg->userFocus(DemoPersonDialog::kGebdat);
  test::typeKey(gebdat, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);  // select all
  test::typeText(gebdat, QStringLiteral("1.2.70"));
  EXPECT_EQ(gebdat->text(), QStringLiteral("1 .2 .70  "));
  EXPECT_EQ(dlg->getText(DemoPersonDialog::kGebdat), "1 .2 .70  ");

  auto* beitrag = widget<MaskedLineEdit>(DemoPersonDialog::kBeitrag);
  dlg->userFocus(DemoPersonDialog::kBeitrag);  // leaving the date completes it
  EXPECT_EQ(gebdat->text(), QStringLiteral("01.02.1970"));
  test::typeKey(beitrag, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
  test::typeText(beitrag, QStringLiteral("96,5"));
  EXPECT_EQ(beitrag->text(), QStringLiteral("96,50"));
  EXPECT_EQ(beitrag->cursorPosition(), 4);

  widget<QCheckBox>(DemoPersonDialog::kNewsletter)->click();
  EXPECT_TRUE(dlg->isChecked(DemoPersonDialog::kNewsletter));
  auto* zahlweise = widget<QComboBox>(DemoPersonDialog::kZahlweise);
  zahlweise->activated(2);
  EXPECT_EQ(dlg->curSel(DemoPersonDialog::kZahlweise), 2);

  // OK saves (asking first) and closes the window.
  ui.answer(fw::Answer::Yes, "Änderungen speichern?");
  fw::HWND h = dlg->hwnd();
  widget<QPushButton>(fw::IDOK)->click();
  ASSERT_TRUE(test::processUntil([&] { return !app.hasWindow(h); }));
  EXPECT_EQ(person.vorname, "Anna");
  EXPECT_EQ(person.gebdat, Date::fromYmd(1970, 2, 1));
  EXPECT_EQ(person.beitrag, Decimal(9650, 2));
  EXPECT_TRUE(person.newsletter);
  EXPECT_EQ(person.zahlweise, "viertelj.");
  EXPECT_EQ(person.notiz, "Rückruf erbeten\r\nwegen Nebenkostenabrechnung 2025");  // untouched memo unchanged
  EXPECT_TRUE(app.dialogRegistry().empty());
}

TEST_F(DemoForm, WhatTheModelChangesShowsInTheWidgets) {
  dlg->setText(DemoPersonDialog::kOrt, "Berlin");
  dlg->setCurSel(DemoPersonDialog::kAnrede, 0);
  dlg->setCheck(DemoPersonDialog::kNewsletter, true);
  dlg->setLabelColour(DemoPersonDialog::kName, fw::kBlue);  // the caption of the search order's field
  dlg->showControl(DemoPersonDialog::kTitel, false);
  EXPECT_EQ(widget<QLineEdit>(DemoPersonDialog::kOrt)->text(), QStringLiteral("Berlin"));
  EXPECT_EQ(widget<QComboBox>(DemoPersonDialog::kAnrede)->currentText(), QStringLiteral("Herr"));
  EXPECT_TRUE(widget<QCheckBox>(DemoPersonDialog::kNewsletter)->isChecked());
  EXPECT_EQ(window->labelFor(DemoPersonDialog::kName)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(widget<QLineEdit>(DemoPersonDialog::kTitel)->isHidden());
  EXPECT_TRUE(window->labelFor(DemoPersonDialog::kTitel)->isHidden());

  // The record changed behind the dialog: showing it again updates the widgets.
  person.ort = "Hamburg";
  person.beitrag = Decimal(7200, 2);
  dlg->scatter();
  EXPECT_EQ(widget<QLineEdit>(DemoPersonDialog::kOrt)->text(), QStringLiteral("Hamburg"));
  EXPECT_EQ(widget<QLineEdit>(DemoPersonDialog::kBeitrag)->text(), QStringLiteral("72,00"));
}

TEST_F(DemoForm, TabThatTheModelRefusesSnapsBack) {
  widget<QPushButton>(DemoPersonDialog::kEdit)->click();
  deliver();
  window->tabs()->setCurrentIndex(1);
  EXPECT_EQ(window->tabs()->currentIndex(), 0);
  EXPECT_EQ(dlg->activePage(), DemoPersonDialog::kPageData);
}

TEST_F(DemoForm, ScreenshotForTheDocumentation) {
  widget<QPushButton>(DemoPersonDialog::kEdit)->click();
  deliver();
  window->adjustSize();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull());
  if (auto file = test::screenshotFile("framework-demo.png"))
    EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
  EXPECT_GT(shot.width(), 300);
  EXPECT_GT(shot.height(), 200);
}

}  // namespace
}  // namespace zev::gui
