// A work area: one open table with its alias, record pointer, record buffer,
// locks, attached index files and current order. Areas are made by an
// Environment (Environment::open) and live until it closes them.
//
// Record pointer: recNo() is 1..lastRec(), or lastRec()+1 at end of file
// (the buffer then shows a blank record). Deleted records are passed over by
// GoTop/GoBottom/Skip/Seek while the area hides them (the default); GoTo
// reaches any record.
//
// Changing records (the conventions of dBASE programs):
//   * shared tables need the record lock (lockCurrent / lockRecord) or the file lock
//     before a field is put; exclusive tables need no lock;
//   * the first change of a record tells the attached indexes
//     (IndexBag::beforeChange); the record is written at the next flush point
//     (commit, unlock, any movement, a lock or append of another record,
//     close), then the indexes are told again (afterWrite / afterAppend);
//   * appendBlank starts a new blank record and leaves it locked (and
//     current); the record goes into the file, filled, at the next flush
//     point, in one write. Until then other workstations wait for their own
//     appends (the append lock is held), and revert() takes it back without
//     a trace.
//   Fields are put as typed values; text is UTF-8 and converted to CP850
//   here (characters CP850 lacks become '?'), and cut to the field width as
//   dBASE does. Numbers that do not fit their field are refused.
//
// Locks never wait: lockRecord/lockFile return Locked at once when somebody
// else holds the lock. A new record lock releases the area's other record
// locks unless keepOthers is set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/DeletedMode.h"
#include "xbase/FieldValue.h"
#include "xbase/IndexBag.h"
#include "xbase/OrderSource.h"
#include "xbase/RecordSource.h"
#include "xbase/SeekKey.h"
#include "xbase/Table.h"
#include "xbase/TableScan.h"

namespace zev::xbase {

class Environment;

class WorkArea final : public RecordSource {
 public:
  WorkArea(Environment& env, int number, std::string alias, std::unique_ptr<Table> table);
  ~WorkArea() override;
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  // Identity
  int number() const { return number_; }
  const std::string& alias() const override { return alias_; }
  const std::filesystem::path& path() const { return table_->path(); }
  Table& table() { return *table_; }
  const Table& table() const { return *table_; }
  bool isExclusive() const { return table_->isExclusive(); }
  bool isReadOnly() const { return table_->isReadOnly(); }
  Environment& environment() const { return env_; }

  // Navigation
  Status goTop(DeletedMode deleted = DeletedMode::AreaSetting);
  Status goBottom(DeletedMode deleted = DeletedMode::AreaSetting);
  Status skip(int64_t n = 1, DeletedMode deleted = DeletedMode::AreaSetting);
  Status goTo(uint32_t recNo);
  uint32_t recNo() const override { return recNo_; }
  bool bof() const override { return bof_; }
  bool eof() const override { return eof_; }
  bool found() const override { return found_; }
  // Record count afresh (from the file size in shared mode).
  Result<uint32_t> lastRec();
  uint32_t recCount() const override;
  void setHideDeleted(bool hide) { hideDeleted_ = hide; }
  bool hidesDeleted() const { return hideDeleted_; }

  // Fields (names are case-insensitive)
  const std::vector<FieldDef>& fieldDefs() const override { return table_->fields(); }
  int fieldIndex(std::string_view name) const override;
  const FieldDef* field(std::string_view name) const;

  // Typed reads of the current record. Text of C fields is right-trimmed.
  Result<FieldValue> get(std::string_view name) const;
  Result<FieldValue> get(int index) const;
  Result<std::string> getText(std::string_view name) const;  // C and M fields, UTF-8
  Result<std::string> getText(int index) const;
  Result<Decimal> getDecimal(std::string_view name) const;  // N fields, with the field's decimals
  Result<Decimal> getDecimal(int index) const;
  Result<Money> getMoney(std::string_view name) const;  // N fields, rounded to cents
  Result<Date> getDate(std::string_view name) const;
  Result<Date> getDate(int index) const;
  Result<bool> getLogical(std::string_view name) const;
  Result<bool> getLogical(int index) const;
  // The stored CP850 bytes (padded); for memo fields the memo's bytes.
  Result<std::string> getRaw(std::string_view name) const;
  Result<std::string> getRaw(int index) const;

  // Typed writes to the current record (see the rules above).
  Status put(std::string_view name, const FieldValue& value);
  Status put(int index, const FieldValue& value);
  Status putText(std::string_view name, std::string_view utf8);
  Status putDecimal(std::string_view name, const Decimal& value);
  Status putMoney(std::string_view name, Money value);
  Status putDate(std::string_view name, Date value);
  Status putLogical(std::string_view name, bool value);
  // Stores CP850 bytes as they are (memo fields: the memo's bytes).
  Status putRaw(std::string_view name, std::string_view cp850);
  Status putRaw(int index, std::string_view cp850);

  // Records
  Status appendBlank(bool keepOtherLocks = false);
  Status deleteRecord();
  Status recall();
  bool isDeleted() const override { return !eof_ && buffer_[0] == '*'; }
  // Writes a pending change of the current record and tells the indexes.
  Status flush();
  // flush(), then the indexes flush, the header is written and, with hard
  // commit on (the Environment's setting), the files are synced.
  Status commit();
  // Drops a pending change of the current record (after a failed flush) and
  // reads the record again from the file.
  Status revert();

