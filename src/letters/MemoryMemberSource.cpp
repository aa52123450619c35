#include "letters/MemoryMemberSource.h"

#include "base/StringUtil.h"

namespace zev::letters {
namespace {

std::string fieldKey(std::string_view table, std::string_view name) {
  return toUpperAscii(table) + "->" + toUpperAscii(name);
}

std::string lookupKey(std::string_view type, std::string_view code) {
  return std::string(trim(type)) + "|" + std::string(trim(code));
}

char typeOf(const xbase::FieldValue& v) {
  if (v.isNumber()) return 'N';
  if (v.isDate()) return 'D';
  if (v.isLogical()) return 'L';
  return 'C';
}

}  // namespace

MemoryMemberSource& MemoryMemberSource::set(std::string_view table, std::string_view name, xbase::FieldValue value) {
  const char type = typeOf(value);
  return setTyped(table, name, FieldData{type, std::move(value)});
}

MemoryMemberSource& MemoryMemberSource::setTyped(std::string_view table, std::string_view name, FieldData data) {
  addRecord(table);
  fields_[fieldKey(table, name)] = std::move(data);
  return *this;
}

MemoryMemberSource& MemoryMemberSource::addRecord(std::string_view table) {
  records_.insert(toUpperAscii(table));
  return *this;
}

MemoryMemberSource& MemoryMemberSource::removeRecord(std::string_view table) {
  records_.erase(toUpperAscii(table));
  const std::string prefix = toUpperAscii(table) + "->";
  for (auto it = fields_.lower_bound(prefix); it != fields_.end() && it->first.starts_with(prefix);)
    it = fields_.erase(it);
  return *this;
}

MemoryMemberSource& MemoryMemberSource::addLookup(std::string_view type, std::string_view code, std::string text,
                                                  std::string extra) {
  lookups_[lookupKey(type, code)] = LookupRow{std::move(text), std::move(extra)};
  return *this;
}

bool MemoryMemberSource::hasRecord(std::string_view table) const { return records_.count(toUpperAscii(table)) != 0; }

Result<FieldData> MemoryMemberSource::field(std::string_view table, std::string_view name) const {
  auto it = fields_.find(fieldKey(table, name));
  if (it == fields_.end()) return FieldData{'C', xbase::FieldValue(std::string())};
  return it->second;
}

Result<std::optional<LookupRow>> MemoryMemberSource::lookup(std::string_view type, std::string_view code) const {
  auto it = lookups_.find(lookupKey(type, code));
  if (it == lookups_.end()) return std::optional<LookupRow>();
  return std::optional<LookupRow>(it->second);
}

}  // namespace zev::letters
