// A clerk working in a record dialog: showing, changing, saving, new records,
// copies, deleting, locks held elsewhere, and the enabling of the controls.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/FrameworkTexts.h"
#include "framework/MemoryTable.h"
#include "framework/QD_EDITDLG.h"
#include "framework/QD_MASKED.h"

namespace zev::fw {
namespace {

using test::TestApp;

// Dues classes kept in memory: a small record dialog with the usual kinds of
// bound controls.
class BEITRAG_DLG : public QD_EDITDLG {
 public:
  enum { kName = 1101, kBetrag, kGueltig, kAktiv, kKlasse, kRate, kSuche, kSumme, kPageText = 2000, kText = 2001 };
  BEITRAG_DLG(QD_APP& app, MemoryTable& table) : QD_EDITDLG(app, "BEITRAG") {
    SetRecordSource(&table);
    SetCaptionText("Beitragsklassen");
  }
  void Declare(DialogLayout& d) override {
    d.row().edit(kSuche, "Suche", 20);
    auto& page = d.page(1000, "Klasse");
    page.row().edit(kName, "Bezeichnung", 25).masked(kKlasse, "Klasse", "!X");
    page.row().edit(kBetrag, "Jahresbeitrag", 12).number(kRate, "Rate", "@E 99999.99");
    page.row().date(kGueltig, "Gültig ab").check(kAktiv, "aktiv");
    page.row().text(kSumme, "Summe", 12);
    d.page(kPageText, "Text").row().memo(kText, "Text", 40, 4);
  }
  void OnInitDialog() override {
    Bind(kName, "NAME");
    Bind(kKlasse, "KLASSE");
    Bind(kBetrag, "BETRAG");
    Bind(kRate, "RATE");
    Bind(kGueltig, "GUELTIG");
    Bind(kAktiv, "AKTIV");
    Bind(kText, "TEXT");
    AddControl(kSuche, kEditWhileViewing);
    AddControl(kSumme, nullptr, [this](int64_t r) { return Fields()->readField(r, "BETRAG"); }, nullptr,
               kNeverEditable);
    QD_EDITDLG::OnInitDialog();
  }
};

class EditDialog : public ::testing::Test {
 protected:
  EditDialog() {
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
    dlg = t.app.Open<BEITRAG_DLG>(table);
  }
  void command(int code, int64_t param = 0) {
    t.app.PostMessage(dlg->hwnd(), WM_DLGACTION, code, param);
    t.app.LocalExec(0, true);
  }
  Value stored(int64_t record, const char* field) { return table.readField(record, field); }

  TestApp t;
  MemoryTable table{"BEITRAG"};
  BEITRAG_DLG* dlg = nullptr;
};

TEST_F(EditDialog, ShowsTheRecordInTheControlsFormats) {
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->nDlgType(), 1);
  EXPECT_EQ(dlg->nRecord, 1);
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kName), "Vollzahler");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kBetrag), "1.234,50");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kRate), "10,29");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kGueltig), "01.01.2024");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kKlasse), "A1");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kSumme), "1.234,50");
  EXPECT_TRUE(dlg->IsChecked(BEITRAG_DLG::kAktiv));
  EXPECT_EQ(dlg->Caption(), "Beitragsklassen");
  EXPECT_FALSE(dlg->lChanged());
}

TEST_F(EditDialog, SavingWithoutAnEditChangesNothing) {
  command(USR_EDIT);
  EXPECT_EQ(dlg->cModus(), 'E');
  EXPECT_EQ(dlg->Caption(), "Beitragsklassen : Ändern");
  t.ui.answer(Answer::Yes, "Änderungen speichern?");
  command(USR_SAVE);
  EXPECT_EQ(dlg->cModus(), 'A');
  EXPECT_TRUE(dlg->lSave);
  EXPECT_TRUE(dlg->aFieldWasChanged().empty());
  EXPECT_EQ(stored(1, "BETRAG"), Value(Decimal(123450, 2)));
  EXPECT_EQ(table.lockedRecord(), 0);
}

