// A clerk working in a browse grid over a real table: scope and filter,
// sorting by a column, typing to search, selecting many rows, editing cells,
// the column layout remembered per user, the scroll bar, and cells that hold
// characters a grid cannot show.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "framework/FrameworkTexts.h"
#include "framework/QD_BROWSE.h"
#include "framework/QD_WDIALOG.h"

namespace zev::fw {
namespace {

using test::Workstation;

// A dialog with one list over a work area.
class LISTE : public QD_WDIALOG {
 public:
  LISTE(QD_APP& app, xbase::WorkArea* area, std::vector<BrowseColumn> cols, int options = 0, int rows = 5)
      : QD_WDIALOG(app, "LISTE"), area_(area), cols_(std::move(cols)), options_(options), rows_(rows) {}
  void Declare(DialogLayout& d) override { d.row().browse(101, "Liste", 60, rows_); }
  void OnInitDialog() override {
    grid = NewBrowse(101, area_, cols_, "LISTE", 0, QD_BROWSE::kNoFill, options_);
    QD_WDIALOG::OnInitDialog();
  }
  QD_BROWSE* grid = nullptr;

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

std::vector<std::string> column(const QD_BROWSE& g, size_t c) {
  std::vector<std::string> out;
  for (const auto& r : g.Rows()) out.push_back(r.cells[c]);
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
  LISTE* list(std::vector<BrowseColumn> cols = nameColumns(), int options = 0, int rows = 5) {
    return w.app.Open<LISTE>(table->area(), std::move(cols), options, rows);
  }

  test::TempDir dir{"zevgrid"};
  std::filesystem::path file = dir / "LISTE.DBF";
  Workstation w{dir.path()};
  data::QD_NETTABLE::Ptr table;
};

TEST_F(Grid, ScopeAndFilterDecideTheRows) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}, {"Christ", "Köln"}, {"Dorn", "Aachen"}, {"Engel", "Köln"},
        {"Fuchs", "Köln"}, {"Gerber", "Köln"}, {"Haas", "Zülpich"}});
  LISTE* l = list();
  QD_BROWSE& g = *l->grid;
  ASSERT_TRUE(g.SetIndexOrder(2).isOk());
  g.SetScope(Value("Köln"), Value("Köln"));
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Adler", "Christ", "Engel", "Fuchs", "Gerber"}));
  EXPECT_EQ(g.Get_nGesamt(), 5);
  g.bFilter = [&](int64_t r) { return r != 3 && r != 6; };  // not Christ, not Fuchs
  g.RefreshAll();
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Adler", "Engel", "Gerber"}));
  EXPECT_TRUE(g.End());
  EXPECT_EQ(g.Get_nRecNo(), 7);
  EXPECT_FALSE(g.Down());
  EXPECT_TRUE(g.Up());
  EXPECT_EQ(g.Get_nRecNo(), 5);
  // A record outside shows the nearest inside.
  EXPECT_FALSE(g.VLGoTo(4));  // Dorn lives in Aachen: before the scope
  EXPECT_EQ(g.Get_nRecNo(), 1);
  EXPECT_FALSE(g.VLGoTo(8));  // Haas, Zülpich: behind it
  EXPECT_EQ(g.Get_nRecNo(), 7);

  // An empty scope: nothing shown, nothing to scroll, no record.
  g.SetScope(Value("þ"), Value("þ"));
  EXPECT_TRUE(g.Rows().empty());
  EXPECT_EQ(g.Get_nRecNo(), 0);
  EXPECT_EQ(g.ScrollRange(), 0);
  EXPECT_FALSE(g.Down());
}

