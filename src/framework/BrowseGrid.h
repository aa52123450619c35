// Class QD_BROWSE, the browse grid: the records of one work area as rows of a list control
// of a dialog. It never loads the table: it keeps only the rows that fit
// into the control (visibleRows) and moves the work area's record pointer
// when the person scrolls; the scroll bar's range and position come from the
// order's key count and key positions, never from counting records.
//
//   std::vector<BrowseColumn> cols = {BrowseColumn::field("MITGNR", "Mitgliedsnr.", 90),
//                                     BrowseColumn::field("NAME", "Name", 160)};
//   BrowseGrid* grid = newBrowse(2001, members->area(), cols, "MITGLISTE");
//   grid->setColSort({{1, 1}, {2, 2}});           // click on a title sorts
//   grid->bDblClkBlock = [this](int64_t, int, int) { Post(USR_EDIT); };
//
// A scope (cnFirstKey/cnLastKey, both needed, in an index order) and a
// record filter (bFilter) restrict the rows; every movement passes over the
// records outside them. The dialog that owns the grid passes on the change
// notices of other workstations (recordChangedElsewhere).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseLayout.h"
#include "framework/Control.h"
#include "framework/RecordNavigation.h"
#include "framework/Value.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::fw {

class Dialog;
class OrderScope;

// One visible row: the cell texts of the declared columns shown, in display
// order.
struct BrowseRow {
  int64_t record = 0;
  std::vector<std::string> cells;
  std::vector<Colour> textColours;   // per cell, kDefaultColour = the row's
  std::vector<Colour> backgrounds;   // per cell, kDefaultColour = the window's
  Colour rowColour = kDefaultColour; // "!C" cells and deleted records
  bool deleted = false;
};

// A column as the window shows it.
struct BrowseDisplayColumn {
  int declared = 0;
  int width = 0;
  std::string title;  // with " * " when bound to an order; "\n" between title lines
  bool rightAligned = false;
  bool sorted = false;  // bound to the current order: drawn in ColSortTxtColor
  bool editable = false;
};

// Keys the grid reacts to.
enum class BrowseKey { Up, Down, PageUp, PageDown, Home, End, Char, Backspace, Insert, Delete, Space };

class BrowseObserver {
 public:
  virtual ~BrowseObserver() = default;
  virtual void rowsChanged() {}      // rows, current row, selection, scroll position
  virtual void columnsChanged() {}   // columns, their order, widths or titles
  virtual void stateChanged() {}     // enabled, edit state
};

class BrowseGrid {
 public:
  // nFlags
  static constexpr int kNoFill = 1;
  // nOptions
  static constexpr int kMultipleSelection = 2;
  static constexpr int kNoHeader = 4;
  static constexpr int kDefaultRows = 10;
  static constexpr int kMinColumnWidth = 8;

  BrowseGrid(Dialog& dialog, int listId, xbase::WorkArea* area, std::vector<BrowseColumn> columns,
            std::string name, int64_t startRecord = 0, int flags = 0, int options = 0, int linesPerRow = 1);
  ~BrowseGrid();
  BrowseGrid(const BrowseGrid&) = delete;
  BrowseGrid& operator=(const BrowseGrid&) = delete;

  int listId() const { return listId_; }
  const std::string& name() const { return name_; }
  Dialog& dialog() { return dialog_; }

  // --- Properties ------------------------------------------------------------
  // The scope: the first key beginning with `first` to the last beginning
  // with `last` of the grid's order; both are needed (an empty text clears a
  // bound). The grid is filled again from the top of the scope.
  void setScope(Value first, Value last);
  const KeyRange& scope() const { return scope_; }
  // Columns bound to orders: {declared column, order number}. Their titles
  // get " * "; the first entry's order becomes the current one.
  struct ColSort {
    int declared;
    int order;
  };
  void setColSort(std::vector<ColSort> sorts);
  Colour ColSortTxtColor = kBlue;
  // The grid's order (0: natural); the current record stays on its row.
  Status setIndexOrder(int order);
  int orderNumber() const { return order_; }
  int nFixSpalten = 0;
  bool lSeekChar = false;       // incremental search by typing
  std::string IndexVorWert;     // fixed prefix of the incremental search
  bool lAddRec = true;          // Insert or a click below the last row appends (edit state)
  bool lPopup = true;
  bool Col_Resize = true;
  bool Col_Change = true;
  Colour nManualColor = kDefaultColour;  // background of the current row
  bool multipleSelection() const { return multiple_; }
  void setMultipleSelection(bool on) { multiple_ = on; }
  bool showsHeader() const { return header_; }
  int linesPerRow() const { return linesPerRow_; }
  // Inline editing (switched by the dialog on change and new).
  bool isEditing() const { return edit_; }
  void setEdit(bool on);
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // --- Callbacks ---------------------------------------------------------------
  std::function<void(int64_t record, int declaredColumn, int area)> bDblClkBlock;
  std::function<void(int row, int64_t record)> bSelChange;  // row -1: the list became empty
  std::function<bool(int64_t record)> bLBDownBlock;          // false refuses the click
  std::function<bool(int64_t record)> bFilter;               // true: the record is shown
  std::function<bool(int64_t record)> bSetSelection;         // true: drawn as selected
  std::function<void(int row, int64_t record, bool selected)> bSelectChange;
  std::function<Result<int64_t>()> bAppendData;              // appends a row in the edit state
  std::function<bool(int64_t record)> bDelAdd;               // may a row be added (0) or deleted

