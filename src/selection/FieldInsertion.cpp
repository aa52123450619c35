#include "selection/FieldInsertion.h"

#include "base/StringUtil.h"

namespace zev::selection {

std::string fieldReference(const FieldRow& row, InsertionMode mode) {
  const std::string table = toUpperAscii(trim(row.dbfName));
  const std::string name = std::string(trim(row.fieldName));
  std::string ref = (table.empty() || table == toUpperAscii(trim(mode.mainTable))) ? name : table + "->" + name;
  if (mode.serverMode && row.type == 'C') {
    const int n = equalsIgnoreCase(name, "MITGNR") ? mode.memberNumberLength : row.length;
    ref = "LEFT(" + ref + "," + std::to_string(n) + ")";
  }
  return ref;
}

std::string fieldInsertion(const FieldRow& row, Date today, InsertionMode mode) {
  const std::string ref = fieldReference(row, mode);
  switch (row.type) {
    case 'D':
      return ref + " <= CTOD(\"" + today.toGerman() + "\")";
    case 'C':
      return ref + " = \"" + std::string(static_cast<size_t>(row.length > 0 ? row.length : 0), '.') + "\"";
    case 'N':
      return ref + " = 0";
    case 'M':
      return "\"???\" $ " + ref;
    default:
      return ref;
  }
}

std::string joinCondition(std::string_view current, std::string_view part) {
  size_t end = current.size();
  while (end > 0 && (current[end - 1] == ' ' || current[end - 1] == '\r' || current[end - 1] == '\n' ||
                     current[end - 1] == '\t'))
    --end;
  std::string_view kept = current.substr(0, end);
  if (trim(kept).empty()) return std::string(part);
  return std::string(kept) + " .and. " + std::string(part);
}

}  // namespace zev::selection
