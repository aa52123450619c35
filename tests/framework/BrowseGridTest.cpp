// A clerk working in a browse grid over a real table: scope and filter,
// sorting by a column, typing to search, selecting many rows, editing cells,
// the column layout remembered per user, the scroll bar, and cells that hold
// characters a grid cannot show.
#include <gtest/gtest.h>

#include "framework/BrowseGrid.h"
#include "framework/Dialog.h"
#include "framework/FrameworkTexts.h"
#include "TableTestSupport.h"

namespace zev::fw {
namespace {

using test::Workstation;

// A dialog with one list over a work area.
class MemberGridDialog : public Dialog {
 public:
  MemberGridDialog(Application& app, xbase::WorkArea* area, std::vector<BrowseColumn> cols, int options = 0, int rows = 5)
      : Dialog(app, "LISTE"), area_(area), cols_(std::move(cols)), options_(options), rows_(rows) {}
  void declare(DialogLayout& d) override { d.row().browse(101, "Liste", 60, rows_); }
  void onInitDialog() override {
    grid = newBrowse(101, area_, cols_, "LISTE", 0, BrowseGrid::kNoFill, options_);
    Dialog::onInitDialog();
  }
  BrowseGrid* grid = nullptr;

 private:
  xbase::WorkArea* area_;
  std::vector<BrowseColumn> cols_;
  int options_;
  int rows_;
};

std::vector<BrowseColumn> nameColumns() {
  return {BrowseColumn::field("NAME", "Name", 150), BrowseColumn::field("ORT", "Ort", 120),
          BrowseColumn::field("BEITRAG", "Beitrag", 70, 'N').withPicture("@E 99999.99")};
}

std::vector<std::string> column(const BrowseGrid& g, size_t c) {
  std::vector<std::string> out;
  for (const auto& r : g.rows()) out.push_back(r.cells[c]);
  return out;
}

class Grid : public ::testing::Test {
 protected:
  // Names with their towns; tags by name and by town.
  void make(const std::vector<std::pair<std::string, std::string>>& people) {
    std::vector<test::Row> rows;
    int64_t cents = 1000;
    for (const auto& [name, ort] : people)
      rows.push_back({{"NAME", xbase::FieldValue(name)}, {"ORT", xbase::FieldValue(ort)},
                      {"BEITRAG", xbase::FieldValue(Decimal(cents += 100, 2))}});
    test::makeTable(file, "NAME C 25, ORT C 25, BEITRAG N 8 2", rows, {{"INAME", "NAME"}, {"IORT", "ORT+NAME"}});
    table = w.open(file);
  }
  MemberGridDialog* list(std::vector<BrowseColumn> cols = nameColumns(), int options = 0, int rows = 5) {
    return w.app.open<MemberGridDialog>(table->area(), std::move(cols), options, rows);
  }

  test::TempDir dir{"zevgrid"};
  std::filesystem::path file = dir / "LISTE.DBF";
  Workstation w{dir.path()};
  data::SharedTable::Ptr table;
};

TEST_F(Grid, ScopeAndFilterDecideTheRows) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}, {"Christ", "Köln"}, {"Dorn", "Aachen"}, {"Engel", "Köln"},
        {"Fuchs", "Köln"}, {"Gerber", "Köln"}, {"Haas", "Zülpich"}});
  MemberGridDialog* l = list();
  BrowseGrid& g = *l->grid;
  ASSERT_TRUE(g.setIndexOrder(2).isOk());
  g.setScope(Value("Köln"), Value("Köln"));
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Adler", "Christ", "Engel", "Fuchs", "Gerber"}));
  EXPECT_EQ(g.totalCount(), 5);
  g.bFilter = [&](int64_t r) { return r != 3 && r != 6; };  // not Christ, not Fuchs
  g.refreshAll();
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Adler", "Engel", "Gerber"}));
  EXPECT_TRUE(g.end());
  EXPECT_EQ(g.currentRecord(), 7);
  EXPECT_FALSE(g.down());
  EXPECT_TRUE(g.up());
  EXPECT_EQ(g.currentRecord(), 5);
  // A record outside shows the nearest inside.
  EXPECT_FALSE(g.goToRecord(4));  // Dorn lives in Aachen: before the scope
  EXPECT_EQ(g.currentRecord(), 1);
  EXPECT_FALSE(g.goToRecord(8));  // Haas, Zülpich: behind it
  EXPECT_EQ(g.currentRecord(), 7);

  // An empty scope: nothing shown, nothing to scroll, no record.
  g.setScope(Value("þ"), Value("þ"));
  EXPECT_TRUE(g.rows().empty());
  EXPECT_EQ(g.currentRecord(), 0);
  EXPECT_EQ(g.scrollRange(), 0);
  EXPECT_FALSE(g.down());
}

