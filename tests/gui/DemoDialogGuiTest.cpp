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

#include "GuiTestSupport.h"
#include "framework/MemorySettingStore.h"
#include "gui/DialogWindow.h"
#include "gui/MaskedLineEdit.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "support/DemoPersonDialog.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/TestPlatform.h"

namespace zev::gui {
namespace {

using test::Person;
using test::PERSON_DEMO;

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
    dlg = app.Open<PERSON_DEMO>(person);
    window = view.windowOf(dlg->hwnd());
  }
  template <class W>
  W* widget(int id) {
    return dynamic_cast<W*>(window->widgetFor(id));
  }
  void deliver() { test::processUntil([this] { return app.PendingMessages() == 0; }); }

  Person person;
  PERSON_DEMO* dlg = nullptr;
  DialogWindow* window = nullptr;
};

TEST_F(DemoForm, ShowsTheRecordInItsWidgets) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Mitglied (Beispiel)"));
  EXPECT_EQ(widget<QLineEdit>(PERSON_DEMO::kVorname)->text(), QStringLiteral("Erika"));
  EXPECT_TRUE(widget<QLineEdit>(PERSON_DEMO::kVorname)->isReadOnly());
  EXPECT_EQ(widget<QLineEdit>(PERSON_DEMO::kGebdat)->text(), QStringLiteral("12.08.1964"));
  EXPECT_EQ(widget<QLineEdit>(PERSON_DEMO::kBeitrag)->text(), QStringLiteral("123,45"));
  EXPECT_EQ(widget<QComboBox>(PERSON_DEMO::kAnrede)->currentText(), QStringLiteral("Frau"));
  EXPECT_FALSE(widget<QComboBox>(PERSON_DEMO::kAnrede)->isEnabled());
  EXPECT_EQ(widget<QLabel>(PERSON_DEMO::kStamp)->text(), QStringLiteral("SB: MK"));
  EXPECT_EQ(widget<QPlainTextEdit>(PERSON_DEMO::kNotiz)->toPlainText(),
            QStringLiteral("Rückruf erbeten\nwegen Nebenkostenabrechnung 2025"));
  EXPECT_EQ(window->labelFor(PERSON_DEMO::kVorname)->text(), QStringLiteral("Vorname"));
  EXPECT_EQ(window->tabs()->count(), 2);
}

TEST_F(DemoForm, WhatTheClerkTypesReachesTheModel) {
  widget<QPushButton>(PERSON_DEMO::kEdit)->click();
  deliver();
  ASSERT_EQ(dlg->cModus(), 'E');
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Mitglied (Beispiel) : Ändern"));
  EXPECT_FALSE(window->tabs()->isTabEnabled(1));  // no page change during an edit

  auto* vorname = widget<QLineEdit>(PERSON_DEMO::kVorname);
  EXPECT_FALSE(vorname->isReadOnly());
  vorname->selectAll();
  test::typeText(vorname, QStringLiteral("Anna"));
  EXPECT_EQ(dlg->GetText(PERSON_DEMO::kVorname), "Anna");

  // The masked date field: every key goes through the date rules.
  auto* gebdat = widget<MaskedLineEdit>(PERSON_DEMO::kGebdat);
  gebdat->setFocus();
  dlg->UserFocus(PERSON_DEMO::kGebdat);
  test::typeKey(gebdat, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);  // select all
  test::typeText(gebdat, QStringLiteral("1.2.70"));
  EXPECT_EQ(gebdat->text(), QStringLiteral("1 .2 .70  "));
  EXPECT_EQ(dlg->GetText(PERSON_DEMO::kGebdat), "1 .2 .70  ");

  auto* beitrag = widget<MaskedLineEdit>(PERSON_DEMO::kBeitrag);
  dlg->UserFocus(PERSON_DEMO::kBeitrag);  // leaving the date completes it
  EXPECT_EQ(gebdat->text(), QStringLiteral("01.02.1970"));
  test::typeKey(beitrag, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
  test::typeText(beitrag, QStringLiteral("96,5"));
  EXPECT_EQ(beitrag->text(), QStringLiteral("96,50"));
  EXPECT_EQ(beitrag->cursorPosition(), 4);

  widget<QCheckBox>(PERSON_DEMO::kNewsletter)->click();
  EXPECT_TRUE(dlg->IsChecked(PERSON_DEMO::kNewsletter));
  auto* zahlweise = widget<QComboBox>(PERSON_DEMO::kZahlweise);
  zahlweise->activated(2);
  EXPECT_EQ(dlg->CurSel(PERSON_DEMO::kZahlweise), 2);

  // OK saves (asking first) and closes the window.
  ui.answer(fw::Answer::Yes, "Änderungen speichern?");
  fw::HWND h = dlg->hwnd();
  widget<QPushButton>(fw::IDOK)->click();
  ASSERT_TRUE(test::processUntil([&] { return !app.ISOBJWINDOW(h); }));
  EXPECT_EQ(person.vorname, "Anna");
  EXPECT_EQ(person.gebdat, Date::fromYmd(1970, 2, 1));
  EXPECT_EQ(person.beitrag, Decimal(9650, 2));
  EXPECT_TRUE(person.newsletter);
  EXPECT_EQ(person.zahlweise, "viertelj.");
  EXPECT_EQ(person.notiz, "Rückruf erbeten\r\nwegen Nebenkostenabrechnung 2025");  // untouched memo unchanged
  EXPECT_TRUE(app.aDlgWnd().empty());
}

TEST_F(DemoForm, WhatTheModelChangesShowsInTheWidgets) {
  dlg->SetText(PERSON_DEMO::kOrt, "Berlin");
  dlg->SetCurSel(PERSON_DEMO::kAnrede, 0);
  dlg->SetCheck(PERSON_DEMO::kNewsletter, true);
  dlg->SetLabelColour(PERSON_DEMO::kName, fw::kBlue);  // the caption of the search order's field
  dlg->ShowCtl(PERSON_DEMO::kTitel, false);
  EXPECT_EQ(widget<QLineEdit>(PERSON_DEMO::kOrt)->text(), QStringLiteral("Berlin"));
  EXPECT_EQ(widget<QComboBox>(PERSON_DEMO::kAnrede)->currentText(), QStringLiteral("Herr"));
  EXPECT_TRUE(widget<QCheckBox>(PERSON_DEMO::kNewsletter)->isChecked());
  EXPECT_EQ(window->labelFor(PERSON_DEMO::kName)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(widget<QLineEdit>(PERSON_DEMO::kTitel)->isHidden());
  EXPECT_TRUE(window->labelFor(PERSON_DEMO::kTitel)->isHidden());

  // The record changed behind the dialog: showing it again updates the widgets.
  person.ort = "Hamburg";
  person.beitrag = Decimal(7200, 2);
  dlg->Scatter();
  EXPECT_EQ(widget<QLineEdit>(PERSON_DEMO::kOrt)->text(), QStringLiteral("Hamburg"));
  EXPECT_EQ(widget<QLineEdit>(PERSON_DEMO::kBeitrag)->text(), QStringLiteral("72,00"));
}

TEST_F(DemoForm, TabThatTheModelRefusesSnapsBack) {
  widget<QPushButton>(PERSON_DEMO::kEdit)->click();
  deliver();
  window->tabs()->setCurrentIndex(1);
  EXPECT_EQ(window->tabs()->currentIndex(), 0);
  EXPECT_EQ(dlg->ActivePage(), PERSON_DEMO::kPageData);
}

TEST_F(DemoForm, ScreenshotForTheDocumentation) {
  widget<QPushButton>(PERSON_DEMO::kEdit)->click();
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
