#include "framework/BrowseGrid.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "data/RecordChangeNotice.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/FieldText.h"
#include "framework/FrameworkTexts.h"
#include "framework/NetTableSource.h"
#include "framework/OrderScope.h"
#include "xbase/WorkArea.h"

namespace zev::fw {
namespace {

// Windows system colour 17: greyed text (deleted records).
constexpr Colour kGreyText = 0x808080;

std::string numberText(const Decimal& d, const std::string& picture) {
  if (!picture.empty()) return std::string(trim(formatPicture(d, picture)));
  return d.toString();
}

// The text of a block's value: texts, numbers, dates and logicals with the
// picture; anything else empty.
std::string valueText(const Value& v, const std::string& picture) {
  if (v.isText()) return v.text();
  if (v.isNumber()) return numberText(v.number(), picture);
  if (v.isDate()) return v.date().isEmpty() ? std::string() : v.date().toGerman();
  if (v.isLogical()) return v.logical() ? "T" : "F";
  return {};
}

// Rows read while it exists come from the file, not from the read-ahead.
struct FreshReads {
  explicit FreshReads(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FreshReads() { flag_ = before_; }
  bool& flag_;
  bool before_;
};

// "!C" + a colour number at the start of a cell colours the whole row.
bool takeRowColour(std::string& text, Colour* colour) {
  if (text.size() < 3 || text.compare(0, 2, "!C") != 0) return false;
  size_t end = 2;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == 2) return false;
  *colour = static_cast<Colour>(std::stoll(text.substr(2, end - 2)));
  text.erase(0, end);
  return true;
}

}  // namespace

BrowseGrid::BrowseGrid(Dialog& dialog, int listId, xbase::WorkArea* area, std::vector<BrowseColumn> columns,
                     std::string name, int64_t startRecord, int flags, int options, int linesPerRow)
    : dialog_(dialog),
      listId_(listId),
      area_(area),
      columns_(std::move(columns)),
      name_(std::move(name)),
      multiple_((options & kMultipleSelection) != 0),
      header_((options & kNoHeader) == 0),
      linesPerRow_(std::max(linesPerRow, 1)) {
  for (size_t i = 0; i < columns_.size(); ++i) {
    BrowseColumn& c = columns_[i];
    c.declared = static_cast<int>(i + 1);
    if (c.imageType()) c.editFlag = 0;
    else if (c.editFlag > 1) c.editFlag = 3;
    if (!c.title.empty() && c.title.front() != ' ') c.title = " " + c.title;
    fieldIndex_.push_back(area_ && !c.fieldName.empty() ? area_->fieldIndex(c.fieldName) : -1);
  }
  if (const Control* ctl = dialog_.findControl(listId); ctl && ctl->lines > 1)
    visible_ = std::max(1, ctl->lines / linesPerRow_);
  if (area_) order_ = area_->orderNumber();
  shown_ = BrowseLayout::load(dialog_.app().settings(), name_, columns_, nFixSpalten);
  buildDisplay();
  if ((flags & kNoFill) == 0) refreshAll(0, startRecord);
}

BrowseGrid::~BrowseGrid() = default;

void BrowseGrid::addObserver(BrowseObserver* o) { observers_.push_back(o); }
void BrowseGrid::removeObserver(BrowseObserver* o) { std::erase(observers_, o); }

void BrowseGrid::notifyRows() {
  for (auto* o : std::vector<BrowseObserver*>(observers_)) o->rowsChanged();
}
void BrowseGrid::notifyLayout() {
  for (auto* o : std::vector<BrowseObserver*>(observers_)) o->columnsChanged();
}
void BrowseGrid::notifyState() {
  for (auto* o : std::vector<BrowseObserver*>(observers_)) o->stateChanged();
}

// ---------------------------------------------------------------------------
// Properties

void BrowseGrid::setScope(Value first, Value last) {
  scope_.first = std::move(first);
  scope_.last = std::move(last);
  refreshAll(0, 0);
}

bool BrowseGrid::ranged() const { return order_ > 0 && scope_.hasFirst() && scope_.hasLast(); }

void BrowseGrid::setColSort(std::vector<ColSort> sorts) {
  colSort_ = std::move(sorts);
  buildDisplay();
  notifyLayout();
  if (!colSort_.empty() && colSort_.front().order != order_) (void)setIndexOrder(colSort_.front().order);
}

Status BrowseGrid::setIndexOrder(int order) {
  if (!area_) return Status::invalid("Die Liste " + name_ + " hat keine Tabelle.");
  if (order < 0 || static_cast<size_t>(order) > area_->orderCount())
    return Status::notFound("Die Sortierung " + std::to_string(order) + " gibt es für " + area_->alias() + " nicht.");
  int row = current_;
  int64_t record = currentRecord();
  auto sortedBefore = std::find_if(display_.begin(), display_.end(), [](const auto& c) { return c.sorted; });
  int declaredBefore = sortedBefore == display_.end() ? 0 : sortedBefore->declared;
  order_ = order;
  buildDisplay();
  auto sortedNow = std::find_if(display_.begin(), display_.end(), [](const auto& c) { return c.sorted; });
  int declaredNow = sortedNow == display_.end() ? 0 : sortedNow->declared;
  notifyLayout();
  if (record > 0 && inScope(record)) fillAround(record, row);
  else fillAround(firstInScope(), 0);
  if (declaredNow != declaredBefore)
    dialog_.app().postMessage(dialog_.hwnd(), WM_ORDERCHANGED, order_, listId_);
  return Status::ok();
}

void BrowseGrid::setEdit(bool on) {
  if (edit_ == on) return;
  edit_ = on;
  notifyState();
}

void BrowseGrid::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  notifyState();
}

