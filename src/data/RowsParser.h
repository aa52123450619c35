// Reads one rows file of the data-set template (rows/<TABLE>.rows).
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "data/StartingRows.h"
#include "data/TableSpec.h"

namespace zev::data {

class RowsParser {
 public:
  // The first meaningful line names the columns ("columns A | B | C"; a
  // column "#" holds record numbers); every further line is one row with one
  // cell per column, separated by "|". Cells are trimmed; a cell in double
  // quotes keeps its blanks and may hold "|" ("" stands for one quote).
  // Values are checked against the table's fields unless they hold a
  // placeholder "${...}".
  static Result<StartingRows> parse(std::string_view text, const std::string& fileName, const TableSpec& table);
};

}  // namespace zev::data
