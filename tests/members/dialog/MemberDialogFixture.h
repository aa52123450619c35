// A clerk at the member master dialog on a new data set whose association
// settings a test may change before the program starts: the association
// number (ZEVSTAM1 and ZEVSTAM2) and option flags of ZEVSTAM1. Helpers read
// the member's record and journal and reach the class-X amount dialog.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MemberDialogSession.h"
#include "base/StringUtil.h"
#include "framework/BrowseGrid.h"
#include "framework/TableViewDialog.h"
#include "members/dialog/ClassXAmountDialog.h"

namespace zev::test {

class MemberDialogAt : public ::testing::Test {
 protected:
  // Starts the program with the association number and the ZEVSTAM1 flags
  // given, and opens the member dialog.
  void startAs(const std::string& vnr, const std::vector<std::pair<std::string, std::string>>& flags = {}) {
    if (!vnr.empty()) {
      setField(w.table("ZEVSTAM1"), "ZEVNR", vnr);
      setField(w.table("ZEVSTAM2"), "ZEVNR", vnr);
    }
    for (const auto& [field, value] : flags) setField(w.table("ZEVSTAM1"), field, value);
    ASSERT_EQ(w.start(), app::Startup::Outcome::Run);
    ASSERT_NE(clerk.open(w.app()), nullptr);
    dlg = clerk.dlg;
  }
  void TearDown() override { w.ui.verifyAllAnswersUsed(); }

  std::vector<TableRow> journal(const std::string& nr) { return rowsOf(w.table("JOURNAL"), nr); }
  TableRow member(const std::string& nr) {
    auto rows = rowsOf(w.table("MITGLIED"), nr);
    return rows.empty() ? TableRow{} : rows.front();
  }
  // The open class-X amount dialog, or nullptr.
  members::ClassXAmountDialog* classXDialog() {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == "BEITRAG_X") return dynamic_cast<members::ClassXAmountDialog*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  // Types the yearly amount into the class-X dialog and gives OK.
  void giveClassXAmount(const std::string& amount) {
    members::ClassXAmountDialog* x = classXDialog();
    ASSERT_NE(x, nullptr) << "the class-X dialog is open";
    x->userFocus(members::ClassXAmountDialog::kBetrag);
    x->userSetText(members::ClassXAmountDialog::kBetrag, amount);
    x->userClick(fw::IDOK);
    clerk.deliver();
  }

  // Double-clicks the row the open lookup list stands on and closes the
  // list; gives the text of the row's first column ("" without a list).
  std::string takeLookupRow() {
    auto* view = dynamic_cast<fw::TableViewDialog*>(w.app().slotDialog(1));
    if (!view || !view->grid() || view->grid()->rows().empty()) return {};
    const int row = std::max(0, view->grid()->currentRow());
    const std::string first(trim(view->grid()->rows()[static_cast<size_t>(row)].cells[0]));
    view->grid()->userDoubleClick(row, 0);
    clerk.deliver();
    if (fw::Dialog* still = w.app().slotDialog(1)) {
      still->userClose();
      clerk.deliver();
    }
    return first;
  }

  Workplace w;
  Clerk clerk{w.ui};
  members::MemberMasterDialog* dlg = nullptr;
};

}  // namespace zev::test
