#include "xbase/WorkArea.h"

#include <algorithm>
#include <cstring>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/Environment.h"
#include "xbase/FieldCodec.h"
#include "xbase/TableRewriter.h"
#include "xbase/TableScanner.h"

namespace zev::xbase {
namespace {

std::string toUtf8(std::string_view cp850) {
  for (unsigned char c : cp850)
    if (c >= 0x80) return cp850ToUtf8(cp850);
  return std::string(cp850);
}

std::string typeName(char t) {
  switch (t) {
    case 'C': return "Text";
    case 'N':
    case 'F': return "Zahl";
    case 'D': return "Datum";
    case 'L': return "Logisch";
    case 'M': return "Memo";
    default: return std::string("Typ ") + t;
  }
}

}  // namespace

WorkArea::WorkArea(Environment& env, int number, std::string alias, std::unique_ptr<Table> table)
    : env_(env), number_(number), alias_(std::move(alias)), table_(std::move(table)) {
  blank_.assign(table_->recordLength(), ' ');
  for (const auto& f : table_->fields()) FieldCodec::encodeBlank(f, blank_.data());
  buffer_ = blank_;
  hideDeleted_ = env.hideDeletedByDefault();
  recNo_ = table_->knownCount() + 1;
}

WorkArea::~WorkArea() = default;

std::string WorkArea::where() const {
  return eof_ ? "Tabelle " + table_->name() : "Tabelle " + table_->name() + ", Satz " + std::to_string(recNo_);
}

// ---------------------------------------------------------------- navigation

Status WorkArea::load(uint32_t recNo, Table::ReadHint hint) {
  Status s = table_->readRecord(recNo, buffer_.data(), hint);
  if (!s.isOk()) {
    setEof();
    return s;
  }
  recNo_ = recNo;
  eof_ = false;
  return Status::ok();
}

void WorkArea::setEof() {
  recNo_ = table_->knownCount() + 1;
  eof_ = true;
  buffer_ = blank_;
}

Result<uint32_t> WorkArea::step(int dir, bool hide) {
  OrderSource* order = currentOrder();
  for (;;) {
    uint32_t r = 0;
    if (order) {
      ZEV_ASSIGN_OR_RETURN(auto next, order->skip(*this, dir));
      r = next;
    } else if (dir < 0) {
      r = recNo_ > 1 ? recNo_ - 1 : 0;
      if (r > table_->knownCount()) r = table_->knownCount();
    } else {
      r = recNo_ + 1;
      if (r > table_->knownCount()) {
        ZEV_ASSIGN_OR_RETURN(auto count, table_->refreshCount());
        if (r > count) r = 0;
      }
    }
    if (r == 0) return 0u;
    // An order leads anywhere in the file: reading ahead would fetch a window
    // of records for nearly every step, unless it goes on to the next record.
    const bool inRecordOrder = dir > 0 ? r == recNo_ + 1 : r + 1 == recNo_;
    const Table::ReadHint hint = order && !inRecordOrder ? Table::ReadHint::Single
                                 : dir > 0                ? Table::ReadHint::Forward
                                                          : Table::ReadHint::Backward;
    ZEV_RETURN_IF_ERROR(load(r, hint));
    if (!hide || !isDeleted()) return r;
  }
}

Status WorkArea::settle(uint32_t recNo, int dir, bool hide) {
  if (recNo == 0) {
    setEof();
    return Status::ok();
  }
  if (recNo > table_->knownCount()) ZEV_RETURN_IF_ERROR(table_->refreshCount());
  ZEV_RETURN_IF_ERROR(load(recNo, Table::ReadHint::Fresh));
  if (hide && isDeleted()) {
    ZEV_ASSIGN_OR_RETURN(auto r, step(dir, hide));
    if (r == 0) setEof();
  }
  return Status::ok();
}

Status WorkArea::goTop(DeletedMode deleted) {
  ZEV_RETURN_IF_ERROR(flush());
  found_ = bof_ = false;
  ZEV_ASSIGN_OR_RETURN(auto count, table_->refreshCount());
  uint32_t r = count > 0 ? 1 : 0;
  if (OrderSource* order = currentOrder()) {
    ZEV_ASSIGN_OR_RETURN(auto top, order->top());
    r = top;
  }
  ZEV_RETURN_IF_ERROR(settle(r, +1, hiding(deleted)));
  if (eof_) bof_ = true;
  return Status::ok();
}

Status WorkArea::goBottom(DeletedMode deleted) {
  ZEV_RETURN_IF_ERROR(flush());
  found_ = bof_ = false;
  ZEV_ASSIGN_OR_RETURN(auto count, table_->refreshCount());
  uint32_t r = count;
  if (OrderSource* order = currentOrder()) {
    ZEV_ASSIGN_OR_RETURN(auto bottom, order->bottom());
    r = bottom;
  }
  ZEV_RETURN_IF_ERROR(settle(r, -1, hiding(deleted)));
  if (eof_) bof_ = true;
  return Status::ok();
}

Status WorkArea::skip(int64_t n, DeletedMode deleted) {
  ZEV_RETURN_IF_ERROR(flush());
  found_ = false;
  const bool hide = hiding(deleted);
  if (n == 0) {
    if (eof_) return Status::ok();
    return load(recNo_, Table::ReadHint::Fresh);
  }
  bof_ = false;
  if (n > 0) {
    if (eof_) return Status::ok();
    for (int64_t i = 0; i < n; ++i) {
      ZEV_ASSIGN_OR_RETURN(auto r, step(+1, hide));
      if (r == 0) {
        setEof();
        return Status::ok();
      }
    }
    return Status::ok();
  }
  if (eof_ && currentOrder()) {
    // Backwards from the end of an order starts at its last key.
    ZEV_ASSIGN_OR_RETURN(auto bottom, currentOrder()->bottom());
    ZEV_RETURN_IF_ERROR(settle(bottom, -1, hide));
    if (eof_) {
      bof_ = true;
      return Status::ok();
    }
    ++n;
  }
  for (int64_t i = 0; i < -n; ++i) {
    ZEV_ASSIGN_OR_RETURN(auto r, step(-1, hide));
    if (r == 0) {
      ZEV_RETURN_IF_ERROR(goTop(deleted));
      bof_ = true;
      return Status::ok();
    }
  }
  return Status::ok();
}

Status WorkArea::goTo(uint32_t recNo) {
  ZEV_RETURN_IF_ERROR(flush());
  found_ = bof_ = false;
  if (recNo > table_->knownCount()) ZEV_RETURN_IF_ERROR(table_->refreshCount());
  if (recNo == 0 || recNo > table_->knownCount()) {
    setEof();
    return Status::ok();
  }
  return load(recNo, Table::ReadHint::Fresh);
}

Result<uint32_t> WorkArea::lastRec() {
  ZEV_ASSIGN_OR_RETURN(uint32_t n, table_->refreshCount());
  return std::max(n, table_->pendingAppend());
}

uint32_t WorkArea::recCount() const {
  auto n = table_->refreshCount();
  return std::max(n ? *n : table_->knownCount(), table_->pendingAppend());
}

// -------------------------------------------------------------------- fields

int WorkArea::fieldIndex(std::string_view name) const { return table_->fieldIndex(name); }

const FieldDef* WorkArea::field(std::string_view name) const {
  int i = fieldIndex(name);
  return i < 0 ? nullptr : &table_->fields()[static_cast<size_t>(i)];
}

const FieldDef* WorkArea::fieldAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= table_->fields().size()) return nullptr;
  return &table_->fields()[static_cast<size_t>(index)];
}