std::string BrowseGrid::columnTitle(int declared) const {
  if (declared < 1 || declared > static_cast<int>(columns_.size())) return {};
  return columns_[static_cast<size_t>(declared - 1)].title;
}

void BrowseGrid::buildDisplay() {
  display_.clear();
  for (const auto& s : shown_) {
    const BrowseColumn& c = columns_[static_cast<size_t>(s.declared - 1)];
    BrowseDisplayColumn d;
    d.declared = s.declared;
    d.width = s.width;
    bool bound = false;
    for (const auto& cs : colSort_) {
      if (cs.declared != s.declared) continue;
      bound = true;
      if (cs.order == order_ && order_ > 0) d.sorted = true;
    }
    d.title = bound ? " * " + std::string(trim(c.title)) : c.title;
    std::replace(d.title.begin(), d.title.end(), '\r', '\n');
    d.rightAligned = c.rightAligned();
    d.editable = c.editFlag == 3;
    display_.push_back(std::move(d));
  }
}

void BrowseGrid::saveLayout() {
  if (Status s = BrowseLayout::save(dialog_.app().settings(), name_, columns_, shown_); !s.isOk())
    dialog_.app().logError("Spalten von " + name_ + " nicht gespeichert", s.message());
}

// ---------------------------------------------------------------------------
// Positioning on the work area

std::unique_ptr<OrderScope> BrowseGrid::position() {
  KeyRange range = ranged() ? scope_ : KeyRange{};
  return std::make_unique<OrderScope>(*area_, order_ > 0 ? order_ : 0, range);
}

bool BrowseGrid::passes() {
  if (area_->eof()) return false;
  return !bFilter || bFilter(area_->recNo());
}

void BrowseGrid::navigationFailed(const Status& s) {
  // A skip that fails inside the index: the grid continues in natural order
  // from the first record.
  dialog_.app().logError("Fehler(1) in QD_BROWSE " + name_ + " bei SKIPFILTER()", s.message());
  dialog_.ui().messageBox({"Fehler", "Indexschaden in " + area_->alias() + ", Index " + std::to_string(order_),
                           Buttons::Ok, MessageIcon::Stop, 0});
  order_ = 0;
  buildDisplay();
  notifyLayout();
}

// One step in `dir` through scope and filter; false at the end.
bool BrowseGrid::advance(int dir) {
  while (true) {
    Status s = area_->skip(dir);
    ++visited_;
    if (!s.isOk()) {
      navigationFailed(s);
      return false;
    }
    if (area_->eof() || (dir < 0 && area_->bof())) return false;
    if (passes()) return true;
  }
}

int64_t BrowseGrid::firstInScope() {
  if (!area_) return 0;
  auto at = position();
  if (!at->status().isOk()) return 0;
  Status s = area_->goTop();
  ++visited_;
  if (!s.isOk() || area_->eof()) return 0;
  if (passes() || advance(+1)) return area_->recNo();
  return 0;
}

int64_t BrowseGrid::lastInScope() {
  if (!area_) return 0;
  auto at = position();
  if (!at->status().isOk()) return 0;
  Status s = area_->goBottom();
  ++visited_;
  if (!s.isOk() || area_->eof()) return 0;
  if (passes() || advance(-1)) return area_->recNo();
  return 0;
}

int64_t BrowseGrid::nextFrom(int64_t record, int dir) {
  if (!area_ || record < 1) return 0;
  auto at = position();
  if (!at->status().isOk()) return 0;
  if (!area_->goTo(static_cast<uint32_t>(record)).isOk() || area_->eof()) return 0;
  return advance(dir) ? area_->recNo() : 0;
}

