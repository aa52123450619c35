// The event id of the history option is picked from the event catalogue
// (HPROFILE) in the letters dialog and in the member lists: the browse
// shows the kinds with their names, a double click takes the id.
#include <gtest/gtest.h>

#include "LetterSession.h"
#include "framework/TableViewDialog.h"

namespace zev::test {
namespace {

// Picks the row of `id` in the open catalogue; the dialog's edit must then hold it.
void pickEvent(LetterSession& l, const std::string& id, const std::string& name) {
  auto* view = dynamic_cast<fw::TableViewDialog*>(l.s.w.app().slotDialog(1));
  ASSERT_NE(view, nullptr) << "the catalogue opens";
  int row = -1;
  const auto& rows = view->grid()->rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].cells.empty() && trim(rows[i].cells[0]) == id) row = static_cast<int>(i);
  ASSERT_GE(row, 0) << id;
  EXPECT_EQ(trim(rows[static_cast<size_t>(row)].cells[1]), name);
  view->grid()->userDoubleClick(row, 0);
  l.s.w.app().processPosted();
}

TEST(EventPicker, TheLettersDialogTakesTheChosenKind) {
  LetterSession l;
  appendRow(l.table("HPROFILE"), {{"ID", "0009"}, {"FUNKTION", "Serienbrief Versammlung"}, {"AKTIV", "N"}});
  auto& d = l.open();
  EXPECT_FALSE(d.control(letters::LetterDialog::kHistoriePicker).enabled) << "only with the history box";
  l.tick(d, letters::LetterDialog::kHistorie);
  l.click(d, letters::LetterDialog::kHistoriePicker);
  pickEvent(l, "0009", "Serienbrief Versammlung");
  EXPECT_EQ(d.getText(letters::LetterDialog::kHistorieId), "0009");
}

TEST(EventPicker, TheMemberListsTakeTheChosenKind) {
  LetterSession l;
  auto& d = l.s.open();
  l.s.tick(d, lists::MemberListDialog::kHistorie, true);
  l.s.click(d, lists::MemberListDialog::kHistoriePicker);
  pickEvent(l, "0007", "Brief Austritt");
  EXPECT_EQ(d.getText(lists::MemberListDialog::kHistorieId), "0007");
}

}  // namespace
}  // namespace zev::test