Status WorkArea::fieldError(std::string_view name) const {
  return Status::notFound("Das Feld " + std::string(name) + " gibt es in der Tabelle " + table_->name() + " nicht.");
}

Result<uint32_t> WorkArea::memoBlock(const FieldDef& f) const {
  auto block = FieldCodec::decodeMemoBlock(FieldCodec::raw(buffer_.data(), f), f);
  if (!block) return block.status().withContext(where());
  return block;
}

Result<std::string> WorkArea::memoBytes(int index) const {
  if (eof_) return std::string();
  return table_->readMemo(buffer_.data(), index, recNo_);
}

Result<FieldValue> WorkArea::get(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return get(i);
}

Result<FieldValue> WorkArea::get(int index) const {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  std::string_view raw = FieldCodec::raw(buffer_.data(), *f);
  switch (f->type) {
    case 'C': return FieldValue(toUtf8(trimRight(raw)));
    case 'N':
    case 'F': {
      auto d = FieldCodec::decodeNumber(raw, *f);
      if (!d) return d.status().withContext(where());
      return FieldValue(*d);
    }
    case 'D': return FieldValue(FieldCodec::decodeDate(raw));
    case 'L': return FieldValue(FieldCodec::decodeLogical(raw));
    default: break;
  }
  if (FieldCodec::isMemo(*f)) {
    ZEV_ASSIGN_OR_RETURN(auto m, memoBytes(index));
    return FieldValue(toUtf8(m));
  }
  return FieldValue(RawBytes{std::string(raw)});
}