TEST_F(Grid, SortingByAColumnKeepsTheCurrentRecordOnItsRow) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}, {"Christ", "Aachen"}, {"Dorn", "Düren"}});
  LISTE* l = list();
  QD_BROWSE& g = *l->grid;
  g.SetColSort({{1, 1}, {2, 2}});
  EXPECT_EQ(g.nIndOrder(), 1);
  EXPECT_EQ(g.DisplayColumns()[0].title, " * Name");
  EXPECT_TRUE(g.DisplayColumns()[0].sorted);
  EXPECT_EQ(g.DisplayColumns()[2].title, " Beitrag");
  g.RefreshAll();
  g.UserClick(1);  // Berger
  w.deliver();
  g.UserSortByColumn(1);
  EXPECT_EQ(g.nIndOrder(), 2);
  EXPECT_TRUE(g.DisplayColumns()[1].sorted);
  EXPECT_FALSE(g.DisplayColumns()[0].sorted);
  EXPECT_EQ(g.Get_nRecNo(), 2);
  EXPECT_EQ(g.CurrentRow(), 1);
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
    LISTE* l = list();
    QD_BROWSE& g = *l->grid;
    g.lSeekChar = true;
    ASSERT_TRUE(g.SetIndexOrder(1).isOk());
    for (char ch : c.typed) g.UserKey(BrowseKey::Char, static_cast<char32_t>(ch));
    EXPECT_EQ(g.Rows()[static_cast<size_t>(g.CurrentRow())].cells[0], c.found);
    l->Destroy();
    w.deliver();
    table->Axit(true);
    table.reset();
  }
}

TEST_F(Grid, SelectAllTakesEveryRecordAndSaysHowMany) {
  std::vector<std::pair<std::string, std::string>> people;
  for (int i = 0; i < 5000; ++i) people.push_back({"Mitglied " + std::to_string(10000 + i), "Köln"});
  make(people);
  LISTE* l = list(nameColumns(), QD_BROWSE::kMultipleSelection);
  QD_BROWSE& g = *l->grid;
  g.RefreshAll();
  EXPECT_EQ(g.SelectAll(), 5000);
  EXPECT_EQ(g.Get_aSelRecords().size(), 5000u);
  EXPECT_EQ(w.app.oStatusBar().GetText(1), "5000 Datensätze ausgewählt.");
  EXPECT_TRUE(g.IsSelected(4999));
  // A click with Ctrl takes a row out again; a full refresh empties the selection.
  g.UserClick(0, true);
  EXPECT_FALSE(g.IsSelected(g.Rows()[0].record));
  EXPECT_EQ(g.Get_aSelRecords().size(), 4999u);
  g.RefreshAll();
  EXPECT_TRUE(g.Get_aSelRecords().empty());
}

TEST_F(Grid, CellsAreEditedInTheEditStateUnderTheRecordLock) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}});
  auto cols = nameColumns();
  cols[1].editable();
  cols[2].editable();
  LISTE* l = list(cols);
  QD_BROWSE& g = *l->grid;
  g.RefreshAll();
  EXPECT_FALSE(g.UserEditCell(0, 1, "Hürth").isOk());  // not in the edit state
  g.SetEdit(true);
  EXPECT_TRUE(g.UserEditCell(0, 1, "Hürth").isOk());
  EXPECT_EQ(test::storedTexts(file, "ORT")[0], "Hürth");
  EXPECT_EQ(g.Rows()[0].cells[1], "Hürth");
  EXPECT_FALSE(g.UserEditCell(0, 0, "Neu").isOk());  // the name column is not editable

  w.ui.expectMessage("ist keine gültige Zahl");
  EXPECT_FALSE(g.UserEditCell(1, 2, "12.50").isOk());
  EXPECT_TRUE(g.UserEditCell(1, 2, "12,50").isOk());
  EXPECT_EQ(g.Rows()[1].cells[2], "12,50");

  // A record another clerk holds is left alone.
  Workstation other{dir.path()};
  auto theirs = other.open(file);
  ASSERT_TRUE(theirs->area()->lockRecord(2).isOk());
  w.ui.expectMessage(T2(206));
  EXPECT_FALSE(g.UserEditCell(1, 1, "Siegburg").isOk());
  EXPECT_EQ(test::storedTexts(file, "ORT")[1], "Bonn");
}