bool BrowseGrid::inScope(int64_t record) {
  if (!area_ || record < 1) return false;
  auto at = position();
  if (!at->status().isOk()) return false;
  if (!area_->goTo(static_cast<uint32_t>(record)).isOk() || area_->eof()) return false;
  ++visited_;
  if (area_->hidesDeleted() && area_->isDeleted()) return false;
  if (at->ranged()) {
    auto k = area_->keyNo();
    if (!k || *k == 0) return false;
  }
  return passes();
}

// The record inside scope and filter nearest to `record`: the following one,
// or the one before when none follows; for a record before the scope the
// first, behind it the last.
int64_t BrowseGrid::nearestInScope(int64_t record) {
  if (inScope(record)) return record;
  if (record >= 1 && ranged()) {
    // Where the record stands in the whole order, compared with the scope.
    uint32_t where = 0, top = 0;
    {
      OrderScope whole(*area_, order_, KeyRange{});
      if (whole.status().isOk() && area_->goTo(static_cast<uint32_t>(record)).isOk() && !area_->eof()) {
        if (auto k = area_->keyNo()) where = *k;
      }
    }
    int64_t first = firstInScope();
    if (first == 0) return 0;
    {
      OrderScope whole(*area_, order_, KeyRange{});
      if (whole.status().isOk() && area_->goTo(static_cast<uint32_t>(first)).isOk()) {
        if (auto k = area_->keyNo()) top = *k;
      }
    }
    if (where != 0 && where < top) return first;
    if (where != 0) return lastInScope();
  }
  if (int64_t next = nextFrom(record, +1)) return next;
  if (int64_t previous = nextFrom(record, -1)) return previous;
  return firstInScope();
}

// ---------------------------------------------------------------------------
// Rows

std::string BrowseGrid::cellText(size_t i, Colour* rowColour) {
  const BrowseColumn& c = columns_[i];
  xbase::WorkArea& a = *area_;
  std::string text;
  auto element = [&](const Status& s) {
    dialog_.app().logError("Fehler in der Method ELEMENT() in QD_BROWSE:(" + name_ + ")",
                            s.message() + " ALIAS: " + a.alias() + " Record: " + std::to_string(a.recNo()));
  };
  if (c.computedType()) {
    Value v = c.block ? c.block(a) : Value();
    text = valueText(v, c.picture) + " ";
  } else {
    int f = fieldIndex_[i];
    if (f < 0) return {};
    auto v = a.get(f);
    if (!v) {
      element(v.status());
      return {};
    }
    switch (c.type) {
      case 'N':
      case 'J':
      case 'M':
        text = v->isNumber() ? numberText(v->number(), c.picture) : (v->isText() ? v->text() : std::string());
        break;
      case 'D':
        text = v->isDate() && !v->date().isEmpty() ? v->date().toGerman() : std::string();
        break;
      case 'L':
        text = v->isLogical() ? (v->logical() ? "T" : "F") : std::string();
        break;
      default:
        text = v->isText() ? v->text() : v->isNumber() ? numberText(v->number(), c.picture) : std::string();
        break;
    }
  }
  std::string where = " ALIAS: " + a.alias() + " Record: " + std::to_string(a.recNo());
  std::string head = "Datenfehler in der Method ELEMENT() in QD_BROWSE:(" + name_ + ") " + c.fieldName;
  std::string laufindex = "Laufindex: " + std::to_string(i + 1);
  if (text.find('\0') != std::string::npos) {
    dialog_.app().logError(head, laufindex + " CHR(0) im Datenfeld! CHR(0) wurde für die Anzeige herausgenommen." + where);
    return {};
  }
  if (text.find('\t') != std::string::npos) {
    dialog_.app().logError(
        head, laufindex + " CHR(9)=(Tab) im Datenfeld! CHR(9) wurde für die Anzeige mit CHR(32)=Space(1) ersetzt." + where);
    std::replace(text.begin(), text.end(), '\t', ' ');
  }
  if (size_t bar = text.find('|'); bar != std::string::npos) text.erase(bar);
  takeRowColour(text, rowColour);
  if (c.rightAligned()) text = std::string(trim(text));
  return text;
}

BrowseRow BrowseGrid::readRow() {
  ++rowsRead_;
  BrowseRow row;
  row.record = area_->recNo();
  row.deleted = area_->isDeleted();
  if (row.deleted) row.rowColour = kGreyText;
  for (const auto& d : display_) {
    size_t i = static_cast<size_t>(d.declared - 1);
    Colour colour = kDefaultColour;
    std::string text = cellText(i, &colour);
    if (colour != kDefaultColour && !row.deleted) row.rowColour = colour;
    const BrowseColumn& c = columns_[i];
    Colour fore = c.textColour ? c.textColour(text, row.record) : -1;
    Colour back = c.background ? c.background(text, row.record) : -1;
    row.textColours.push_back(fore < 0 ? kDefaultColour : fore);
    row.backgrounds.push_back(back < 0 ? kDefaultColour : back);
    row.cells.push_back(std::move(text));
  }
  return row;
}