Result<std::string> WorkArea::getText(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return getText(i);
}

Result<std::string> WorkArea::getText(int index) const {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  if (f->type == 'C') return toUtf8(trimRight(FieldCodec::raw(buffer_.data(), *f)));
  if (FieldCodec::isMemo(*f)) {
    ZEV_ASSIGN_OR_RETURN(auto m, memoBytes(index));
    return toUtf8(m);
  }
  return Status::invalid("Das Feld " + f->name + " ist kein Text-, sondern ein " + typeName(f->type) + "feld.");
}

Result<Decimal> WorkArea::getDecimal(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return getDecimal(i);
}

Result<Decimal> WorkArea::getDecimal(int index) const {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  if (!FieldCodec::isNumeric(*f)) return Status::invalid("Das Feld " + f->name + " ist kein Zahlenfeld.");
  auto d = FieldCodec::decodeNumber(FieldCodec::raw(buffer_.data(), *f), *f);
  if (!d) return d.status().withContext(where());
  return d;
}

Result<Money> WorkArea::getMoney(std::string_view name) const {
  ZEV_ASSIGN_OR_RETURN(auto d, getDecimal(name));
  return Money::fromDecimal(d);
}

Result<Date> WorkArea::getDate(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return getDate(i);
}

Result<Date> WorkArea::getDate(int index) const {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  if (f->type != 'D') return Status::invalid("Das Feld " + f->name + " ist kein Datumsfeld.");
  return FieldCodec::decodeDate(FieldCodec::raw(buffer_.data(), *f));
}

Result<bool> WorkArea::getLogical(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return getLogical(i);
}

Result<bool> WorkArea::getLogical(int index) const {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  if (f->type != 'L') return Status::invalid("Das Feld " + f->name + " ist kein logisches Feld.");
  return FieldCodec::decodeLogical(FieldCodec::raw(buffer_.data(), *f));
}

Result<std::string> WorkArea::getRaw(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return getRaw(i);
}

Result<std::string> WorkArea::getRaw(int index) const {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  if (FieldCodec::isMemo(*f)) return memoBytes(index);
  return std::string(FieldCodec::raw(buffer_.data(), *f));
}

// -------------------------------------------------------------------- writes

Status WorkArea::checkWritable(const FieldDef* f) const {
  if (table_->isReadOnly()) return Status::invalid("Die Tabelle " + table_->name() + " ist nur zum Lesen geöffnet.");
  if (!unmaintainedIndex_.empty()) {
    return Status::unsupported("Die Indexdatei " + unmaintainedIndex_.filename().string() +
                               " kann nicht gepflegt werden; die Tabelle " + table_->name() +
                               " ist daher nur zum Lesen geöffnet." +
                               (indexProblem_.empty() ? std::string() : " " + indexProblem_));
  }
  if (eof_) return Status::invalid("In der Tabelle " + table_->name() + " steht kein Satz zur Bearbeitung (Dateiende).");
  if (!table_->isLocked(recNo_)) return Status::invalid(where() + " ist nicht gesperrt.");
  (void)f;
  return Status::ok();
}

