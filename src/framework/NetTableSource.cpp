#include "framework/NetTableSource.h"

#include "base/StringUtil.h"
#include "data/RecordChangeNotice.h"
#include "framework/OrderScope.h"
#include "xbase/WorkArea.h"

namespace zev::fw {
namespace {

Status closed(const std::string& alias) {
  return Status::invalid("Die Tabelle " + alias + " ist nicht mehr geöffnet.");
}

}  // namespace

NetTableSource::NetTableSource(data::SharedTable::Ptr table, data::RecordChangeNotice* notice)
    : table_(std::move(table)), notice_(notice) {}

NetTableSource::~NetTableSource() { unlockRecord(); }

Value NetTableSource::emptyValue(const FieldSpec& spec) {
  switch (spec.type) {
    case 'N': return Value(Decimal(0, spec.decimals));
    case 'D': return Value(Date());
    case 'L': return Value(false);
    default: return Value(std::string());
  }
}

Value NetTableSource::toValue(const xbase::FieldValue& v) {
  if (v.isText()) return Value(v.text());
  if (v.isNumber()) return Value(v.number());
  if (v.isDate()) return Value(v.date());
  if (v.isLogical()) return Value(v.logical());
  return Value();
}

xbase::FieldValue NetTableSource::toFieldValue(const Value& v) {
  if (v.isNumber()) return xbase::FieldValue(v.number());
  if (v.isDate()) return xbase::FieldValue(v.date());
  if (v.isLogical()) return xbase::FieldValue(v.logical());
  return xbase::FieldValue(v.isText() ? v.text() : std::string());
}

std::optional<FieldSpec> NetTableSource::fieldSpec(std::string_view field) {
  xbase::WorkArea* a = area();
  const xbase::FieldDef* f = a ? a->field(field) : nullptr;
  if (!f) return std::nullopt;
  return FieldSpec{f->type, f->len, f->dec};
}

Status NetTableSource::position(int64_t record) {
  xbase::WorkArea* a = area();
  if (!a) return closed(table_ ? table_->Alias : std::string());
  if (record < 1 || record > 0xFFFFFFFF) return Status::notFound("Datensatz " + std::to_string(record) + " gibt es nicht.");
  if (!a->eof() && a->recNo() == static_cast<uint32_t>(record)) return Status::ok();
  return a->goTo(static_cast<uint32_t>(record));
}

Value NetTableSource::readField(int64_t record, std::string_view field) {
  auto spec = fieldSpec(field);
  if (!spec) return Value();
  if (record == phantom_ || !position(record).isOk() || area()->eof()) return emptyValue(*spec);
  auto v = area()->get(field);
  return v ? toValue(*v) : emptyValue(*spec);
}

Status NetTableSource::writeField(int64_t record, std::string_view field, const Value& v) {
  ZEV_RETURN_IF_ERROR(position(record));
  if (area()->eof()) return Status::notFound("Datensatz " + std::to_string(record) + " gibt es nicht.");
  return area()->put(field, toFieldValue(v));
}

std::string NetTableSource::alias() { return table_ ? table_->Alias : std::string(); }

int64_t NetTableSource::currentRecord() {
  xbase::WorkArea* a = area();
  return a && !a->eof() ? a->recNo() : 0;
}

bool NetTableSource::goTo(int64_t record) {
  xbase::WorkArea* a = area();
  if (!a || record < 1 || record > 0xFFFFFFFF) return false;
  // The blank record of a new entry is left behind once another is shown
  // (its number may become a real record of another workstation).
  if (record != phantom_) phantom_ = 0;
  // Always read afresh: another workstation may have changed the record.
  return a->goTo(static_cast<uint32_t>(record)).isOk() && !a->eof();
}

bool NetTableSource::atEnd() {
  xbase::WorkArea* a = area();
  if (!a) return true;
  auto last = a->lastRec();
  return a->eof() || !last || *last == 0;
}

Status NetTableSource::lockRecord(int64_t record) {
  xbase::WorkArea* a = area();
  if (!a) return closed(alias());
  if (record < 1 || record > 0xFFFFFFFF) return Status::notFound("Datensatz " + std::to_string(record) + " gibt es nicht.");
  if (holdsLock(record)) return Status::ok();
  ZEV_RETURN_IF_ERROR(a->lockRecord(static_cast<uint32_t>(record), /*keepOthers=*/true));
  locks_.insert(record);
  return Status::ok();
}

void NetTableSource::unlockRecord() {
  xbase::WorkArea* a = area();
  if (a)
    for (int64_t r : locks_) (void)a->unlockRecord(static_cast<uint32_t>(r));
  locks_.clear();
}

bool NetTableSource::holdsLock(int64_t record) {
  xbase::WorkArea* a = area();
  return a && locks_.count(record) && a->isLocked(static_cast<uint32_t>(record));
}

bool NetTableSource::canAppend() { return area() && !area()->isReadOnly(); }
bool NetTableSource::canDelete() { return area() && !area()->isReadOnly(); }

int64_t NetTableSource::phantomRecord() {
  xbase::WorkArea* a = area();
  auto last = a ? a->lastRec() : Result<uint32_t>(0u);
  phantom_ = (last ? *last : 0) + 1;
  return phantom_;
}

Result<int64_t> NetTableSource::appendBlank() {
  xbase::WorkArea* a = area();
  if (!a) return closed(alias());
  if (Status s = a->appendBlank(/*keepOtherLocks=*/true); !s.isOk()) {
    return Status(s.code(), "Kann Datensatz nicht an " + table_->fileName() + " anhängen.\r\n" + s.message());
  }
  int64_t record = a->recNo();
  locks_.insert(record);
  phantom_ = 0;
  return record;
}

Status NetTableSource::commit() {
  xbase::WorkArea* a = area();
  return a ? a->commit() : closed(alias());
}

Status NetTableSource::deleteRecord(int64_t record) {
  ZEV_RETURN_IF_ERROR(position(record));
  return area()->deleteRecord();
}

int64_t NetTableSource::recordAfterDelete(int64_t deleted) {
  Navigation nav;
  auto next = navigate(NavStep::Next, deleted, nav);
  if (next && *next > 0) return *next;
  auto previous = navigate(NavStep::Previous, deleted, nav);
  return previous ? *previous : 0;
}

void NetTableSource::notifyChange(int action, int64_t record) {
  if (!notice_ || record < 1) return;
  (void)notice_->announce(alias(), static_cast<uint32_t>(record), static_cast<data::RecordAction>(action));
}

int NetTableSource::areaNumber() { return area() ? area()->number() : 0; }

bool NetTableSource::recordDeleted(int64_t record) {
  xbase::WorkArea* a = area();
  if (!a || !a->hidesDeleted() || !position(record).isOk() || a->eof()) return false;
  return a->isDeleted();
}

Result<int64_t> NetTableSource::navigate(NavStep step, int64_t from, const Navigation& nav) {
  xbase::WorkArea* a = area();
  if (!a) return closed(alias());
  int64_t arrived = 0;
  {
    OrderScope at(*a, nav.order, nav.range);
    ZEV_RETURN_IF_ERROR(at.status());
    switch (step) {
      case NavStep::First:
        ZEV_RETURN_IF_ERROR(a->goTop());
        if (!a->eof()) arrived = a->recNo();
        break;
      case NavStep::Last:
        ZEV_RETURN_IF_ERROR(a->goBottom());
        if (!a->eof()) arrived = a->recNo();
        break;
      case NavStep::Next:
      case NavStep::Previous: {
        if (from < 1 || from > 0xFFFFFFFF) break;
        ZEV_RETURN_IF_ERROR(a->goTo(static_cast<uint32_t>(from)));
        if (a->eof()) break;
        int dir = step == NavStep::Next ? 1 : -1;
        ZEV_RETURN_IF_ERROR(a->skip(dir));
        if (!a->eof() && !(dir < 0 && a->bof())) arrived = a->recNo();
        break;
      }
    }
  }
  // At the end of the range the table stays on the record it came from.
  if (arrived == 0 && from >= 1 && from <= 0xFFFFFFFF) (void)a->goTo(static_cast<uint32_t>(from));
  return arrived;
}

Status NetTableSource::setOrder(int order) {
  xbase::WorkArea* a = area();
  return a ? a->setOrder(order) : closed(alias());
}

}  // namespace zev::fw