TEST_F(EditDialog, ChangedControlsAreWrittenAndListed) {
  command(USR_EDIT);
  dlg->UserSetText(BEITRAG_DLG::kName, "Vollzahler neu");
  dlg->UserSetText(BEITRAG_DLG::kBetrag, "1.300");
  dlg->UserSetCheck(BEITRAG_DLG::kAktiv, false);
  dlg->SetFocus(BEITRAG_DLG::kGueltig);
  dlg->UserKey(BEITRAG_DLG::kGueltig, KeyStroke::of(Key::SelectAll));
  for (char c : std::string("1.7.25")) dlg->UserKey(BEITRAG_DLG::kGueltig, KeyStroke::character(c));
  EXPECT_TRUE(dlg->lChanged());
  // Saving from the tool bar while the date field still has the focus: its
  // entry is completed before it is saved.
  t.ui.answer(Answer::Yes);
  command(USR_SAVE);
  EXPECT_EQ(dlg->aFieldWasChanged(),
            (std::vector<FieldChange>{
                {"NAME", Value("Vollzahler"), Value("Vollzahler neu")},
                {"BETRAG", Value(Decimal(123450, 2)), Value(Decimal(130000, 2))},
                {"GUELTIG", Value(Date::fromYmd(2024, 1, 1)), Value(Date::fromYmd(2025, 7, 1))},
                {"AKTIV", Value(true), Value(false)},
            }));
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kBetrag), "1.300,00");
  EXPECT_FALSE(dlg->lChanged());
  EXPECT_EQ(table.commits(), 1);
}

TEST_F(EditDialog, AValueTheFieldCannotTakeIsReportedAndNothingIsWritten) {
  command(USR_EDIT);
  dlg->UserSetText(BEITRAG_DLG::kName, "Geändert");
  dlg->UserSetText(BEITRAG_DLG::kBetrag, "12.50");  // a point typed as decimal separator
  t.ui.answer(Answer::Yes, "Änderungen speichern?");
  t.ui.expectMessage("\"12.50\" ist keine gültige Zahl");
  command(USR_SAVE);
  EXPECT_EQ(dlg->cModus(), 'E');
  EXPECT_EQ(dlg->FocusedId(), BEITRAG_DLG::kBetrag);
  EXPECT_EQ(stored(1, "NAME"), Value("Vollzahler"));

  // In a new record nothing is appended either.
  command(USR_CANCEL);
  command(USR_NEW);
  dlg->UserSetText(BEITRAG_DLG::kBetrag, "zwölf");
  t.ui.answer(Answer::Yes);
  t.ui.expectMessage("keine gültige Zahl");
  command(USR_SAVE);
  EXPECT_EQ(dlg->cModus(), 'N');
  EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(EditDialog, NewRecordThenCancelAppendsNothing) {
  command(USR_NEW);
  EXPECT_EQ(dlg->cModus(), 'N');
  EXPECT_EQ(dlg->Caption(), "Beitragsklassen : Neu");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kName), "");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kBetrag), "0,00");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kGueltig), "  .  .    ");
  dlg->UserSetText(BEITRAG_DLG::kName, "Familie");
  command(USR_CANCEL);
  EXPECT_FALSE(dlg->lSave);
  EXPECT_EQ(dlg->cModus(), 'A');
  EXPECT_EQ(table.recordCount(), 2);
  EXPECT_EQ(dlg->nRecord, 1);
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kName), "Vollzahler");
}

TEST_F(EditDialog, NewRecordSavedWithoutQuestionWhenThePolicySaysSo) {
  t.app.PostMessage(dlg->hwnd(), WM_SETASKFORACTION, kAskBeforeDelete);
  command(USR_NEW);
  dlg->UserSetText(BEITRAG_DLG::kName, "Familie");
  dlg->UserSetText(BEITRAG_DLG::kBetrag, "90");
  command(USR_SAVE);
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_EQ(dlg->nRecord, 3);
  EXPECT_EQ(stored(3, "NAME"), Value("Familie"));
  EXPECT_EQ(stored(3, "BETRAG"), Value(Decimal(9000, 2)));
  // Deleting still asks.
  t.ui.answer(Answer::No, "Datensatz löschen?");
  command(USR_DEL);
  EXPECT_FALSE(table.isDeleted(3));
  EXPECT_EQ(dlg->cModus(), 'A');
}

TEST_F(EditDialog, CopySavedIsASecondRecordWithTheSameValues) {
  command(USR_COPY);
  EXPECT_EQ(dlg->Caption(), "Beitragsklassen: Kopie");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kName), "Vollzahler");
  t.ui.answer(Answer::Yes);
  command(USR_SAVE);
  ASSERT_EQ(table.recordCount(), 3);
  for (const char* f : {"NAME", "KLASSE", "BETRAG", "RATE", "GUELTIG", "AKTIV"})
    EXPECT_EQ(stored(3, f), stored(1, f)) << f;
}

TEST_F(EditDialog, DeleteAsksAndShowsTheNextRecord) {
  t.ui.answer(Answer::Yes, "Datensatz löschen?");
  command(USR_DEL);
  EXPECT_TRUE(table.isDeleted(1));
  EXPECT_EQ(dlg->nRecord, 2);
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kName), "Ermäßigt");
  EXPECT_EQ(t.ui.events()[0].title, "Löschen");
}