  // --- Reading -------------------------------------------------------------------
  // The record of the current row (multiple selection: the first selected
  // record when no row is current); 0 for an empty grid.
  int64_t currentRecord() const;
  const std::vector<int64_t>& selectedRecords() const { return selected_; }
  xbase::WorkArea* workArea() const { return area_; }
  int selectedRow() const { return rows_.empty() ? -1 : current_; }
  int currentOrder() const { return order_; }
  // Records in the scope, from the order's key count (no filter applied).
  int64_t totalCount();
  std::string columnTitle(int declared) const;
  const std::vector<BrowseColumn>& columns() const { return columns_; }
  bool isSelected(int64_t record) const;

  // --- Operations --------------------------------------------------------------
  // Fills the rows again from `record` (0: the current one), emptying the
  // selection.
  void refreshAll(int mode = 0, int64_t record = 0);
  // Reads the visible rows again, the current one staying.
  void refreshPage();
  // Reads the current row again.
  void refreshLine();
  // Shows a record; outside scope or filter the nearest record inside.
  bool goToRecord(int64_t record);
  // Seeks a key in the grid's order and shows the result; false without an
  // order or when nothing was found (soft: the next key is shown).
  bool seekKey(const Value& key, bool soft = true);
  // Selects every record of the scope that passes the filter; the person is
  // told how many (the status bar). Returns the number.
  int64_t selectAll();
  void selectNone();
  // A record of another workstation changed, was deleted or appended
  // (WM_RECCHANGED, WM_RECDELETED, WM_RECAPPENDED).
  void recordChangedElsewhere(int message, int64_t record);

  // Movements; false when the grid could not move.
  bool down();
  bool up();
  bool pageDown();
  bool pageUp();
  bool home();
  bool end();
  // One step in the grid's order and filter, as the dialog's navigation
  // uses it (n = +1 / -1).
  bool step(int n);

  // --- The window ----------------------------------------------------------------
  int visibleRows() const { return visible_; }
  // The window tells how many rows fit; the current record stays.
  void setVisibleRows(int rows);
  const std::vector<BrowseRow>& rows() const { return rows_; }
  int currentRow() const { return current_; }
  const std::vector<BrowseDisplayColumn>& displayColumns() const { return display_; }
  // The scroll bar: the count of records in the scope divided by 1 up to
  // 32767 records, by 10 up to 327670, by 100 above; position of the top row.
  int scrollRange();
  int scrollPos();
  int scrollDivisor();
  void userScrollTo(int position);
  bool userKey(BrowseKey key, char32_t ch = 0);
  // A click on a row (toggle: a multiple-selection click that adds or
  // removes the row).
  void userClick(int row, bool toggle = false);
  void userDoubleClick(int row, int displayColumn);
  void userSortByColumn(int displayColumn);
  void userResizeColumn(int displayColumn, int width);
  void userMoveColumn(int from, int to);
  // Shows or hides declared columns (the column-settings window).
  void userShowColumns(const std::vector<BrowseLayout::Shown>& shown);
  // Inline editing: the text typed into a cell, written through the
  // column's setter (or into its field) when the cell is left.
  Status userEditCell(int row, int displayColumn, const std::string& text);
  // Insert / click below the last row, and Delete, in the edit state.
  bool userAppendRow();
  bool userDeleteRow();

  // Counters: rows built from records, and records the work area was moved
  // to, since the grid was made.
  uint64_t rowsRead() const { return rowsRead_; }
  uint64_t recordsVisited() const { return visited_; }

  void addObserver(BrowseObserver* o);
  void removeObserver(BrowseObserver* o);

 private:
  // Where the grid stands on its work area for one operation: its order and
  // scope, restored afterwards.
  std::unique_ptr<OrderScope> position();
  bool ranged() const;
  bool passes();
  bool advance(int dir);
  int64_t firstInScope();
  int64_t lastInScope();
  int64_t nextFrom(int64_t record, int dir);
  bool inScope(int64_t record);
  int64_t nearestInScope(int64_t record);
  BrowseRow readRow();
  std::string cellText(size_t declaredIndex, Colour* rowColour);
  std::vector<BrowseRow> collect(int64_t from, int dir, int count, bool includeFrom);
  void fillAround(int64_t record, int row);
  void setRows(std::vector<BrowseRow> rows, int current);
  void positionOnCurrent();
  void buildDisplay();
  void saveLayout();
  void navigationFailed(const Status& s);
  void notifyRows();
  void notifyLayout();
  void notifyState();
  void selectionChanged(int row, int64_t record, bool selected);
  void currentChanged();
  bool seekTyped(char32_t ch);
  void lockFailed(const Status& s);
  void announce(int action, int64_t record);

  Dialog& dialog_;
  int listId_;
  xbase::WorkArea* area_;
  std::vector<BrowseColumn> columns_;
  std::vector<int> fieldIndex_;  // per declared column, -1 for blocks
  std::string name_;
  std::vector<BrowseLayout::Shown> shown_;
  std::vector<BrowseDisplayColumn> display_;
  std::vector<ColSort> colSort_;
  KeyRange scope_;
  int order_ = 0;
  bool multiple_ = false;
  bool header_ = true;
  int linesPerRow_ = 1;
  bool edit_ = false;
  bool enabled_ = true;
  int visible_ = kDefaultRows;
  std::vector<BrowseRow> rows_;
  int current_ = 0;
  std::vector<int64_t> selected_;
  mutable std::vector<int64_t> selectedSorted_;
  mutable bool sortedValid_ = true;
  std::u32string seekText_;
  bool fresh_ = false;  // rows are read from the file, not from the read-ahead
  uint64_t rowsRead_ = 0;
  uint64_t visited_ = 0;
  std::vector<BrowseObserver*> observers_;
};

}  // namespace zev::fw