// Up to `count` rows from `from` in `dir` (the record itself first when
// includeFrom), through scope and filter.
std::vector<BrowseRow> BrowseGrid::collect(int64_t from, int dir, int count, bool includeFrom) {
  std::vector<BrowseRow> out;
  if (!area_ || from < 1 || count <= 0) return out;
  auto at = position();
  if (!at->status().isOk()) return out;
  if (!area_->goTo(static_cast<uint32_t>(from)).isOk() || area_->eof()) return out;
  ++visited_;
  if (includeFrom && passes()) out.push_back(readRow());
  while (static_cast<int>(out.size()) < count && advance(dir)) {
    // A refresh shows what other workstations wrote a moment ago.
    if (fresh_ && !area_->goTo(area_->recNo()).isOk()) break;
    out.push_back(readRow());
  }
  return out;
}

void BrowseGrid::setRows(std::vector<BrowseRow> rows, int current) {
  rows_ = std::move(rows);
  current_ = rows_.empty() ? 0 : std::clamp(current, 0, static_cast<int>(rows_.size()) - 1);
  positionOnCurrent();
  notifyRows();
}

void BrowseGrid::positionOnCurrent() {
  if (!area_ || rows_.empty()) return;
  uint32_t r = static_cast<uint32_t>(rows_[static_cast<size_t>(current_)].record);
  if (area_->eof() || area_->recNo() != r) (void)area_->goTo(r);
}

// The record on row `row` (as far as the records around it allow), the
// window filled around it.
void BrowseGrid::fillAround(int64_t record, int row) {
  if (record < 1) {
    setRows({}, 0);
    return;
  }
  row = std::clamp(row, 0, visible_ - 1);
  std::vector<BrowseRow> before = collect(record, -1, row, false);
  std::vector<BrowseRow> after = collect(record, +1, visible_ - static_cast<int>(before.size()), true);
  if (after.empty()) {
    setRows({}, 0);
    return;
  }
  int missing = visible_ - static_cast<int>(before.size() + after.size());
  if (missing > 0 && !before.empty()) {
    auto more = collect(before.back().record, -1, missing, false);
    before.insert(before.end(), more.begin(), more.end());
  } else if (missing > 0 && before.empty()) {
    before = collect(record, -1, missing, false);
  }
  if (static_cast<int>(before.size()) > visible_ - static_cast<int>(after.size()))
    before.resize(static_cast<size_t>(std::max(0, visible_ - static_cast<int>(after.size()))));
  std::vector<BrowseRow> rows(before.rbegin(), before.rend());
  int current = static_cast<int>(rows.size());
  rows.insert(rows.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
  setRows(std::move(rows), current);
}

void BrowseGrid::refreshAll(int, int64_t record) {
  FreshReads fresh(fresh_);
  selected_.clear();
  sortedValid_ = false;
  seekText_.clear();
  if (!area_) {
    setRows({}, 0);
    return;
  }
  if (record <= 0) record = area_->eof() ? 0 : area_->recNo();
  int64_t start = record > 0 ? nearestInScope(record) : firstInScope();
  fillAround(start, 0);
  if (rows_.empty() && bSelChange) bSelChange(-1, 0);
}

void BrowseGrid::refreshPage() {
  FreshReads fresh(fresh_);
  if (rows_.empty()) {
    refreshAll(0, 0);
    return;
  }
  int row = current_;
  int64_t record = rows_[static_cast<size_t>(current_)].record;
  int64_t start = nearestInScope(record);
  fillAround(start, start == record ? row : 0);
}

void BrowseGrid::refreshLine() {
  if (rows_.empty() || !area_) return;
  BrowseRow& r = rows_[static_cast<size_t>(current_)];
  auto at = position();
  if (!area_->goTo(static_cast<uint32_t>(r.record)).isOk() || area_->eof()) return;
  if (area_->hidesDeleted() && area_->isDeleted()) {
    refreshPage();
    return;
  }
  r = readRow();
  notifyRows();
}

void BrowseGrid::recordChangedElsewhere(int message, int64_t record) {
  if (edit_ || !area_) return;
  auto visible = std::find_if(rows_.begin(), rows_.end(), [&](const BrowseRow& r) { return r.record == record; });
  if (message == WM_RECCHANGED && visible == rows_.end()) return;
  if (message == WM_RECCHANGED && visible - rows_.begin() == current_) {
    refreshLine();
    return;
  }
  refreshPage();
}

bool BrowseGrid::goToRecord(int64_t record) {
  if (!area_) return false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].record == record) {
      current_ = static_cast<int>(i);
      positionOnCurrent();
      notifyRows();
      return true;
    }
  }
  int64_t start = nearestInScope(record);
  fillAround(start, 0);
  return start == record;
}