TEST_F(EditDialog, RecordLockedElsewhereIsReportedAndTheDialogKeepsViewing) {
  table.lockElsewhere(1, true);
  t.ui.expectMessage(T2(206));
  command(USR_EDIT);
  EXPECT_EQ(dlg->cModus(), 'A');
  EXPECT_EQ(t.ui.events()[0].title, "BEITRAG");
  EXPECT_TRUE(dlg->Ctl(BEITRAG_DLG::kName).readOnly);
}

TEST_F(EditDialog, CommandThatDoesNotApplyBeepsAndHints) {
  command(USR_EDIT);
  command(USR_NEW);
  EXPECT_EQ(t.ui.beeps(), 1);
  EXPECT_EQ(t.app.oStatusBar().GetText(1), T2(101));
  EXPECT_EQ(dlg->cModus(), 'E');
}

TEST_F(EditDialog, EnablingFollowsTheModeAndTheFlags) {
  auto& name = dlg->Ctl(BEITRAG_DLG::kName);
  auto& search = dlg->Ctl(BEITRAG_DLG::kSuche);
  auto& sum = dlg->Ctl(BEITRAG_DLG::kSumme);
  auto& active = dlg->Ctl(BEITRAG_DLG::kAktiv);
  EXPECT_TRUE(name.readOnly);
  EXPECT_FALSE(name.tabStop);
  EXPECT_FALSE(search.readOnly);
  EXPECT_FALSE(active.enabled);
  EXPECT_EQ(dlg->FocusedId(), BEITRAG_DLG::kSuche);  // the only control to type into while viewing
  // Typing into a read-only field changes nothing.
  dlg->UserSetText(BEITRAG_DLG::kName, "x");
  EXPECT_EQ(dlg->GetText(BEITRAG_DLG::kName), "Vollzahler");

  command(USR_EDIT);
  EXPECT_FALSE(name.readOnly);
  EXPECT_TRUE(search.readOnly);
  EXPECT_TRUE(active.enabled);
  EXPECT_FALSE(sum.enabled);
  EXPECT_EQ(dlg->FocusedId(), BEITRAG_DLG::kName);
  EXPECT_FALSE(dlg->Masked(BEITRAG_DLG::kKlasse)->lReadOnly);

  dlg->Set_NewEditFlag({BEITRAG_DLG::kName}, kNeverEditable);
  EXPECT_TRUE(name.readOnly);
  // Tabs: the page cannot be changed during an edit.
  EXPECT_FALSE(dlg->Ctl(BEITRAG_DLG::kPageText).enabled);
  dlg->UserPage(BEITRAG_DLG::kPageText);
  EXPECT_EQ(dlg->ActivePage(), 1000);
  t.ui.answer(Answer::No);
  command(USR_SAVE);
  EXPECT_TRUE(dlg->Ctl(BEITRAG_DLG::kPageText).enabled);
  dlg->UserPage(BEITRAG_DLG::kPageText);
  EXPECT_EQ(dlg->ActivePage(), BEITRAG_DLG::kPageText);
}

TEST_F(EditDialog, SearchRunsWhenTheClerkStopsTyping) {
  std::vector<std::string> searched;
  dlg->SeekControl(BEITRAG_DLG::kSuche, [&](const std::string& text, int, int) { searched.push_back(text); });
  dlg->UserSetText(BEITRAG_DLG::kSuche, "V");
  t.platform.advanceMillis(130);
  t.app.LocalExec(0, true);
  dlg->UserSetText(BEITRAG_DLG::kSuche, "Vo");
  for (int i = 0; i < 4; ++i) {
    t.platform.advanceMillis(65);
    t.app.LocalExec(0, true);
  }
  EXPECT_TRUE(searched.empty());  // 260 ms: still typing
  for (int i = 0; i < 2; ++i) {
    t.platform.advanceMillis(65);
    t.app.LocalExec(0, true);
  }
  EXPECT_EQ(searched, std::vector<std::string>{"Vo"});
  t.app.SendMessage(dlg->hwnd(), WM_SEEKNOW, BEITRAG_DLG::kSuche);
  EXPECT_EQ(searched.size(), 2u);
}

TEST_F(EditDialog, CloseButtonInAnEditModeGoesThroughSaving) {
  command(USR_EDIT);
  dlg->UserSetText(BEITRAG_DLG::kName, "Vollzahler 2026");
  t.ui.answer(Answer::Yes, "Änderungen speichern?");
  HWND h = dlg->hwnd();
  dlg->UserClose();
  t.app.LocalExec(0, true);
  EXPECT_FALSE(t.app.ISOBJWINDOW(h));
  EXPECT_EQ(stored(1, "NAME"), Value("Vollzahler 2026"));
  EXPECT_EQ(table.lockedRecord(), 0);
}

}  // namespace
}  // namespace zev::fw
