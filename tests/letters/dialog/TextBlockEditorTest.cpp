// The text-block editor "Textbaustein" opened from the letters dialog's
// text-block picker: a new block refused for a number that exists and for
// the old sum words, then saved; a block another workstation is changing
// is not opened for a change.
#include <gtest/gtest.h>

#include "LetterSession.h"
#include "framework/MemoField.h"
#include "framework/TableViewDialog.h"
#include "letters/dialog/TextBlockDialog.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

using letters::LetterDialog;
using letters::TextBlockDialog;

template <class D>
D* openDialog(LetterSession& l) {
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (auto* d = dynamic_cast<D*>(l.s.w.app().dialog(e.hwnd))) return d;
  return nullptr;
}

void command(LetterSession& l, fw::Dialog* d, int code, int64_t param = 0) {
  l.s.w.app().postMessage(d->hwnd(), fw::WM_DLGACTION, code, param);
  l.s.w.app().processPosted();
}

TEST(TextBlockEditor, ANewBlockIsCheckedThenSavedAndALockedBlockStaysClosed) {
  LetterSession l;
  auto& d = l.open();
  l.click(d, LetterDialog::kTextPicker);
  auto* view = openDialog<fw::TableViewDialog>(l);
  ASSERT_NE(view, nullptr) << "the text-block view";

  command(l, view, fw::USR_NEW);
  auto* editor = openDialog<TextBlockDialog>(l);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->mode(), fw::kModeNew);
  auto type = [&](int id, const std::string& text) {
    editor->userFocus(id);
    editor->userSetText(id, text);
    l.s.w.app().processPosted();
  };
  type(TextBlockDialog::kNummer, "AU1");
  type(TextBlockDialog::kTitel, "Zahlungserinnerung");
  type(TextBlockDialog::kText, "#Anrede\r\nOffen sind #Betrag€.");
  l.ui().expectMessage("Textbaustein AU1 bereits vorhanden !");
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  ASSERT_EQ(openDialog<TextBlockDialog>(l), editor) << "refused: the editor stays";
  EXPECT_EQ(editor->mode(), fw::kModeNew);

  type(TextBlockDialog::kNummer, "ZE1");
  type(TextBlockDialog::kText, "#Anrede\r\nOffen sind SUMOBG.");
  l.ui().expectMessage("Fürs Schlüsselwort >SUMOBG< bitte hier >#Betrag< verwenden !");
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  ASSERT_EQ(openDialog<TextBlockDialog>(l), editor);

  type(TextBlockDialog::kText, "#Anrede\r\nOffen sind #Betrag€.");
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  EXPECT_EQ(openDialog<TextBlockDialog>(l), nullptr) << "saved and closed";
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TITEL", "TXTNR", "ZE1"), "Zahlungserinnerung");
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TEXT", "TXTNR", "ZE1"), "#Anrede\r\nOffen sind #Betrag€.");

  // Another workstation is changing AU1: it is not opened for a change.
  uint32_t au1 = 0;
  xbase::Environment other;
  auto a = other.open(l.table("TEXTSTND"));
  ASSERT_TRUE(a.isOk());
  for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip())
    if (trim((*a)->getText("TXTNR").valueOr("")) == "AU1") au1 = (*a)->recNo();
  ASSERT_GT(au1, 0u);
  ASSERT_TRUE((*a)->lockRecord(au1).isOk());
  command(l, view, fw::USR_GOTO, fw::EditDialog::gotoParam(au1));
  l.ui().expectMessage("gesperrt");
  command(l, view, fw::USR_EDIT);
  auto* locked = openDialog<TextBlockDialog>(l);
  if (locked) EXPECT_NE(locked->mode(), fw::kModeEdit);
  (void)(*a)->unlockRecord(au1);
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TITEL", "TXTNR", "AU1"), "Austritt");
}

// The tab stops of the editor belong to the block: AU1 opens with the
// stops kept in TABTEXT, the clerk sets others (a doubled and a zero stop
// fall away, at most ten are kept) and "OK" keeps them with the block; a
// block saved without touching them keeps its stops, "Abbrechen" leaves
// them as they were.
TEST(TextBlockEditor, TheTabStopsOfTheTextAreKeptWithTheBlock) {
  LetterSession l;
  setField(l.table("TEXTSTND"), "TABTEXT", "40,120", "TXTNR", "AU1");
  auto& d = l.open();
  l.click(d, LetterDialog::kTextPicker);
  auto* view = openDialog<fw::TableViewDialog>(l);
  ASSERT_NE(view, nullptr);
  auto editAu1 = [&]() -> TextBlockDialog* {
    command(l, view, fw::USR_EDIT);
    auto* editor = openDialog<TextBlockDialog>(l);
    if (editor) EXPECT_EQ(editor->mode(), fw::kModeEdit);
    return editor;
  };
  auto memoOf = [](TextBlockDialog* e) { return e->findControl(TextBlockDialog::kText)->memo.get(); };

  auto* editor = editAu1();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(memoOf(editor), nullptr);
  EXPECT_EQ(memoOf(editor)->tabs(), (std::vector<int>{40, 120}));
  EXPECT_TRUE(memoOf(editor)->showsTabs());
  memoOf(editor)->userSetTabs({200, 40, 0, 40, 96});
  EXPECT_EQ(memoOf(editor)->tabs(), (std::vector<int>{40, 96, 200}));
  EXPECT_TRUE(editor->isChanged()) << "a stop set is a change of the block";
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  EXPECT_EQ(openDialog<TextBlockDialog>(l), nullptr) << "saved and closed";
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TABTEXT", "TXTNR", "AU1"), "40,96,200");

  // Only the title changed: the stops stay.
  editor = editAu1();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(memoOf(editor)->tabs(), (std::vector<int>{40, 96, 200}));
  editor->userFocus(TextBlockDialog::kTitel);
  editor->userSetText(TextBlockDialog::kTitel, "Austritt 2027");
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TABTEXT", "TXTNR", "AU1"), "40,96,200");

  // Eleven stops: ten are kept. "Abbrechen" keeps the stored ones.
  editor = editAu1();
  ASSERT_NE(editor, nullptr);
  memoOf(editor)->userSetTabs({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110});
  EXPECT_EQ(memoOf(editor)->tabs().size(), 10u);
  editor->userClick(fw::IDCANCEL);
  l.s.w.app().processPosted();
  EXPECT_EQ(fieldOf(l.table("TEXTSTND"), "TABTEXT", "TXTNR", "AU1"), "40,96,200");
}

}  // namespace
}  // namespace zev::test
