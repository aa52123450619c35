#include "data/TableSpec.h"

namespace zev::data {

const char* tableKindName(TableKind kind) {
  switch (kind) {
    case TableKind::Data: return "data";
    case TableKind::Work: return "work";
    case TableKind::Clerk: return "clerk";
    case TableKind::Temp: return "temp";
  }
  return "data";
}

const FieldSpec* TableSpec::findField(const std::string& fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const TagSpec* TableSpec::findTag(const std::string& tagName) const {
  for (const auto& t : tags)
    if (t.name == tagName) return &t;
  return nullptr;
}

size_t TableSpec::recordLength() const {
  size_t n = 1;
  for (const auto& f : fields) n += f.width;
  return n;
}

bool TableSpec::hasMemo() const {
  for (const auto& f : fields)
    if (f.type == 'M') return true;
  return false;
}

}  // namespace zev::data