Status WorkArea::beginChange() {
  if (appendPending_ || changeAnnounced_) return Status::ok();
  for (auto& bag : bags_) ZEV_RETURN_IF_ERROR(bag->beforeChange(*this));
  changeAnnounced_ = true;
  return Status::ok();
}

Status WorkArea::writeMemo(const FieldDef& f, std::string_view cp850) {
  MemoFile* memo = table_->memo();
  if (!memo) return Status::corrupt(where() + ": keine Memodatei geöffnet");
  auto old = memoBlock(f);
  auto block = memo->write(cp850, old ? *old : 0);
  if (!block) return block.status().withContext(where() + ", Feld " + f.name);
  FieldCodec::encodeMemoBlock(*block, f, buffer_.data());
  dirty_ = true;
  return Status::ok();
}

Status WorkArea::put(std::string_view name, const FieldValue& value) {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return put(i, value);
}

Status WorkArea::put(int index, const FieldValue& value) {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  if (value.isRaw()) return putRaw(index, value.raw());
  ZEV_RETURN_IF_ERROR(checkWritable(f));
  auto mismatch = [&] {
    return Status::invalid("Das Feld " + f->name + " (" + typeName(f->type) + ") passt nicht zum Wert.");
  };
  if (FieldCodec::isMemo(*f)) {
    if (!value.isText()) return mismatch();
    ZEV_RETURN_IF_ERROR(beginChange());
    return writeMemo(*f, utf8ToCp850(value.text()));
  }
  // Encode into the scratch record first, so that a refused value changes
  // nothing; only the field's bytes are taken over.
  if (scratch_.size() != buffer_.size()) scratch_.resize(buffer_.size());
  uint8_t* next = scratch_.data();
  switch (f->type) {
    case 'C':
      if (!value.isText()) return mismatch();
      FieldCodec::encodeText(utf8ToCp850(value.text()), *f, next);
      break;
    case 'N':
    case 'F':
      if (!value.isNumber()) return mismatch();
      ZEV_RETURN_IF_ERROR(FieldCodec::encodeNumber(value.number(), *f, next));
      break;
    case 'D':
      if (!value.isDate()) return mismatch();
      FieldCodec::encodeDate(value.date(), *f, next);
      break;
    case 'L':
      if (!value.isLogical()) return mismatch();
      FieldCodec::encodeLogical(value.logical(), *f, next);
      break;
    default:
      return mismatch();
  }
  ZEV_RETURN_IF_ERROR(beginChange());
  std::memcpy(buffer_.data() + f->offset, next + f->offset, f->len);
  dirty_ = true;
  return Status::ok();
}

Status WorkArea::putText(std::string_view name, std::string_view utf8) { return put(name, FieldValue(std::string(utf8))); }
Status WorkArea::putDecimal(std::string_view name, const Decimal& value) { return put(name, FieldValue(value)); }
Status WorkArea::putMoney(std::string_view name, Money value) { return put(name, FieldValue(value.toDecimal())); }
Status WorkArea::putDate(std::string_view name, Date value) { return put(name, FieldValue(value)); }
Status WorkArea::putLogical(std::string_view name, bool value) { return put(name, FieldValue(value)); }

Status WorkArea::putRaw(std::string_view name, std::string_view cp850) {
  int i = fieldIndex(name);
  if (i < 0) return fieldError(name);
  return putRaw(i, cp850);
}

Status WorkArea::putRaw(int index, std::string_view cp850) {
  const FieldDef* f = fieldAt(index);
  if (!f) return fieldError(std::to_string(index + 1));
  ZEV_RETURN_IF_ERROR(checkWritable(f));
  ZEV_RETURN_IF_ERROR(beginChange());
  if (FieldCodec::isMemo(*f)) return writeMemo(*f, cp850);
  uint8_t* dst = buffer_.data() + f->offset;
  size_t n = cp850.size() < f->len ? cp850.size() : f->len;
  std::memcpy(dst, cp850.data(), n);
  std::memset(dst + n, ' ', f->len - n);
  dirty_ = true;
  return Status::ok();
}

Status WorkArea::deleteRecord() {
  ZEV_RETURN_IF_ERROR(checkWritable(nullptr));
  if (buffer_[0] == '*') return Status::ok();
  ZEV_RETURN_IF_ERROR(beginChange());
  buffer_[0] = '*';
  dirty_ = true;
  return Status::ok();
}

