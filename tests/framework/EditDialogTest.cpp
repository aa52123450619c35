// A clerk working in a record dialog: showing, changing, saving, new records,
// copies, deleting, locks held elsewhere, and the enabling of the controls.
#include <gtest/gtest.h>

#include "framework/EditDialog.h"
#include "framework/FrameworkTexts.h"
#include "framework/MaskedField.h"
#include "framework/MemoryTable.h"
#include "FrameworkTestSupport.h"

namespace zev::fw {
namespace {

using test::TestApp;

// Dues classes kept in memory: a small record dialog with the usual kinds of
// bound controls.
class DuesDialog : public EditDialog {
 public:
  enum { kName = 1101, kBetrag, kGueltig, kAktiv, kKlasse, kRate, kSuche, kSumme, kPageText = 2000, kText = 2001 };
  DuesDialog(Application& app, MemoryTable& table) : EditDialog(app, "BEITRAG") {
    setRecordSource(&table);
    setCaptionText("Beitragsklassen");
  }
  void declare(DialogLayout& d) override {
    d.row().edit(kSuche, "Suche", 20);
    auto& page = d.page(1000, "Klasse");
    page.row().edit(kName, "Bezeichnung", 25).masked(kKlasse, "Klasse", "!X");
    page.row().edit(kBetrag, "Jahresbeitrag", 12).number(kRate, "Rate", "@E 99999.99");
    page.row().date(kGueltig, "Gültig ab").check(kAktiv, "aktiv");
    page.row().text(kSumme, "Summe", 12);
    d.page(kPageText, "Text").row().memo(kText, "Text", 40, 4);
  }
  void onInitDialog() override {
    bind(kName, "NAME");
    bind(kKlasse, "KLASSE");
    bind(kBetrag, "BETRAG");
    bind(kRate, "RATE");
    bind(kGueltig, "GUELTIG");
    bind(kAktiv, "AKTIV");
    bind(kText, "TEXT");
    addControl(kSuche, kEditWhileViewing);
    addControl(kSumme, nullptr, [this](int64_t r) { return fields()->readField(r, "BETRAG"); }, nullptr,
               kNeverEditable);
    EditDialog::onInitDialog();
  }
};

class EditDialogSession : public ::testing::Test {
 protected:
  EditDialogSession() {
    table.field("NAME", FieldSpec::text(25))
        .field("KLASSE", FieldSpec::text(2))
        .field("BETRAG", FieldSpec::number(10, 2))
        .field("RATE", FieldSpec::number(8, 2))
        .field("GUELTIG", FieldSpec::date())
        .field("AKTIV", FieldSpec::logical())
        .field("TEXT", FieldSpec::memo());
    table.add({{"NAME", Value("Vollzahler")}, {"KLASSE", Value("A1")}, {"BETRAG", Value(Decimal(123450, 2))},
               {"RATE", Value(Decimal(1029, 2))}, {"GUELTIG", Value(Date::fromYmd(2024, 1, 1))},
               {"AKTIV", Value(true)}});
    table.add({{"NAME", Value("Ermäßigt")}, {"KLASSE", Value("B ")}, {"BETRAG", Value(Decimal(6000, 2))}});
    dlg = t.app.open<DuesDialog>(table);
  }
  void command(int code, int64_t param = 0) {
    t.app.postMessage(dlg->hwnd(), WM_DLGACTION, code, param);
    t.app.localExec(0, true);
  }
  Value stored(int64_t record, const char* field) { return table.readField(record, field); }

