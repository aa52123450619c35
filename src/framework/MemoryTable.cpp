#include "framework/MemoryTable.h"

#include "base/StringUtil.h"

namespace zev::fw {

MemoryTable& MemoryTable::field(std::string name, FieldSpec spec) {
  fields_.emplace_back(toUpperAscii(name), spec);
  return *this;
}

Value MemoryTable::emptyValue(const FieldSpec& spec) {
  switch (spec.type) {
    case 'N': return Value(Decimal(0, spec.decimals));
    case 'D': return Value(Date());
    case 'L': return Value(false);
    default: return Value(std::string());
  }
}

int64_t MemoryTable::add(const std::vector<std::pair<std::string, Value>>& values) {
  Row row;
  for (const auto& [name, spec] : fields_) row.values[name] = emptyValue(spec);
  for (const auto& [name, v] : values) row.values[toUpperAscii(name)] = v;
  rows_.push_back(std::move(row));
  if (current_ == 0) current_ = 1;
  return recordCount();
}

bool MemoryTable::isDeleted(int64_t record) const { return valid(record) && rows_[record - 1].deleted; }

void MemoryTable::lockElsewhere(int64_t record, bool held) {
  if (valid(record)) rows_[record - 1].lockedElsewhere = held;
}

std::optional<FieldSpec> MemoryTable::fieldSpec(std::string_view field) {
  for (const auto& [name, spec] : fields_)
    if (equalsIgnoreCase(name, field)) return spec;
  return std::nullopt;
}

Value MemoryTable::readField(int64_t record, std::string_view field) {
  auto spec = fieldSpec(field);
  if (!spec) return Value();
  if (!valid(record)) return emptyValue(*spec);
  return rows_[record - 1].values[toUpperAscii(field)];
}

Status MemoryTable::writeField(int64_t record, std::string_view field, const Value& v) {
  if (!fieldSpec(field)) return Status::notFound("Feld " + std::string(field) + " gibt es nicht.");
  if (!valid(record)) return Status::notFound("Datensatz " + std::to_string(record) + " gibt es nicht.");
  if (locked_ != record) return Status::locked(alias_ + "-Datensatz nicht gesperrt.");
  rows_[record - 1].values[toUpperAscii(field)] = v;
  return Status::ok();
}

bool MemoryTable::goTo(int64_t record) {
  if (!valid(record)) return false;
  current_ = record;
  return true;
}

bool MemoryTable::atEnd() { return !valid(current_); }

Status MemoryTable::lockRecord(int64_t record) {
  if (!valid(record)) return Status::notFound("Datensatz " + std::to_string(record) + " gibt es nicht.");
  if (rows_[record - 1].lockedElsewhere) return Status::locked(alias_ + "-Datensatz bereits gesperrt. ");
  locked_ = record;
  return Status::ok();
}

Result<int64_t> MemoryTable::appendBlank() {
  int64_t record = add({});
  current_ = record;
  locked_ = record;
  return record;
}

Status MemoryTable::commit() {
  ++commits_;
  return Status::ok();
}

Status MemoryTable::deleteRecord(int64_t record) {
  if (!valid(record)) return Status::notFound("Datensatz " + std::to_string(record) + " gibt es nicht.");
  if (locked_ != record) return Status::locked(alias_ + "-Datensatz nicht gesperrt.");
  rows_[record - 1].deleted = true;
  return Status::ok();
}

int64_t MemoryTable::recordAfterDelete(int64_t deleted) {
  for (int64_t r = deleted + 1; r <= recordCount(); ++r)
    if (!rows_[r - 1].deleted) return r;
  for (int64_t r = deleted - 1; r >= 1; --r)
    if (!rows_[r - 1].deleted) return r;
  return 0;
}

}  // namespace zev::fw
