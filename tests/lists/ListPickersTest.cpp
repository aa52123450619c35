// The pickers of the registration-office fee: the clerk opens the browse of
// the fees (dues classes of kind "G") or of the fee reasons (table "NFRG")
// and takes a row by double click; its key lands in the edit.
#include <gtest/gtest.h>

#include "ListSession.h"
#include "framework/DBVIEW.h"

namespace zev::test {
namespace {

using lists::MITGLIEDSLISTE;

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
  ASSERT_TRUE(d.Ctl(c.picker).enabled);
  s.click(d, c.picker);
  auto* view = dynamic_cast<fw::DBVIEW*>(s.w.app().SlotDialog(1));
  ASSERT_NE(view, nullptr) << "the browse opens";
  int row = -1;
  const auto& rows = view->oVLdb()->Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].cells.size() > c.keyColumn && trim(rows[i].cells[c.keyColumn]) == c.key) row = static_cast<int>(i);
  ASSERT_GE(row, 0) << c.key;
  bool named = false;
  for (const auto& cell : rows[static_cast<size_t>(row)].cells) named = named || cell.find(c.text) != std::string::npos;
  EXPECT_TRUE(named) << c.text;
  view->oVLdb()->UserDoubleClick(row, 0);
  s.w.app().ProcessPosted();
  EXPECT_EQ(d.GetText(c.edit), c.key);
}

INSTANTIATE_TEST_SUITE_P(Fee, ListPicker,
                         ::testing::Values(PickerCase{MITGLIEDSLISTE::kGebuehrKzPicker, MITGLIEDSLISTE::kGebuehrKz, 1,
                                                      "1", "EMA-Gebühr"},
                                           PickerCase{MITGLIEDSLISTE::kGrundPicker, MITGLIEDSLISTE::kGrund, 0, "04",
                                                      "Anfrage beim Einwohnermeldeamt"}));

TEST(ListPicker, PickersBelongToTheRegistrationOfficeList) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  EXPECT_FALSE(d.Ctl(MITGLIEDSLISTE::kGebuehrKzPicker).enabled);
  EXPECT_FALSE(d.Ctl(MITGLIEDSLISTE::kGrundPicker).enabled);
  s.choose(d, 1012);
  EXPECT_TRUE(d.Ctl(MITGLIEDSLISTE::kGebuehrKzPicker).enabled);
  EXPECT_TRUE(d.Ctl(MITGLIEDSLISTE::kGrundPicker).enabled);
}

}  // namespace
}  // namespace zev::test