TEST_F(Grid, SortingByAColumnKeepsTheCurrentRecordOnItsRow) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}, {"Christ", "Aachen"}, {"Dorn", "Düren"}});
  MemberGridDialog* l = list();
  BrowseGrid& g = *l->grid;
  g.setColSort({{1, 1}, {2, 2}});
  EXPECT_EQ(g.orderNumber(), 1);
  EXPECT_EQ(g.displayColumns()[0].title, " * Name");
  EXPECT_TRUE(g.displayColumns()[0].sorted);
  EXPECT_EQ(g.displayColumns()[2].title, " Beitrag");
  g.refreshAll();
  g.userClick(1);  // Berger
  w.deliver();
  g.userSortByColumn(1);
  EXPECT_EQ(g.orderNumber(), 2);
  EXPECT_TRUE(g.displayColumns()[1].sorted);
  EXPECT_FALSE(g.displayColumns()[0].sorted);
  EXPECT_EQ(g.currentRecord(), 2);
  EXPECT_EQ(g.currentRow(), 1);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"Aachen", "Bonn", "Düren", "Köln"}));
}

TEST_F(Grid, TypingSearchesInTheOrderLowerCaseFirst) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> people;
    std::string typed;
    const char* found;
  };
  const std::vector<Case> cases = {
      {"no key begins with m: the capital M", {{"Adler", ""}, {"Maier", ""}, {"Zander", ""}}, "m", "Maier"},
      {"a key begins with m", {{"Adler", ""}, {"Maier", ""}, {"meyer", ""}, {"Zander", ""}}, "m", "meyer"},
      {"two letters", {{"Maas", ""}, {"Maier", ""}, {"Mueller", ""}}, "mu", "Mueller"},
      {"nothing fits: the next name", {{"Adler", ""}, {"Zander", ""}}, "m", "Zander"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    std::filesystem::remove(dir / "LISTE.CDX");
    make(c.people);
    MemberGridDialog* l = list();
    BrowseGrid& g = *l->grid;
    g.lSeekChar = true;
    ASSERT_TRUE(g.setIndexOrder(1).isOk());
    for (char ch : c.typed) g.userKey(BrowseKey::Char, static_cast<char32_t>(ch));
    EXPECT_EQ(g.rows()[static_cast<size_t>(g.currentRow())].cells[0], c.found);
    l->destroy();
    w.deliver();
    table->release(true);
    table.reset();
  }
}

TEST_F(Grid, SelectAllTakesEveryRecordAndSaysHowMany) {
  std::vector<std::pair<std::string, std::string>> people;
  for (int i = 0; i < 5000; ++i) people.push_back({"Mitglied " + std::to_string(10000 + i), "Köln"});
  make(people);
  MemberGridDialog* l = list(nameColumns(), BrowseGrid::kMultipleSelection);
  BrowseGrid& g = *l->grid;
  g.refreshAll();
  EXPECT_EQ(g.selectAll(), 5000);
  EXPECT_EQ(g.selectedRecords().size(), 5000u);
  EXPECT_EQ(w.app.statusBar().getText(1), "5000 Datensätze ausgewählt.");
  EXPECT_TRUE(g.isSelected(4999));
  // A click with Ctrl takes a row out again; a full refresh empties the selection.
  g.userClick(0, true);
  EXPECT_FALSE(g.isSelected(g.rows()[0].record));
  EXPECT_EQ(g.selectedRecords().size(), 4999u);
  g.refreshAll();
  EXPECT_TRUE(g.selectedRecords().empty());
}