Status WorkArea::recall() {
  ZEV_RETURN_IF_ERROR(checkWritable(nullptr));
  if (buffer_[0] != '*') return Status::ok();
  ZEV_RETURN_IF_ERROR(beginChange());
  buffer_[0] = ' ';
  dirty_ = true;
  return Status::ok();
}

Status WorkArea::flush() {
  if (appendUnwritten_) {
    // The new record goes into the file now, filled, in one write.
    appendUnwritten_ = false;
    dirty_ = false;
    Status s = table_->finishAppend(buffer_.data());
    if (!s.isOk()) {
      appendPending_ = changeAnnounced_ = false;
      setEof();
      return s;
    }
  }
  if (dirty_) {
    ZEV_RETURN_IF_ERROR(table_->writeRecord(recNo_, buffer_.data()));
    dirty_ = false;
  }
  Status result;
  if (appendPending_) {
    appendPending_ = false;
    changeAnnounced_ = false;
    for (auto& bag : bags_) {
      Status s = bag->afterAppend(*this);
      if (result.isOk()) result = s;
    }
  } else if (changeAnnounced_) {
    changeAnnounced_ = false;
    for (auto& bag : bags_) {
      Status s = bag->afterWrite(*this);
      if (result.isOk()) result = s;
    }
  }
  return result;
}

Status WorkArea::revert() {
  dirty_ = false;
  if (appendUnwritten_) {
    // The new record was never written: it goes without a trace.
    appendUnwritten_ = appendPending_ = changeAnnounced_ = false;
    table_->cancelAppend();
    setEof();
    return Status::ok();
  }
  if (!eof_) ZEV_RETURN_IF_ERROR(load(recNo_, Table::ReadHint::Fresh));
  return flush();
}

Status WorkArea::commit() {
  Status result = flush();
  for (auto& bag : bags_) {
    Status s = bag->flush();
    if (result.isOk()) result = s;
  }
  Status s = env_.hardCommit() ? table_->sync() : table_->flushHeader();
  return result.isOk() ? s : result;
}

Status WorkArea::appendBlank(bool keepOtherLocks) {
  if (table_->isReadOnly()) return Status::invalid("Die Tabelle " + table_->name() + " ist nur zum Lesen geöffnet.");
  if (!unmaintainedIndex_.empty()) return checkWritable(nullptr);
  ZEV_RETURN_IF_ERROR(flush());
  if (!keepOtherLocks) ZEV_RETURN_IF_ERROR(releaseLocksExcept(0));
  ZEV_ASSIGN_OR_RETURN(auto r, table_->beginAppend(blank_.data()));
  appendUnwritten_ = true;
  recNo_ = r;
  buffer_ = blank_;
  eof_ = bof_ = found_ = false;
  appendPending_ = true;
  dirty_ = false;
  return Status::ok();
}

// --------------------------------------------------------------------- locks

Status WorkArea::releaseLocksExcept(uint32_t keep) {
  std::vector<uint32_t> locked(table_->lockedRecords().begin(), table_->lockedRecords().end());
  for (uint32_t r : locked)
    if (r != keep) ZEV_RETURN_IF_ERROR(table_->unlockRecord(r));
  return Status::ok();
}

Status WorkArea::lockCurrent(bool keepOthers) {
  if (eof_) return Status::invalid("In der Tabelle " + table_->name() + " steht kein Satz zum Sperren (Dateiende).");
  return lockRecord(recNo_, keepOthers);
}

Status WorkArea::lockRecord(uint32_t recNo, bool keepOthers) {
  ZEV_RETURN_IF_ERROR(flush());
  if (!keepOthers) ZEV_RETURN_IF_ERROR(releaseLocksExcept(recNo));
  if (recNo > table_->knownCount()) ZEV_RETURN_IF_ERROR(table_->refreshCount());
  if (recNo == 0 || recNo > table_->knownCount()) {
    return Status::invalid("Satz " + std::to_string(recNo) + " gibt es in der Tabelle " + table_->name() + " nicht.");
  }
  ZEV_RETURN_IF_ERROR(table_->lockRecord(recNo));
  // Another workstation may have changed the record before we got the lock.
  if (recNo == recNo_ && !eof_) return load(recNo_, Table::ReadHint::Fresh);
  return Status::ok();
}

