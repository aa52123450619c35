// A clerk at the "Selektion" page of an evaluation dialog on a new data set:
// typing a condition, "Prüfen", storing and storing again under the same
// name, picking a stored condition from "Standard Selektionen", composing a
// condition by double clicks on the field list, and a run that takes only
// the selected members or does not start at all.
#include <gtest/gtest.h>

#include "framework/BrowseGrid.h"
#include "framework/TableViewDialog.h"
#include "SelectionTestSupport.h"
#include "xbase/Environment.h"

namespace zev::selection {
namespace {

using test::EvaluationDialog;
using test::SelectionWorkplace;

constexpr int kCondition = 2003, kFields = 2001, kStored = 2004, kName = 2161, kCheck = 2150, kSave = 2151,
              kSql = 2105, kActive = 1112;

xbase::OpenOptions withoutIndex() {
  xbase::OpenOptions o;
  o.openStructuralIndex = false;
  return o;
}

struct Session {
  explicit Session(bool serverMode = false, int offset = 0) : w(test::standardMembers(), serverMode) {
    dlg = w.app.open<EvaluationDialog>(w.data, w.views, offset);
  }
  void type(int id, const std::string& text) {
    dlg->userSetText(id, text);
    w.app.processPosted();
  }
  void click(int id) {
    dlg->userClick(id);
    w.app.processPosted();
  }
  // The stored rows of QUERIES as "TYP|QNAME|SACHB|ANGELEGT|CONDITION".
  std::vector<std::string> storedRows() {
    xbase::Environment env(w.platform);
    auto a = env.open(w.dataDir() / "QUERIES.DBF", withoutIndex());
    EXPECT_TRUE(a.isOk());
    std::vector<std::string> rows;
    if (!a) return rows;
    for (Status st = (*a)->goTop(); st.isOk() && !(*a)->eof(); st = (*a)->skip(1)) {
      if ((*a)->isDeleted()) continue;
      rows.push_back(*(*a)->getText("TYP") + "|" + std::string(trimRight(*(*a)->getText("QNAME"))) + "|" +
                     std::string(trimRight(*(*a)->getText("SACHB"))) + "|" + (*a)->getDate("ANGELEGT")->toGerman() +
                     "|" + *(*a)->getText("CONDITION"));
    }
    return rows;
  }
  // The MITGLDF record of a field.
  int64_t fieldRecord(const std::string& table, const std::string& field) {
    xbase::WorkArea& a = *w.data.oMITGLDF->area();
    for (Status st = a.goTop(); st.isOk() && !a.eof(); st = a.skip(1))
      if (trimRight(*a.getText("DBFNAME")) == table && trimRight(*a.getText("FIELD_NAME")) == field)
        return a.recNo();
    ADD_FAILURE() << table << "->" << field << " fehlt in MITGLDF";
    return 0;
  }
  void doubleClickField(const std::string& table, const std::string& field) {
    fw::BrowseGrid* grid = dlg->browse(kFields);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->goToRecord(fieldRecord(table, field)));
    grid->userDoubleClick(grid->currentRow(), 0);
    w.app.processPosted();
  }

