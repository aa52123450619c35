// The "Selektion" page of the "Listen" dialog as the clerk uses it: a
// condition saved and recalled from "Standard Selektionen", and conditions
// over a member's journal entries, consultations and legal-advice files,
// which select the member when any of its rows fits.
#include <gtest/gtest.h>

#include <variant>

#include "ListSession.h"
#include "framework/TableViewDialog.h"
#include "selection/SelectionIds.h"

namespace zev::test {
namespace {

using lists::MemberListDialog;
using Cell = std::variant<std::string, Money>;

// Appends rows to a table of the data set (its indexes kept).
void appendRows(const std::filesystem::path& table, const std::vector<std::vector<std::pair<const char*, Cell>>>& rows) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(table);
  ASSERT_TRUE(a.isOk()) << a.status().message();
  for (const auto& row : rows) {
    ASSERT_TRUE((*a)->appendBlank().isOk());
    for (const auto& [field, value] : row) {
      Status s = std::holds_alternative<Money>(value) ? (*a)->putMoney(field, std::get<Money>(value))
                                                      : (*a)->putText(field, std::get<std::string>(value));
      ASSERT_TRUE(s.isOk()) << field << ": " << s.message();
    }
    ASSERT_TRUE((*a)->flush().isOk());
  }
  ASSERT_TRUE(session.env().closeAll().isOk());
}

TEST(ListSelection, SavedConditionIsRecalledFromStandardSelektionen) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  const selection::SelectionIds ids;
  d.selection().setCondition("OBTRG > 0 .AND. ORT = \"Köln\"");
  d.userSetText(ids.name(), "Säumige Köln");
  s.click(d, ids.save());
  d.selection().setCondition("");
  d.userSetText(ids.name(), "");

  ASSERT_TRUE(d.control(ids.storedList()).enabled) << "\"Standard Selektionen\" greyed";
  s.click(d, ids.storedList());
  fw::TableViewDialog* view = d.selection().storedListView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->grid()->rows().size(), 1u);
  EXPECT_EQ(view->grid()->rows()[0].cells[0], "Säumige Köln");
  view->grid()->userDoubleClick(0, 0);
  s.w.app().processPosted();
  EXPECT_EQ(d.selection().condition(), "OBTRG > 0 .AND. ORT = \"Köln\"");
  EXPECT_EQ(d.getText(ids.name()), "Säumige Köln");

  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 2) << "1000001 and 1000006; 1000003 left yesterday";
}

TEST(ListSelection, ConditionsOverJournalConsultationsAndLegalAdviceFilesTryEveryRowOfTheMember) {
  ListSession s(sessionMembers());
  const Money plus = Money::fromCents(1000), minus = Money::fromCents(-500);
  appendRows(s.w.table("JOURNAL"), {{{"MITGNR", "1000001"}, {"SOLL", plus}, {"IFELD", "1"}},
                                    {{"MITGNR", "1000001"}, {"SOLL", minus}, {"IFELD", "2"}},
                                    {{"MITGNR", "1000002"}, {"SOLL", plus}, {"IFELD", "1"}},
                                    {{"MITGNR", "1000005"}, {"SOLL", minus}, {"IFELD", "1"}}});
  appendRows(s.w.table("BERATUNG"), {{{"MITGNR", "1000002"}, {"BERATERKZ", "AB"}, {"IFELD", "1"}},
                                     {{"MITGNR", "1000004"}, {"BERATERKZ", "CD"}, {"IFELD", "1"}}});
  appendRows(s.w.table("RBRAKTE"), {{{"MITGNR", "1000004"}, {"AKTENZ", "R-17"}},
                                    {{"MITGNR", "1000006"}, {"AKTENZ", "R-1"}},
                                    {{"MITGNR", "1000006"}, {"AKTENZ", "R-2"}}});
  auto& d = s.open();
  s.tick(d, MemberListDialog::kEnde, false);
  struct Case {
    const char* condition;
    int64_t found;
  } cases[] = {
      {"JOURNAL->SOLL < 0", 2},                                // 1000001 (second row), 1000005
      {"journal->soll < 0 .AND. ORT = \"Köln\"", 2},
      {"JOURNAL->SOLL > 0 .AND. NAME = \"Schäfer\"", 1},       // 1000002
      {"BERATUNG->BERATERKZ = \"AB\"", 1},                     // 1000002
      {"RBRAKTE->AKTENZ = \"R-2\"", 1},                        // 1000006's second file
      {"RBRAKTE->AKTENZ = \"R-1\" .OR. BERATUNG->BERATERKZ = \"CD\"", 2},  // 1000006, 1000004
      {"EMPTY(JOURNAL->MITGNR)", 6},                           // the member record alone
  };
  for (const Case& c : cases) {
    d.selection().setCondition(c.condition);
    s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
    s.click(d, MemberListDialog::kZaehlen);
    EXPECT_EQ(d.lastResult().counters.found, c.found) << c.condition;
  }
  // The second persons' list asks the same way.
  s.choose(d, 1017);
  d.selection().setCondition("BERATUNG->BERATERKZ = \"AB\"");
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 1);
}

}  // namespace
}  // namespace zev::test