Status WorkArea::unlockRecord(uint32_t recNo) {
  if (recNo == recNo_) ZEV_RETURN_IF_ERROR(flush());
  return table_->unlockRecord(recNo);
}

Status WorkArea::unlockAll() {
  Status s = flush();
  Status u = table_->unlockAll();
  return s.isOk() ? u : s;
}

Status WorkArea::lockFile() {
  ZEV_RETURN_IF_ERROR(flush());
  ZEV_RETURN_IF_ERROR(table_->lockFile());
  if (!eof_) return load(recNo_, Table::ReadHint::Fresh);
  return Status::ok();
}

std::vector<uint32_t> WorkArea::lockedRecords() const {
  return {table_->lockedRecords().begin(), table_->lockedRecords().end()};
}

// -------------------------------------------------------------------- orders

Status WorkArea::attachIndex(std::unique_ptr<IndexBag> bag) {
  if (!bag) return Status::invalid("Keine Indexdatei angegeben.");
  for (size_t i = 0; i < bag->orderCount(); ++i) orders_.push_back(bag->order(i));
  if (bag->isStructural() && unmaintainedIndex_ == bag->path()) {
    unmaintainedIndex_.clear();
    indexProblem_.clear();
  }
  bags_.push_back(std::move(bag));
  return Status::ok();
}

OrderSource* WorkArea::orderAt(int number) const {
  if (number < 1 || static_cast<size_t>(number) > orders_.size()) return nullptr;
  return orders_[static_cast<size_t>(number - 1)];
}

Status WorkArea::setOrder(int number) {
  if (number < 0 || static_cast<size_t>(number) > orders_.size()) {
    return Status::notFound("Die Sortierung " + std::to_string(number) + " gibt es für " + alias_ + " nicht.");
  }
  orderNumber_ = number;
  orderTag_ = number > 0 ? orders_[static_cast<size_t>(number - 1)]->tagName() : std::string();
  return Status::ok();
}

Status WorkArea::setOrder(std::string_view tagName) {
  std::string_view want = trim(tagName);
  if (want.empty()) return setOrder(0);
  for (size_t i = 0; i < orders_.size(); ++i) {
    if (equalsIgnoreCase(orders_[i]->tagName(), want)) return setOrder(static_cast<int>(i + 1));
  }
  return Status::notFound("Die Sortierung " + std::string(want) + " gibt es für " + alias_ + " nicht.");
}

Result<bool> WorkArea::seek(const SeekKey& key, SeekOptions options, DeletedMode deleted) {
  OrderSource* order = currentOrder();
  if (!order) return Status::invalid("Für " + alias_ + " ist keine Sortierung gesetzt; Suchen ist nicht möglich.");
  ZEV_RETURN_IF_ERROR(flush());
  bof_ = false;
  found_ = false;
  ZEV_ASSIGN_OR_RETURN(auto result, order->seek(key, options));
  if (result.recNo == 0) {
    setEof();
    return false;
  }
  ZEV_RETURN_IF_ERROR(settle(result.recNo, options.last ? -1 : +1, false));
  bool found = result.found;
  if (hiding(deleted) && isDeleted()) {
    ZEV_ASSIGN_OR_RETURN(auto r, step(options.last ? -1 : +1, true));
    if (r == 0) {
      setEof();
      return false;
    }
    if (found) {
      ZEV_ASSIGN_OR_RETURN(auto m, order->matches(*this, key));
      found = m;
    }
  }
  found_ = found;
  return found_;
}

Result<uint32_t> WorkArea::keyNo() {
  ZEV_RETURN_IF_ERROR(flush());
  if (eof_) return 0u;
  if (OrderSource* order = currentOrder()) return order->keyNo(*this);
  return recNo_;
}