TEST_F(Grid, CellsAreEditedInTheEditStateUnderTheRecordLock) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}});
  auto cols = nameColumns();
  cols[1].editable();
  cols[2].editable();
  MemberGridDialog* l = list(cols);
  BrowseGrid& g = *l->grid;
  g.refreshAll();
  EXPECT_FALSE(g.userEditCell(0, 1, "Hürth").isOk());  // not in the edit state
  g.setEdit(true);
  EXPECT_TRUE(g.userEditCell(0, 1, "Hürth").isOk());
  EXPECT_EQ(test::storedTexts(file, "ORT")[0], "Hürth");
  EXPECT_EQ(g.rows()[0].cells[1], "Hürth");
  EXPECT_FALSE(g.userEditCell(0, 0, "Neu").isOk());  // the name column is not editable

  w.ui.expectMessage("ist keine gültige Zahl");
  EXPECT_FALSE(g.userEditCell(1, 2, "12.50").isOk());
  EXPECT_TRUE(g.userEditCell(1, 2, "12,50").isOk());
  EXPECT_EQ(g.rows()[1].cells[2], "12,50");

  // A record another clerk holds is left alone.
  Workstation other{dir.path()};
  auto theirs = other.open(file);
  ASSERT_TRUE(theirs->area()->lockRecord(2).isOk());
  w.ui.expectMessage(frameworkText(206));
  EXPECT_FALSE(g.userEditCell(1, 1, "Siegburg").isOk());
  EXPECT_EQ(test::storedTexts(file, "ORT")[1], "Bonn");
}