  // Locks
  Status lockCurrent(bool keepOthers = false);  // the current record
  Status lockRecord(uint32_t recNo, bool keepOthers = false);
  Status unlockRecord(uint32_t recNo);
  Status unlockAll();
  Status lockFile();
  bool isLocked(uint32_t recNo) const { return table_->isLocked(recNo); }
  bool hasFileLock() const { return table_->hasFileLock(); }
  std::vector<uint32_t> lockedRecords() const;

  // Indexes and orders. Orders are numbered 1.. over the attached files in
  // attachment order; 0 is the natural (record number) order.
  Status attachIndex(std::unique_ptr<IndexBag> bag);
  size_t indexCount() const { return bags_.size(); }
  IndexBag* index(size_t i) { return bags_[i].get(); }
  size_t orderCount() const { return orders_.size(); }
  OrderSource* orderAt(int number) const;  // 1-based; nullptr when out of range
  Status setOrder(int number);
  Status setOrder(std::string_view tagName);  // "" = natural order
  int orderNumber() const { return orderNumber_; }
  OrderSource* currentOrder() const { return orderNumber_ > 0 ? orders_[orderNumber_ - 1] : nullptr; }
  Result<bool> seek(const SeekKey& key, SeekOptions options = {}, DeletedMode deleted = DeletedMode::AreaSetting);
  Result<uint32_t> keyNo();
  Result<uint32_t> keyCount();
  Status setScope(const std::optional<SeekKey>& top, const std::optional<SeekKey>& bottom);
  Status clearScope();
  // Goes to the record at a key position of the current order within its
  // scope (1-based; natural order: the record number); Eof when out of
  // range. Browse grids use it for the scroll-bar thumb.
  Status goToKeyNo(uint32_t keyNo);
  // Takes an index file off the area (pending changes are written first);
  // the current order stays when it belongs to another file.
  Result<std::unique_ptr<IndexBag>> detachIndex(size_t i);
  // Collects the orders of the attached files anew after one of them gained
  // or lost orders (INDEX ON into an open CDX, a deleted tag); the current
  // order is kept by tag name, or natural order when it is gone.
  void refreshOrders();
  // Every record in natural order, apart from the record pointer (index
  // builds and the maintenance of unique orders).
  TableScan& records();
  // The structural CDX exists but could not be opened (no index support, or
  // the file is damaged: `problem` says how): reading works, writing is
  // refused.
  void markIndexUnmaintained(std::filesystem::path indexFile, std::string problem = {}) {
    unmaintainedIndex_ = std::move(indexFile);
    indexProblem_ = std::move(problem);
  }
  const std::filesystem::path& unmaintainedIndex() const { return unmaintainedIndex_; }
  // Why the structural CDX is not open ("" when it is, or when there is no
  // index support at all).
  const std::string& indexProblem() const { return indexProblem_; }
  // What the lengths of the table and memo files said when the table was
  // opened: "" when nothing is wrong (see Table::lengthProblem).
  const std::string& fileProblem() const { return fileProblem_; }
  void setFileProblem(std::string problem) { fileProblem_ = std::move(problem); }

  // Pack (remove deleted records, compact the memo file) and zap (remove all
  // records). Exclusive use only. Both write new files and rename them over
  // the old ones; afterwards the area stands at the top.
  Status pack();
  Status zap();

  // RecordSource
  const uint8_t* recordBytes() const override { return buffer_.data(); }
  size_t recordLength() const override { return buffer_.size(); }
  Result<std::string> memoBytes(int fieldIndex) const override;

  // Writes pending changes, releases locks and indexes; the Environment
  // calls it before it drops the area.
  Status close();

 private:
  friend class Environment;
  Status load(uint32_t recNo, Table::ReadHint hint);
  void setEof();
  bool hiding(DeletedMode mode) const {
    return mode == DeletedMode::AreaSetting ? hideDeleted_ : mode == DeletedMode::Hide;
  }
  // Moves from the current record one step in `dir` (+1/-1) through the
  // current order; returns the new record (loaded) or 0 when none.
  Result<uint32_t> step(int dir, bool hide);
  // Loads `recNo` (from an order or natural start) and passes over hidden
  // deleted records in `dir`; sets Eof when nothing is left.
  Status settle(uint32_t recNo, int dir, bool hide);
  Status checkWritable(const FieldDef* f) const;
  Status beginChange();
  Status releaseLocksExcept(uint32_t keep);
  std::string where() const;
  const FieldDef* fieldAt(int index) const;
  Status fieldError(std::string_view name) const;
  Result<uint32_t> memoBlock(const FieldDef& f) const;
  Status writeMemo(const FieldDef& f, std::string_view cp850);
  Status rebuildAfter(bool zapped);

  Environment& env_;
  int number_;
  std::string alias_;
  std::unique_ptr<Table> table_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> blank_;
  std::vector<uint8_t> scratch_;  // encoding space for put()
  uint32_t recNo_ = 1;
  bool bof_ = false, eof_ = true, found_ = false;
  bool hideDeleted_ = true;
  bool dirty_ = false;            // buffer differs from the file
  bool appendPending_ = false;    // appended, indexes not told yet
  bool appendUnwritten_ = false;  // appended, not in the file yet (Table::beginAppend)
  bool changeAnnounced_ = false;  // beforeChange made for the current record
  std::vector<std::unique_ptr<IndexBag>> bags_;
  std::vector<OrderSource*> orders_;
  int orderNumber_ = 0;
  std::string orderTag_;  // tag name of the current order
  std::unique_ptr<TableScan> records_;
  std::filesystem::path unmaintainedIndex_;
  std::string indexProblem_;
  std::string fileProblem_;
};

}  // namespace zev::xbase
