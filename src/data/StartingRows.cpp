#include "data/StartingRows.h"

namespace zev::data {

int StartingRows::columnIndex(const std::string& field) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == field) return static_cast<int>(i);
  return -1;
}

std::string StartingRows::value(const StartingRow& row, const std::string& field) const {
  int i = columnIndex(field);
  if (i < 0 || static_cast<size_t>(i) >= row.values.size()) return {};
  return row.values[static_cast<size_t>(i)];
}

}  // namespace zev::data