bool BrowseGrid::seekKey(const Value& key, bool soft) {
  if (!area_ || order_ == 0) return false;
  auto k = OrderScope::seekKeyOf(key);
  if (!k) return false;
  int64_t record = 0;
  bool found = false;
  {
    auto at = position();
    if (!at->status().isOk()) return false;
    auto r = area_->seek(*k, xbase::SeekOptions{soft, false});
    ++visited_;
    if (!r) {
      navigationFailed(r.status());
      return false;
    }
    found = *r;
    if (!area_->eof()) {
      record = area_->recNo();
      if (!passes() && advance(+1)) record = area_->recNo();
      else if (!passes()) record = 0;
    }
  }
  if (record == 0 && soft) record = lastInScope();
  if (record == 0) return false;
  fillAround(record, 0);
  if (bSelChange && !rows_.empty()) bSelChange(current_, currentRecord());
  return found;
}

// ---------------------------------------------------------------------------
// Movements

bool BrowseGrid::down() {
  if (rows_.empty()) return false;
  if (current_ < static_cast<int>(rows_.size()) - 1) {
    ++current_;
    currentChanged();
    return true;
  }
  auto next = collect(rows_.back().record, +1, 1, false);
  if (next.empty()) return false;
  rows_.push_back(std::move(next.front()));
  if (static_cast<int>(rows_.size()) > visible_) rows_.erase(rows_.begin());
  current_ = static_cast<int>(rows_.size()) - 1;
  currentChanged();
  return true;
}

bool BrowseGrid::up() {
  if (rows_.empty()) return false;
  if (current_ > 0) {
    --current_;
    currentChanged();
    return true;
  }
  auto previous = collect(rows_.front().record, -1, 1, false);
  if (previous.empty()) return false;
  rows_.insert(rows_.begin(), std::move(previous.front()));
  if (static_cast<int>(rows_.size()) > visible_) rows_.pop_back();
  current_ = 0;
  currentChanged();
  return true;
}

bool BrowseGrid::pageDown() {
  if (rows_.empty()) return false;
  auto more = collect(rows_.back().record, +1, visible_, false);
  if (more.empty()) {
    if (current_ == static_cast<int>(rows_.size()) - 1) return false;
    current_ = static_cast<int>(rows_.size()) - 1;
    currentChanged();
    return true;
  }
  int row = current_;
  std::vector<BrowseRow> rows;
  size_t keep = static_cast<size_t>(std::max(0, visible_ - static_cast<int>(more.size())));
  keep = std::min(keep, rows_.size());
  rows.insert(rows.end(), std::make_move_iterator(rows_.end() - static_cast<std::ptrdiff_t>(keep)),
              std::make_move_iterator(rows_.end()));
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  if (static_cast<int>(more.size()) < visible_) row = static_cast<int>(rows.size()) - 1;
  setRows(std::move(rows), row);
  currentChanged();
  return true;
}

bool BrowseGrid::pageUp() {
  if (rows_.empty()) return false;
  auto more = collect(rows_.front().record, -1, visible_, false);
  if (more.empty()) {
    if (current_ == 0) return false;
    current_ = 0;
    currentChanged();
    return true;
  }
  int row = current_;
  std::vector<BrowseRow> rows(std::make_move_iterator(more.rbegin()), std::make_move_iterator(more.rend()));
  size_t keep = static_cast<size_t>(std::max(0, visible_ - static_cast<int>(more.size())));
  keep = std::min(keep, rows_.size());
  rows.insert(rows.end(), std::make_move_iterator(rows_.begin()),
              std::make_move_iterator(rows_.begin() + static_cast<std::ptrdiff_t>(keep)));
  if (static_cast<int>(more.size()) < visible_) row = 0;
  setRows(std::move(rows), row);
  currentChanged();
  return true;
}

bool BrowseGrid::home() {
  int64_t first = firstInScope();
  if (first == 0) return false;
  fillAround(first, 0);
  currentChanged();
  return true;
}

bool BrowseGrid::end() {
  int64_t last = lastInScope();
  if (last == 0) return false;
  fillAround(last, visible_ - 1);
  currentChanged();
  return true;
}

bool BrowseGrid::step(int n) { return n > 0 ? down() : n < 0 ? up() : false; }

void BrowseGrid::currentChanged() {
  positionOnCurrent();
  notifyRows();
  if (bSelChange) bSelChange(rows_.empty() ? -1 : current_, currentRecord());
}

void BrowseGrid::setVisibleRows(int rows) {
  rows = std::max(rows, 1);
  if (rows == visible_) return;
  visible_ = rows;
  if (rows_.empty()) {
    refreshPage();
    return;
  }
  int64_t record = rows_[static_cast<size_t>(current_)].record;
  fillAround(record, std::min(current_, visible_ - 1));
}