  SelectionWorkplace w;
  EvaluationDialog* dlg = nullptr;
};

TEST(SelectionPage, AConditionIsTypedCheckedStoredReplacedAndPickedAgain) {
  Session s;
  ASSERT_NE(s.dlg, nullptr);
  EXPECT_FALSE(s.dlg->isChecked(kActive));
  EXPECT_FALSE(s.dlg->findControl(kSql)->visible) << "file-share mode has no SQL";

  s.type(kCondition, "EMPTY(ENDEM) .AND.\r\nSUMOBG > 0");
  EXPECT_TRUE(s.dlg->isChecked(kActive));
  s.w.ui.expectMessage("Aktive Bedingung:");
  s.click(kCheck);
  ASSERT_EQ(s.w.ui.events().size(), 1u);
  EXPECT_EQ(s.w.ui.events()[0].title, "Hinweis");
  EXPECT_EQ(s.w.ui.events()[0].text, "Aktive Bedingung: \r\nEMPTY(ENDEM) .AND.  SUMOBG > 0");

  // Stored under a name with an umlaut, then changed and stored again.
  s.type(kName, "Säumige");
  s.click(kSave);
  EXPECT_EQ(s.storedRows(),
            std::vector<std::string>{"0|Säumige|mueller|02.03.2026|EMPTY(ENDEM) .AND.\r\nSUMOBG > 0"});
  s.type(kCondition, "EMPTY(ENDEM) .AND. SUMOBG > 25");
  s.click(kSave);
  EXPECT_EQ(s.storedRows(), std::vector<std::string>{"0|Säumige|mueller|02.03.2026|EMPTY(ENDEM) .AND. SUMOBG > 25"});

  // A second condition, then the first is picked from the list.
  s.type(kName, "Ausgetretene");
  s.type(kCondition, ".NOT. EMPTY(ENDEM)");
  s.click(kSave);
  EXPECT_EQ(s.storedRows().size(), 2u);
  s.type(kCondition, "");
  s.type(kName, "");
  EXPECT_FALSE(s.dlg->isChecked(kActive));
  s.click(kStored);
  fw::TableViewDialog* view = s.dlg->selection.storedListView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->caption(), "Standard Selektionen");
  std::vector<std::string> listed;
  for (const auto& r : view->grid()->rows()) listed.push_back(r.cells[0] + "/" + r.cells[1]);
  EXPECT_EQ(listed, (std::vector<std::string>{"Ausgetretene/mueller", "Säumige/mueller"}));
  view->grid()->userDoubleClick(1, 0);
  s.w.app.processPosted();
  EXPECT_EQ(s.dlg->getText(kName), "Säumige");
  EXPECT_EQ(s.dlg->selection.condition(), "EMPTY(ENDEM) .AND. SUMOBG > 25");
  EXPECT_TRUE(s.dlg->isChecked(kActive));
  EXPECT_EQ(s.dlg->selection.storedListView(), nullptr) << "a double click chooses and closes";

  // The run takes the members the condition selects.
  s.click(EvaluationDialog::kStart);
  EXPECT_TRUE(s.dlg->started);
  EXPECT_EQ(s.dlg->selected, std::vector<std::string>{"100002"});
}

TEST(SelectionPage, NothingIsStoredWithoutNameOrCondition) {
  Session s;
  s.type(kCondition, "SUMOBG > 0");
  s.click(kSave);
  s.type(kCondition, "  ");
  s.type(kName, "Leer");
  s.click(kSave);
  EXPECT_TRUE(s.storedRows().empty());
  EXPECT_TRUE(s.w.ui.events().empty());
}

