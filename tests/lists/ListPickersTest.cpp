// The pickers of the registration-office fee: the clerk opens the browse of
// the fees (dues classes of kind "G") or of the fee reasons (table "NFRG")
// and takes a row by double click; its key lands in the edit.
#include <gtest/gtest.h>

#include "framework/TableViewDialog.h"
#include "ListSession.h"

namespace zev::test {
namespace {

using lists::MemberListDialog;

struct PickerCase {
  int picker, edit;
  size_t keyColumn;  // the browse column that holds the key
  const char* key;
  const char* text;  // what the row says, to be sure it is the right one
};

class ListPicker : public ::testing::TestWithParam<PickerCase> {};

TEST_P(ListPicker, DoubleClickedRowFillsTheEdit) {
  const PickerCase& c = GetParam();
  ListSession s(sessionMembers());
  auto& d = s.open();
  s.choose(d, 1012);
  ASSERT_TRUE(d.control(c.picker).enabled);
  s.click(d, c.picker);
  auto* view = dynamic_cast<fw::TableViewDialog*>(s.w.app().slotDialog(1));
  ASSERT_NE(view, nullptr) << "the browse opens";
  int row = -1;
  const auto& rows = view->grid()->rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].cells.size() > c.keyColumn && trim(rows[i].cells[c.keyColumn]) == c.key) row = static_cast<int>(i);
  ASSERT_GE(row, 0) << c.key;
  bool named = false;
  for (const auto& cell : rows[static_cast<size_t>(row)].cells) named = named || cell.find(c.text) != std::string::npos;
  EXPECT_TRUE(named) << c.text;
  view->grid()->userDoubleClick(row, 0);
  s.w.app().processPosted();
  EXPECT_EQ(d.getText(c.edit), c.key);
}

INSTANTIATE_TEST_SUITE_P(Fee, ListPicker,
                         ::testing::Values(PickerCase{MemberListDialog::kGebuehrKzPicker, MemberListDialog::kGebuehrKz, 1,
                                                      "1", "EMA-Gebühr"},
                                           PickerCase{MemberListDialog::kGrundPicker, MemberListDialog::kGrund, 0, "04",
                                                      "Anfrage beim Einwohnermeldeamt"}));

TEST(ListPicker, PickersBelongToTheRegistrationOfficeList) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  EXPECT_FALSE(d.control(MemberListDialog::kGebuehrKzPicker).enabled);
  EXPECT_FALSE(d.control(MemberListDialog::kGrundPicker).enabled);
  s.choose(d, 1012);
  EXPECT_TRUE(d.control(MemberListDialog::kGebuehrKzPicker).enabled);
  EXPECT_TRUE(d.control(MemberListDialog::kGrundPicker).enabled);
}

}  // namespace
}  // namespace zev::test