  TestApp t;
  MemoryTable table{"BEITRAG"};
  DuesDialog* dlg = nullptr;
};

TEST_F(EditDialogSession, ShowsTheRecordInTheControlsFormats) {
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->dialogType(), 1);
  EXPECT_EQ(dlg->nRecord, 1);
  EXPECT_EQ(dlg->getText(DuesDialog::kName), "Vollzahler");
  EXPECT_EQ(dlg->getText(DuesDialog::kBetrag), "1.234,50");
  EXPECT_EQ(dlg->getText(DuesDialog::kRate), "10,29");
  EXPECT_EQ(dlg->getText(DuesDialog::kGueltig), "01.01.2024");
  EXPECT_EQ(dlg->getText(DuesDialog::kKlasse), "A1");
  EXPECT_EQ(dlg->getText(DuesDialog::kSumme), "1.234,50");
  EXPECT_TRUE(dlg->isChecked(DuesDialog::kAktiv));
  EXPECT_EQ(dlg->caption(), "Beitragsklassen");
  EXPECT_FALSE(dlg->isChanged());
}

TEST_F(EditDialogSession, SavingWithoutAnEditChangesNothing) {
  command(USR_EDIT);
  EXPECT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(dlg->caption(), "Beitragsklassen : Ändern");
  t.ui.answer(Answer::Yes, "Änderungen speichern?");
  command(USR_SAVE);
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_TRUE(dlg->lSave);
  EXPECT_TRUE(dlg->changedFields().empty());
  EXPECT_EQ(stored(1, "BETRAG"), Value(Decimal(123450, 2)));
  EXPECT_EQ(table.lockedRecord(), 0);
}

TEST_F(EditDialogSession, ChangedControlsAreWrittenAndListed) {
  command(USR_EDIT);
  dlg->userSetText(DuesDialog::kName, "Vollzahler neu");
  dlg->userSetText(DuesDialog::kBetrag, "1.300");
  dlg->userSetCheck(DuesDialog::kAktiv, false);
  dlg->setFocus(DuesDialog::kGueltig);
  dlg->userKey(DuesDialog::kGueltig, KeyStroke::of(Key::SelectAll));
  for (char c : std::string("1.7.25")) dlg->userKey(DuesDialog::kGueltig, KeyStroke::character(c));
  EXPECT_TRUE(dlg->isChanged());
  // Saving from the tool bar while the date field still has the focus: its
  // entry is completed before it is saved.
  t.ui.answer(Answer::Yes);
  command(USR_SAVE);
  EXPECT_EQ(dlg->changedFields(),
            (std::vector<FieldChange>{
                {"NAME", Value("Vollzahler"), Value("Vollzahler neu")},
                {"BETRAG", Value(Decimal(123450, 2)), Value(Decimal(130000, 2))},
                {"GUELTIG", Value(Date::fromYmd(2024, 1, 1)), Value(Date::fromYmd(2025, 7, 1))},
                {"AKTIV", Value(true), Value(false)},
            }));
  EXPECT_EQ(dlg->getText(DuesDialog::kBetrag), "1.300,00");
  EXPECT_FALSE(dlg->isChanged());
  EXPECT_EQ(table.commits(), 1);
}

TEST_F(EditDialogSession, AValueTheFieldCannotTakeIsReportedAndNothingIsWritten) {
  command(USR_EDIT);
  dlg->userSetText(DuesDialog::kName, "Geändert");
  dlg->userSetText(DuesDialog::kBetrag, "12.50");  // a point typed as decimal separator
  t.ui.answer(Answer::Yes, "Änderungen speichern?");
  t.ui.expectMessage("\"12.50\" ist keine gültige Zahl");
  command(USR_SAVE);
  EXPECT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(dlg->focusedId(), DuesDialog::kBetrag);
  EXPECT_EQ(stored(1, "NAME"), Value("Vollzahler"));

  // In a new record nothing is appended either.
  command(USR_CANCEL);
  command(USR_NEW);
  dlg->userSetText(DuesDialog::kBetrag, "zwölf");
  t.ui.answer(Answer::Yes);
  t.ui.expectMessage("keine gültige Zahl");
  command(USR_SAVE);
  EXPECT_EQ(dlg->mode(), 'N');
  EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(EditDialogSession, NewRecordThenCancelAppendsNothing) {
  command(USR_NEW);
  EXPECT_EQ(dlg->mode(), 'N');
  EXPECT_EQ(dlg->caption(), "Beitragsklassen : Neu");
  EXPECT_EQ(dlg->getText(DuesDialog::kName), "");
  EXPECT_EQ(dlg->getText(DuesDialog::kBetrag), "0,00");
  EXPECT_EQ(dlg->getText(DuesDialog::kGueltig), "  .  .    ");
  dlg->userSetText(DuesDialog::kName, "Familie");
  command(USR_CANCEL);
  EXPECT_FALSE(dlg->lSave);
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(table.recordCount(), 2);
  EXPECT_EQ(dlg->nRecord, 1);
  EXPECT_EQ(dlg->getText(DuesDialog::kName), "Vollzahler");
}

TEST_F(EditDialogSession, NewRecordSavedWithoutQuestionWhenThePolicySaysSo) {
  t.app.postMessage(dlg->hwnd(), WM_SETASKFORACTION, kAskBeforeDelete);
  command(USR_NEW);
  dlg->userSetText(DuesDialog::kName, "Familie");
  dlg->userSetText(DuesDialog::kBetrag, "90");
  command(USR_SAVE);
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_EQ(dlg->nRecord, 3);
  EXPECT_EQ(stored(3, "NAME"), Value("Familie"));
  EXPECT_EQ(stored(3, "BETRAG"), Value(Decimal(9000, 2)));
  // Deleting still asks.
  t.ui.answer(Answer::No, "Datensatz löschen?");
  command(USR_DEL);
  EXPECT_FALSE(table.isDeleted(3));
  EXPECT_EQ(dlg->mode(), 'A');
}

TEST_F(EditDialogSession, CopySavedIsASecondRecordWithTheSameValues) {
  command(USR_COPY);
  EXPECT_EQ(dlg->caption(), "Beitragsklassen: Kopie");
  EXPECT_EQ(dlg->getText(DuesDialog::kName), "Vollzahler");
  t.ui.answer(Answer::Yes);
  command(USR_SAVE);
  ASSERT_EQ(table.recordCount(), 3);
  for (const char* f : {"NAME", "KLASSE", "BETRAG", "RATE", "GUELTIG", "AKTIV"})
    EXPECT_EQ(stored(3, f), stored(1, f)) << f;
}

TEST_F(EditDialogSession, DeleteAsksAndShowsTheNextRecord) {
  t.ui.answer(Answer::Yes, "Datensatz löschen?");
  command(USR_DEL);
  EXPECT_TRUE(table.isDeleted(1));
  EXPECT_EQ(dlg->nRecord, 2);
  EXPECT_EQ(dlg->getText(DuesDialog::kName), "Ermäßigt");
  EXPECT_EQ(t.ui.events()[0].title, "Löschen");
}

TEST_F(EditDialogSession, RecordLockedElsewhereIsReportedAndTheDialogKeepsViewing) {
  table.lockElsewhere(1, true);
  t.ui.expectMessage(frameworkText(206));
  command(USR_EDIT);
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(t.ui.events()[0].title, "BEITRAG");
  EXPECT_TRUE(dlg->control(DuesDialog::kName).readOnly);
}

TEST_F(EditDialogSession, CommandThatDoesNotApplyBeepsAndHints) {
  command(USR_EDIT);
  command(USR_NEW);
  EXPECT_EQ(t.ui.beeps(), 1);
  EXPECT_EQ(t.app.statusBar().getText(1), frameworkText(101));
  EXPECT_EQ(dlg->mode(), 'E');
}

TEST_F(EditDialogSession, EnablingFollowsTheModeAndTheFlags) {
  auto& name = dlg->control(DuesDialog::kName);
  auto& search = dlg->control(DuesDialog::kSuche);
  auto& sum = dlg->control(DuesDialog::kSumme);
  auto& active = dlg->control(DuesDialog::kAktiv);
  EXPECT_TRUE(name.readOnly);
  EXPECT_FALSE(name.tabStop);
  EXPECT_FALSE(search.readOnly);
  EXPECT_FALSE(active.enabled);
  EXPECT_EQ(dlg->focusedId(), DuesDialog::kSuche);  // the only control to type into while viewing
  // Typing into a read-only field changes nothing.
  dlg->userSetText(DuesDialog::kName, "x");
  EXPECT_EQ(dlg->getText(DuesDialog::kName), "Vollzahler");

  command(USR_EDIT);
  EXPECT_FALSE(name.readOnly);
  EXPECT_TRUE(search.readOnly);
  EXPECT_TRUE(active.enabled);
  EXPECT_FALSE(sum.enabled);
  EXPECT_EQ(dlg->focusedId(), DuesDialog::kName);
  EXPECT_FALSE(dlg->masked(DuesDialog::kKlasse)->lReadOnly);

  dlg->setEditFlag({DuesDialog::kName}, kNeverEditable);
  EXPECT_TRUE(name.readOnly);
  // Tabs: the page cannot be changed during an edit.
  EXPECT_FALSE(dlg->control(DuesDialog::kPageText).enabled);
  dlg->userPage(DuesDialog::kPageText);
  EXPECT_EQ(dlg->activePage(), 1000);
  t.ui.answer(Answer::No);
  command(USR_SAVE);
  EXPECT_TRUE(dlg->control(DuesDialog::kPageText).enabled);
  dlg->userPage(DuesDialog::kPageText);
  EXPECT_EQ(dlg->activePage(), DuesDialog::kPageText);
}

TEST_F(EditDialogSession, SearchRunsWhenTheClerkStopsTyping) {
  std::vector<std::string> searched;
  dlg->seekControl(DuesDialog::kSuche, [&](const std::string& text, int, int) { searched.push_back(text); });
  dlg->userSetText(DuesDialog::kSuche, "V");
  t.platform.advanceMillis(130);
  t.app.localExec(0, true);
  dlg->userSetText(DuesDialog::kSuche, "Vo");
  for (int i = 0; i < 4; ++i) {
    t.platform.advanceMillis(65);
    t.app.localExec(0, true);
  }
  EXPECT_TRUE(searched.empty());  // 260 ms: still typing
  for (int i = 0; i < 2; ++i) {
    t.platform.advanceMillis(65);
    t.app.localExec(0, true);
  }
  EXPECT_EQ(searched, std::vector<std::string>{"Vo"});
  t.app.sendMessage(dlg->hwnd(), WM_SEEKNOW, DuesDialog::kSuche);
  EXPECT_EQ(searched.size(), 2u);
}

TEST_F(EditDialogSession, CloseButtonInAnEditModeGoesThroughSaving) {
  command(USR_EDIT);
  dlg->userSetText(DuesDialog::kName, "Vollzahler 2026");
  t.ui.answer(Answer::Yes, "Änderungen speichern?");
  HWND h = dlg->hwnd();
  dlg->userClose();
  t.app.localExec(0, true);
  EXPECT_FALSE(t.app.hasWindow(h));
  EXPECT_EQ(stored(1, "NAME"), Value("Vollzahler 2026"));
  EXPECT_EQ(table.lockedRecord(), 0);
}

}  // namespace
}  // namespace zev::fw