TEST(SelectionPage, AFaultyConditionIsToldAndTheRunDoesNotStart) {
  struct Case {
    std::string condition, title;
  } cases[] = {
      {"NAME", "Ergebnis ist kein logischer Wert"},
      {"BTRG < 0 .AND. ENDEMX = CTOD(\"\")", "Unbekanntes Feld: ENDEMX"},
      {"EMPTY(ENDEM) .AND.", ""},
  };
  for (const auto& c : cases) {
    Session s;
    s.type(kCondition, c.condition);
    s.w.ui.expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen!");
    s.click(kCheck);
    s.w.ui.expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen!");
    s.click(EvaluationDialog::kStart);
    EXPECT_FALSE(s.dlg->started) << c.condition;
    ASSERT_EQ(s.w.ui.events().size(), 2u) << c.condition;
    for (const auto& e : s.w.ui.events()) {
      // The reason stands in the text under the request to check the spelling.
      EXPECT_EQ(e.text, "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + e.title);
      EXPECT_EQ(e.title.substr(0, c.title.size()), c.title) << c.condition;
      EXPECT_FALSE(e.title.empty());
    }
  }
}

TEST(SelectionPage, DoubleClicksOnTheFieldListComposeACondition) {
  Session s;
  s.doubleClickField("MITGLIED", "ENDEM");
  EXPECT_EQ(s.dlg->selection.condition(), "ENDEM <= CTOD(\"02.03.2026\")");
  EXPECT_TRUE(s.dlg->isChecked(kActive));
  EXPECT_EQ(s.dlg->focusedId(), kCondition);
  EXPECT_EQ(s.dlg->caret(kCondition), s.dlg->selection.condition().size());
  s.doubleClickField("MITGLIED", "PLZ");
  s.doubleClickField("RECHTSCH", "OPRM1");
  s.doubleClickField("MIPERSON", "NAMEFORADR");
  EXPECT_EQ(s.dlg->selection.condition(),
            "ENDEM <= CTOD(\"02.03.2026\") .and. PLZ = \".....\" .and. RECHTSCH->OPRM1 = 0 .and. "
            "MIPERSON->NAMEFORADR");
  // Every insertion was tested silently: a valid condition shows nothing.
  EXPECT_TRUE(s.w.ui.events().empty());
}

TEST(SelectionPage, ServerModeOffersSqlAndCutsCharacterFields) {
  Session s(true);
  EXPECT_TRUE(s.dlg->findControl(kSql)->visible);
  EXPECT_TRUE(s.dlg->isChecked(kSql));
  EXPECT_TRUE(s.dlg->selection.runAsSql());
  s.doubleClickField("MITGLIED", "PLZ");
  EXPECT_EQ(s.dlg->selection.condition(), "LEFT(PLZ,5) = \".....\"");
  s.dlg->userSetCheck(kSql, false);
  EXPECT_FALSE(s.dlg->selection.runAsSql());
}

TEST(SelectionPage, ALockedStoredConditionIsNotOverwritten) {
  Session s;
  s.type(kName, "Säumige");
  s.type(kCondition, "SUMOBG > 0");
  s.click(kSave);

  // Another workstation holds the row.
  xbase::Environment other(s.w.platform);
  auto a = other.open(s.w.dataDir() / "QUERIES.DBF", withoutIndex());
  ASSERT_TRUE(a.isOk());
  ZEV_ASSERT_OK((*a)->goTop());
  ZEV_ASSERT_OK((*a)->lockCurrent());

  s.type(kCondition, "SUMOBG > 100");
  s.click(kSave);
  EXPECT_EQ(s.w.ui.notices(), std::vector<std::string>{"Queries-Datensatz bereits gesperrt. "});
  ZEV_ASSERT_OK((*a)->unlockAll());
  EXPECT_EQ(s.storedRows(), std::vector<std::string>{"0|Säumige|mueller|02.03.2026|SUMOBG > 0"});

  // Once the row is free the clerk's second try goes through.
  s.click(kSave);
  EXPECT_EQ(s.storedRows(), std::vector<std::string>{"0|Säumige|mueller|02.03.2026|SUMOBG > 100"});
}

TEST(SelectionPage, AWriteProtectedTableIsToldAndKeepsItsRows) {
  Session s;
  s.type(kName, "Säumige");
  s.type(kCondition, "SUMOBG > 0");
  s.click(kSave);
  // The stored conditions can only be read now (a write-protected share).
  s.w.data.oQuery->release(true);
  s.w.data.oQuery = data::SharedTable::open(s.w.data.session(), s.w.data.cQUERIES, true, true, true);
  ASSERT_TRUE(s.w.data.oQuery->lOK);
  ZEV_ASSERT_OK(s.w.data.oQuery->setOrder("IQUNAMQ"));

  s.type(kCondition, "SUMOBG > 100");
  s.click(kSave);
  s.type(kName, "Neu");
  s.click(kSave);
  EXPECT_EQ(s.w.ui.notices(),
            (std::vector<std::string>{
                "Queries-Datensatz bereits gesperrt. \r\nDie Tabelle QUERIES.DBF ist nur zum Lesen geöffnet.",
                "Kann Datensatz nicht an QUERIES.DBF anhängen.\r\nDie Tabelle QUERIES.DBF ist nur zum Lesen geöffnet."}));
  EXPECT_EQ(s.storedRows(), std::vector<std::string>{"0|Säumige|mueller|02.03.2026|SUMOBG > 0"});
}

TEST(SelectionPage, APageWithAnotherNumberUsesTheOffsetIds) {
  Session s(false, 1000);
  for (int id : {3000, 3003, 3001, 3004, 3161, 3150, 3151, 3105, kActive})
    EXPECT_NE(s.dlg->findControl(id), nullptr) << id;
  EXPECT_EQ(s.dlg->findControl(kCondition), nullptr);
  s.type(3003, "SUMOBG > 0");
  EXPECT_TRUE(s.dlg->isChecked(kActive));
  s.click(EvaluationDialog::kStart);
  EXPECT_EQ(s.dlg->selected, (std::vector<std::string>{"100001", "100002", "100004"}));
}

}  // namespace
}  // namespace zev::selection