// ---------------------------------------------------------------------------
// Scroll bar

int64_t BrowseGrid::totalCount() {
  if (!area_) return 0;
  auto at = position();
  if (!at->status().isOk()) return 0;
  auto n = area_->keyCount();
  positionOnCurrent();
  return n ? static_cast<int64_t>(*n) : 0;
}

int BrowseGrid::scrollDivisor() {
  int64_t n = totalCount();
  return n <= 32767 ? 1 : n <= 327670 ? 10 : 100;
}

int BrowseGrid::scrollRange() {
  int64_t n = totalCount();
  int divisor = n <= 32767 ? 1 : n <= 327670 ? 10 : 100;
  return static_cast<int>(n / divisor);
}

int BrowseGrid::scrollPos() {
  if (rows_.empty() || !area_) return 0;
  uint32_t keyPos = 0;
  {
    auto at = position();
    if (area_->goTo(static_cast<uint32_t>(rows_.front().record)).isOk() && !area_->eof()) {
      if (auto k = area_->keyNo()) keyPos = *k;
    }
  }
  positionOnCurrent();
  return keyPos == 0 ? 0 : static_cast<int>((keyPos - 1) / static_cast<uint32_t>(scrollDivisor()));
}

void BrowseGrid::userScrollTo(int pos) {
  if (!area_ || !enabled_) return;
  int range = scrollRange();
  if (range <= 0) return;
  if (pos >= range) {
    end();
    return;
  }
  uint64_t keyNo = static_cast<uint64_t>(std::max(pos, 0)) * static_cast<uint64_t>(scrollDivisor()) + 1;
  int64_t record = 0;
  {
    auto at = position();
    if (!at->status().isOk()) return;
    if (xbase::OrderSource* order = area_->currentOrder()) {
      auto r = order->recNoAtKeyNo(static_cast<uint32_t>(keyNo));
      if (r && *r > 0) record = *r;
    } else {
      record = static_cast<int64_t>(keyNo);
    }
  }
  if (record == 0) return;
  int64_t start = nearestInScope(record);
  fillAround(start, 0);
  currentChanged();
}

// ---------------------------------------------------------------------------
// Keyboard and mouse