TEST_F(Grid, TheColumnLayoutIsRememberedPerUser) {
  make({{"Adler", "Köln"}});
  {
    MemberGridDialog* l = list();
    BrowseGrid& g = *l->grid;
    g.refreshAll();
    g.userMoveColumn(2, 0);      // Beitrag first
    g.userResizeColumn(1, 4);    // never narrower than 8 pixels
    EXPECT_EQ(g.displayColumns()[0].declared, 3);
    EXPECT_EQ(g.rows()[0].cells[0], "11,00");
    l->destroy();
    w.deliver();
  }
  EXPECT_EQ(w.settings.readSetting("LISTE", "SpalteX01"), std::to_string(3 | (70 << 16)));
  EXPECT_EQ(w.settings.readSetting("LISTE", "SpalteX02"), std::to_string(1 | (8 << 16)));
  EXPECT_EQ(w.settings.readSetting("LISTE", "Spalten"), "111");
  MemberGridDialog* l = list();
  std::vector<int> order;
  for (const auto& c : l->grid->displayColumns()) order.push_back(c.declared);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST(GridLayout, AnInvalidStoredLayoutIsDeletedAndTheDeclaredOneUsed) {
  std::vector<BrowseColumn> cols = nameColumns();
  auto packed = [](int col, int width) { return std::to_string(col | (width << 16)); };
  struct Case {
    const char* what;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"a column twice", {packed(2, 80), packed(2, 90)}},
      {"column 0", {packed(0, 80)}},
      {"beyond the description", {packed(1, 80), packed(4, 80)}},
      {"all widths 0", {packed(1, 0), packed(2, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySettingStore store;
    for (size_t i = 0; i < c.entries.size(); ++i)
      ASSERT_TRUE(store.writeSetting("LISTE", BrowseLayout::positionKey(i + 1), c.entries[i]).isOk());
    ASSERT_TRUE(store.writeSetting("LISTE", "Spalten", "101").isOk());
    EXPECT_EQ(BrowseLayout::load(store, "LISTE", cols, 0), BrowseLayout::declaredLayout(cols));
    EXPECT_FALSE(store.readSetting("LISTE", "SpalteX01"));
    EXPECT_FALSE(store.readSetting("LISTE", "Spalten"));
  }
  // A valid one: hidden columns stay hidden, fixed columns keep their place.
  MemorySettingStore store;
  ASSERT_TRUE(store.writeSetting("LISTE", "SpalteX01", packed(3, 60)).isOk());
  ASSERT_TRUE(store.writeSetting("LISTE", "SpalteX02", packed(2, 1)).isOk());
  ASSERT_TRUE(store.writeSetting("LISTE", "SpalteX03", packed(1, 90)).isOk());
  ASSERT_TRUE(store.writeSetting("LISTE", "Spalten", "110").isOk());
  EXPECT_EQ(BrowseLayout::load(store, "LISTE", cols, 0),
            (std::vector<BrowseLayout::Shown>{{2, 3}, {1, 90}}));
  EXPECT_EQ(BrowseLayout::load(store, "LISTE", cols, 1),
            (std::vector<BrowseLayout::Shown>{{1, 90}, {2, 3}}));
}

TEST_F(Grid, TheScrollBarRangeComesFromTheKeyCount) {
  std::vector<std::pair<std::string, std::string>> people;
  for (int i = 0; i < 40000; ++i) people.push_back({"Mitglied " + std::to_string(100000 + i), "Köln"});
  make(people);
  MemberGridDialog* l = list();
  BrowseGrid& g = *l->grid;
  ASSERT_TRUE(g.setIndexOrder(1).isOk());
  EXPECT_EQ(g.scrollDivisor(), 10);
  EXPECT_EQ(g.scrollRange(), 4000);
  g.userScrollTo(2000);
  EXPECT_EQ(g.rows()[0].cells[0], "Mitglied 120000");
  EXPECT_EQ(g.scrollPos(), 2000);
  g.end();
  EXPECT_EQ(g.rows().back().cells[0], "Mitglied 139999");
}

TEST_F(Grid, TabsAndNulsInAFieldAreShownSafelyAndLogged) {
  make({{"Ad\tler", "Köln"}, {"Berger", std::string("Bo\0nn", 5)}});
  MemberGridDialog* l = list();
  BrowseGrid& g = *l->grid;
  g.refreshAll();
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Ad ler", "Berger"}));
  EXPECT_EQ(g.rows()[1].cells[1], "");
  const auto& log = w.app.loggedErrors();
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log[0].find("Datenfehler in der Method ELEMENT() in QD_BROWSE:(LISTE) NAME"), std::string::npos);
  EXPECT_NE(log[0].find("CHR(9)=(Tab) im Datenfeld!"), std::string::npos);
  EXPECT_NE(log[1].find("CHR(0) im Datenfeld!"), std::string::npos);
}

TEST_F(Grid, RowsOfOtherWorkstationsChangesAreShownWhenTheDialogPassesTheNoticeOn) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}, {"Christ", "Aachen"}});
  MemberGridDialog* l = list();
  BrowseGrid& g = *l->grid;
  ASSERT_TRUE(g.setIndexOrder(1).isOk());
  Workstation other{dir.path()};
  auto theirs = other.open(file);
  ASSERT_TRUE(theirs->area()->goTo(2).isOk());
  ASSERT_TRUE(theirs->changeCurrent("Listen", [](xbase::WorkArea& a) { return a.putText("ORT", "Siegburg"); }));
  g.recordChangedElsewhere(WM_RECCHANGED, 2);
  EXPECT_EQ(g.rows()[1].cells[1], "Siegburg");
  ASSERT_TRUE(theirs->appendRecord([](xbase::WorkArea& a) { return a.putText("NAME", "Bauer"); }));
  g.recordChangedElsewhere(WM_RECAPPENDED, 4);
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Adler", "Bauer", "Berger", "Christ"}));
}

}  // namespace
}  // namespace zev::fw