Result<uint32_t> WorkArea::keyCount() {
  ZEV_RETURN_IF_ERROR(flush());
  if (OrderSource* order = currentOrder()) return order->keyCount();
  return table_->refreshCount();
}

Status WorkArea::setScope(const std::optional<SeekKey>& top, const std::optional<SeekKey>& bottom) {
  OrderSource* order = currentOrder();
  if (!order) return Status::invalid("Für " + alias_ + " ist keine Sortierung gesetzt.");
  return order->setScope(top, bottom);
}

Status WorkArea::clearScope() {
  if (OrderSource* order = currentOrder()) order->clearScope();
  return Status::ok();
}

Status WorkArea::goToKeyNo(uint32_t keyNo) {
  OrderSource* order = currentOrder();
  if (!order) return goTo(keyNo);
  ZEV_RETURN_IF_ERROR(flush());
  found_ = bof_ = false;
  ZEV_ASSIGN_OR_RETURN(auto r, keyNo == 0 ? Result<uint32_t>(0u) : order->recNoAtKeyNo(keyNo));
  if (r == 0) {
    setEof();
    return Status::ok();
  }
  return settle(r, +1, false);
}

Result<std::unique_ptr<IndexBag>> WorkArea::detachIndex(size_t i) {
  if (i >= bags_.size()) return Status::notFound("Die Indexdatei " + std::to_string(i + 1) + " ist nicht geöffnet.");
  ZEV_RETURN_IF_ERROR(flush());
  ZEV_RETURN_IF_ERROR(bags_[i]->flush());
  std::unique_ptr<IndexBag> bag = std::move(bags_[i]);
  bags_.erase(bags_.begin() + static_cast<std::ptrdiff_t>(i));
  refreshOrders();
  return bag;
}

void WorkArea::refreshOrders() {
  // The previous order object may be gone (a replaced tag): it is compared,
  // never used; its name was kept when it was set.
  OrderSource* previous = orderNumber_ > 0 ? orders_[static_cast<size_t>(orderNumber_ - 1)] : nullptr;
  orders_.clear();
  for (auto& bag : bags_)
    for (size_t i = 0; i < bag->orderCount(); ++i) orders_.push_back(bag->order(i));
  orderNumber_ = 0;
  if (!previous) return;
  for (size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i] == previous) orderNumber_ = static_cast<int>(i + 1);
  for (size_t i = 0; orderNumber_ == 0 && i < orders_.size(); ++i)
    if (orders_[i]->tagName() == orderTag_) orderNumber_ = static_cast<int>(i + 1);
  if (orderNumber_ == 0) orderTag_.clear();
}

TableScan& WorkArea::records() {
  if (!records_) records_ = std::make_unique<TableScanner>(*table_, alias_);
  return *records_;
}

// ------------------------------------------------------------ pack and zap

Status WorkArea::rebuildAfter(bool zapped) {
  Status result;
  for (auto& bag : bags_) {
    Status s;
    if (zapped) {
      s = bag->afterZap();
    } else {
      TableScanner scanner(*table_, alias_);
      s = bag->afterPack(scanner);
    }
    if (result.isOk()) result = s;
  }
  return result;
}

Status WorkArea::pack() {
  ZEV_RETURN_IF_ERROR(flush());
  ZEV_RETURN_IF_ERROR(TableRewriter::pack(*table_));
  setEof();
  Status s = rebuildAfter(false);
  Status t = goTop();
  return s.isOk() ? t : s;
}

Status WorkArea::zap() {
  ZEV_RETURN_IF_ERROR(flush());
  ZEV_RETURN_IF_ERROR(TableRewriter::zap(*table_));
  setEof();
  Status s = rebuildAfter(true);
  Status t = goTop();
  return s.isOk() ? t : s;
}

Status WorkArea::close() {
  Status result = flush();
  for (auto& bag : bags_) {
    Status s = bag->flush();
    if (result.isOk()) result = s;
  }
  Status s = table_->flushHeader();
  if (result.isOk()) result = s;
  s = table_->unlockAll();
  if (result.isOk()) result = s;
  orderNumber_ = 0;
  orders_.clear();
  bags_.clear();
  return result;
}

}  // namespace zev::xbase
