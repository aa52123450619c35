// The rows a table of a new data set starts with, as the template lists them.
#pragma once

#include <string>
#include <vector>

namespace zev::data {

struct StartingRow {
  int line = 0;          // line in the rows file
  int recordNumber = 0;  // from the column "#" when the file has it, else 0
  std::vector<std::string> values;  // one per column, UTF-8, placeholders unfilled
};

struct StartingRows {
  std::string table;
  std::string fileName;
  std::vector<std::string> columns;  // field names, without the record-number column
  bool hasRecordNumbers = false;
  std::vector<StartingRow> rows;

  // Position of a column, or -1.
  int columnIndex(const std::string& field) const;
  // The value of `field` in `row`, empty when the file has no such column.
  std::string value(const StartingRow& row, const std::string& field) const;
};

}  // namespace zev::data