TEST_F(Grid, TheColumnLayoutIsRememberedPerUser) {
  make({{"Adler", "Köln"}});
  {
    LISTE* l = list();
    QD_BROWSE& g = *l->grid;
    g.RefreshAll();
    g.UserMoveColumn(2, 0);      // Beitrag first
    g.UserResizeColumn(1, 4);    // never narrower than 8 pixels
    EXPECT_EQ(g.DisplayColumns()[0].declared, 3);
    EXPECT_EQ(g.Rows()[0].cells[0], "11,00");
    l->Destroy();
    w.deliver();
  }
  EXPECT_EQ(w.settings.readSetting("LISTE", "SpalteX01"), std::to_string(3 | (70 << 16)));
  EXPECT_EQ(w.settings.readSetting("LISTE", "SpalteX02"), std::to_string(1 | (8 << 16)));
  EXPECT_EQ(w.settings.readSetting("LISTE", "Spalten"), "111");
  LISTE* l = list();
  std::vector<int> order;
  for (const auto& c : l->grid->DisplayColumns()) order.push_back(c.declared);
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
  LISTE* l = list();
  QD_BROWSE& g = *l->grid;
  ASSERT_TRUE(g.SetIndexOrder(1).isOk());
  EXPECT_EQ(g.ScrollDivisor(), 10);
  EXPECT_EQ(g.ScrollRange(), 4000);
  g.UserScrollTo(2000);
  EXPECT_EQ(g.Rows()[0].cells[0], "Mitglied 120000");
  EXPECT_EQ(g.ScrollPos(), 2000);
  g.End();
  EXPECT_EQ(g.Rows().back().cells[0], "Mitglied 139999");
}

TEST_F(Grid, TabsAndNulsInAFieldAreShownSafelyAndLogged) {
  make({{"Ad\tler", "Köln"}, {"Berger", std::string("Bo\0nn", 5)}});
  LISTE* l = list();
  QD_BROWSE& g = *l->grid;
  g.RefreshAll();
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Ad ler", "Berger"}));
  EXPECT_EQ(g.Rows()[1].cells[1], "");
  const auto& log = w.app.LoggedErrors();
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log[0].find("Datenfehler in der Method ELEMENT() in QD_BROWSE:(LISTE) NAME"), std::string::npos);
  EXPECT_NE(log[0].find("CHR(9)=(Tab) im Datenfeld!"), std::string::npos);
  EXPECT_NE(log[1].find("CHR(0) im Datenfeld!"), std::string::npos);
}

TEST_F(Grid, RowsOfOtherWorkstationsChangesAreShownWhenTheDialogPassesTheNoticeOn) {
  make({{"Adler", "Köln"}, {"Berger", "Bonn"}, {"Christ", "Aachen"}});
  LISTE* l = list();
  QD_BROWSE& g = *l->grid;
  ASSERT_TRUE(g.SetIndexOrder(1).isOk());
  Workstation other{dir.path()};
  auto theirs = other.open(file);
  ASSERT_TRUE(theirs->area()->goTo(2).isOk());
  ASSERT_TRUE(theirs->ChangeCurrent("Listen", [](xbase::WorkArea& a) { return a.putText("ORT", "Siegburg"); }));
  g.RecordChangedElsewhere(WM_RECCHANGED, 2);
  EXPECT_EQ(g.Rows()[1].cells[1], "Siegburg");
  ASSERT_TRUE(theirs->AppendRecord([](xbase::WorkArea& a) { return a.putText("NAME", "Bauer"); }));
  g.RecordChangedElsewhere(WM_RECAPPENDED, 4);
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Adler", "Bauer", "Berger", "Christ"}));
}

}  // namespace
}  // namespace zev::fw