bool BrowseGrid::seekTyped(char32_t ch) {
  if (!lSeekChar || order_ == 0) return false;
  std::u32string lower = seekText_;
  lower.push_back(ch >= U'A' && ch <= U'Z' ? ch + 32 : ch);
  std::u32string upper = seekText_;
  upper.push_back(ch >= U'a' && ch <= U'z' ? ch - 32 : ch);
  auto text = [&](const std::u32string& t) {
    std::string s = IndexVorWert;
    for (char32_t c : t) appendUtf8(s, c);
    return s;
  };
  bool letter = (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
  // A letter is tried in lower case first and taken in upper case when the
  // lower-case text finds nothing.
  if (letter && seekKey(Value(text(lower)), false)) {
    seekText_ = lower;
    return true;
  }
  seekText_ = letter ? upper : lower;
  seekKey(Value(text(seekText_)), true);
  return true;
}

bool BrowseGrid::userKey(BrowseKey key, char32_t ch) {
  if (!enabled_) return false;
  if (key != BrowseKey::Char && key != BrowseKey::Backspace) seekText_.clear();
  switch (key) {
    case BrowseKey::Up: return up();
    case BrowseKey::Down: return down();
    case BrowseKey::PageUp: return pageUp();
    case BrowseKey::PageDown: return pageDown();
    case BrowseKey::Home: return home();
    case BrowseKey::End: return end();
    case BrowseKey::Char: return seekTyped(ch);
    case BrowseKey::Backspace:
      if (seekText_.empty()) return false;
      seekText_.pop_back();
      if (seekText_.empty()) return true;
      {
        std::string s = IndexVorWert;
        for (char32_t c : seekText_) appendUtf8(s, c);
        seekKey(Value(s), true);
      }
      return true;
    case BrowseKey::Insert: return edit_ && userAppendRow();
    case BrowseKey::Delete: return edit_ && userDeleteRow();
    case BrowseKey::Space:
      if (!multiple_ || rows_.empty()) return false;
      userClick(current_, true);
      return true;
  }
  return false;
}

void BrowseGrid::userClick(int row, bool toggle) {
  if (!enabled_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
  int64_t record = rows_[static_cast<size_t>(row)].record;
  if (bLBDownBlock && !bLBDownBlock(record)) return;
  seekText_.clear();
  current_ = row;
  if (multiple_ && toggle) {
    bool now = !isSelected(record);
    if (now) selected_.push_back(record);
    else std::erase(selected_, record);
    sortedValid_ = false;
    selectionChanged(row, record, now);
  }
  currentChanged();
}

void BrowseGrid::userDoubleClick(int row, int displayColumn) {
  if (!enabled_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
  if (row != current_) userClick(row);
  int declared = displayColumn >= 0 && displayColumn < static_cast<int>(display_.size())
                     ? display_[static_cast<size_t>(displayColumn)].declared
                     : 0;
  if (bDblClkBlock) bDblClkBlock(currentRecord(), declared, area_ ? area_->number() : 0);
}

void BrowseGrid::userSortByColumn(int displayColumn) {
  if (displayColumn < 0 || displayColumn >= static_cast<int>(display_.size())) return;
  int declared = display_[static_cast<size_t>(displayColumn)].declared;
  for (const auto& cs : colSort_) {
    if (cs.declared == declared) {
      if (cs.order != order_) (void)setIndexOrder(cs.order);
      return;
    }
  }
}

void BrowseGrid::userResizeColumn(int displayColumn, int width) {
  if (!Col_Resize || displayColumn < 0 || displayColumn >= static_cast<int>(shown_.size())) return;
  width = std::max(width, kMinColumnWidth);
  if (shown_[static_cast<size_t>(displayColumn)].width == width) return;
  shown_[static_cast<size_t>(displayColumn)].width = width;
  display_[static_cast<size_t>(displayColumn)].width = width;
  saveLayout();
  notifyLayout();
}

void BrowseGrid::userMoveColumn(int from, int to) {
  int n = static_cast<int>(shown_.size());
  int fixed = std::min(nFixSpalten, n);
  if (!Col_Change || from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  // Never before (or out of) the fixed columns.
  if (from < fixed) return;
  to = std::max(to, fixed);
  auto s = shown_[static_cast<size_t>(from)];
  shown_.erase(shown_.begin() + from);
  shown_.insert(shown_.begin() + to, s);
  buildDisplay();
  for (auto& row : rows_) {
    auto cell = std::move(row.cells[static_cast<size_t>(from)]);
    auto fore = row.textColours[static_cast<size_t>(from)];
    auto back = row.backgrounds[static_cast<size_t>(from)];
    row.cells.erase(row.cells.begin() + from);
    row.textColours.erase(row.textColours.begin() + from);
    row.backgrounds.erase(row.backgrounds.begin() + from);
    row.cells.insert(row.cells.begin() + to, std::move(cell));
    row.textColours.insert(row.textColours.begin() + to, fore);
    row.backgrounds.insert(row.backgrounds.begin() + to, back);
  }
  saveLayout();
  notifyLayout();
  notifyRows();
}

void BrowseGrid::userShowColumns(const std::vector<BrowseLayout::Shown>& shown) {
  std::vector<BrowseLayout::Shown> valid;
  for (const auto& s : shown)
    if (s.declared >= 1 && s.declared <= static_cast<int>(columns_.size()) && s.width > 0) valid.push_back(s);
  if (valid.empty()) return;
  shown_ = std::move(valid);
  buildDisplay();
  saveLayout();
  notifyLayout();
  refreshPage();
}

// ---------------------------------------------------------------------------
// Selection

bool BrowseGrid::isSelected(int64_t record) const {
  if (bSetSelection) return bSetSelection(record);
  if (!sortedValid_) {
    selectedSorted_ = selected_;
    std::sort(selectedSorted_.begin(), selectedSorted_.end());
    sortedValid_ = true;
  }
  return std::binary_search(selectedSorted_.begin(), selectedSorted_.end(), record);
}

void BrowseGrid::selectionChanged(int row, int64_t record, bool selected) {
  if (bSelectChange) bSelectChange(row, record, selected);
  notifyRows();
}

int64_t BrowseGrid::selectAll() {
  if (!multiple_ || edit_ || rows_.empty() || !area_) return 0;
  WaitCursor wait(dialog_.ui());
  selected_.clear();
  // Every record of the scope, however many: the selection is not cut off.
  {
    auto at = position();
    if (at->status().isOk() && area_->goTop().isOk() && !area_->eof()) {
      ++visited_;
      if (passes()) selected_.push_back(area_->recNo());
      while (advance(+1)) selected_.push_back(area_->recNo());
    }
  }
  sortedValid_ = false;
  positionOnCurrent();
  int64_t n = static_cast<int64_t>(selected_.size());
  dialog_.app().showStatusHint(std::to_string(n) + (n == 1 ? " Datensatz ausgewählt." : " Datensätze ausgewählt."));
  selectionChanged(current_, currentRecord(), true);
  return n;
}

void BrowseGrid::selectNone() {
  selected_.clear();
  sortedValid_ = false;
  selectionChanged(current_, currentRecord(), false);
}

int64_t BrowseGrid::currentRecord() const {
  if (!rows_.empty()) return rows_[static_cast<size_t>(current_)].record;
  if (multiple_ && !selected_.empty()) return selected_.front();
  return 0;
}

// ---------------------------------------------------------------------------
// Inline editing

void BrowseGrid::lockFailed(const Status& s) {
  std::string text = s.code() == StatusCode::Locked ? frameworkText(kTextRecordLocked) : s.message();
  dialog_.ui().messageBox({area_->alias(), text, Buttons::Ok, MessageIcon::Exclamation, 0});
}

void BrowseGrid::announce(int action, int64_t record) {
  if (data::RecordChangeNotice* notice = dialog_.app().changeNotice())
    (void)notice->announce(area_->alias(), static_cast<uint32_t>(record), static_cast<data::RecordAction>(action));
}

Status BrowseGrid::userEditCell(int row, int displayColumn, const std::string& text) {
  if (!edit_ || !area_ || row < 0 || row >= static_cast<int>(rows_.size()) || displayColumn < 0 ||
      displayColumn >= static_cast<int>(display_.size()))
    return Status::invalid("Die Zelle kann nicht bearbeitet werden.");
  const BrowseColumn& c = columns_[static_cast<size_t>(display_[static_cast<size_t>(displayColumn)].declared - 1)];
  if (c.editFlag != 3) return Status::invalid("Die Spalte " + std::string(trim(c.title)) + " kann nicht bearbeitet werden.");
  current_ = row;
  int64_t record = rows_[static_cast<size_t>(row)].record;
  Status s;
  if (c.setter) {
    s = c.setter(record, text);
  } else {
    const xbase::FieldDef* f = area_->field(c.fieldName);
    if (!f) return Status::notFound("Feld " + c.fieldName + " gibt es nicht.");
    FieldSpec spec{f->type, f->len, f->dec};
    auto v = toFieldValue(Value(text), spec, dialog_.app().currentYear(), toUpperAscii(c.fieldName));
    if (!v) {
      dialog_.ui().messageBox({frameworkText(kTextError), v.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
      return v.status();
    }
    bool held = area_->isLocked(static_cast<uint32_t>(record));
    if (Status l = held ? Status::ok() : area_->lockRecord(static_cast<uint32_t>(record), true); !l.isOk()) {
      lockFailed(l);
      return l;
    }
    s = area_->goTo(static_cast<uint32_t>(record));
    if (s.isOk()) s = area_->put(c.fieldName, NetTableSource::toFieldValue(*v));
    if (s.isOk()) s = area_->commit();
    if (!held) (void)area_->unlockRecord(static_cast<uint32_t>(record));
    if (s.isOk()) announce(USR_EDIT, record);
  }
  if (!s.isOk()) dialog_.ui().messageBox({area_->alias(), s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  refreshLine();
  return s;
}

bool BrowseGrid::userAppendRow() {
  if (!edit_ || !lAddRec || !area_) return false;
  if (bDelAdd && !bDelAdd(0)) return false;
  int64_t record = 0;
  if (bAppendData) {
    auto r = bAppendData();
    if (!r) {
      dialog_.ui().messageBox({area_->alias(), r.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
      return false;
    }
    record = *r;
  } else {
    if (Status s = area_->appendBlank(true); !s.isOk()) {
      dialog_.ui().messageBox({area_->alias(), "Kann Datensatz nicht an " + area_->alias() + " anhängen.\r\n" + s.message(),
                               Buttons::Ok, MessageIcon::Exclamation, 0});
      return false;
    }
    record = area_->recNo();
    (void)area_->commit();
    (void)area_->unlockRecord(static_cast<uint32_t>(record));
    announce(USR_NEW, record);
  }
  if (record > 0) goToRecord(record);
  return record > 0;
}

bool BrowseGrid::userDeleteRow() {
  if (!edit_ || rows_.empty() || !area_) return false;
  int64_t record = currentRecord();
  if (bDelAdd && !bDelAdd(record)) return false;
  bool held = area_->isLocked(static_cast<uint32_t>(record));
  if (Status l = held ? Status::ok() : area_->lockRecord(static_cast<uint32_t>(record), true); !l.isOk()) {
    lockFailed(l);
    return false;
  }
  Status s = area_->goTo(static_cast<uint32_t>(record));
  if (s.isOk()) s = area_->deleteRecord();
  if (s.isOk()) s = area_->commit();
  if (!held) (void)area_->unlockRecord(static_cast<uint32_t>(record));
  if (!s.isOk()) {
    dialog_.ui().messageBox({area_->alias(), s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return false;
  }
  announce(USR_DEL, record);
  refreshPage();
  return true;
}

}  // namespace zev::fw
