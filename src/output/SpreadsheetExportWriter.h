// An export as an Excel workbook (.xlsx, Office Open XML) written with
// libxlsxwriter: one sheet named after the title, the captions in bold as
// the first row (kept in view when scrolling), numbers as numbers with their
// decimals, dates as dates shown "dd.mm.yyyy", everything else as text
// (UTF-8, so umlauts stay); each column as wide as its longest value.
// A name the clerk ends in ".XLS" is written as the workbook of the same
// base name ending in ".xlsx" (spreadsheetFileName), because Excel warns
// about a workbook under the old ending.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "output/ExportTable.h"

namespace zev::output {

class SpreadsheetExportWriter {
 public:
  // The bytes of the workbook.
  static Result<std::string> render(const ExportTable& table);
  // The file is replaced only when the new one is complete.
  static Status write(const ExportTable& table, Platform& platform, const std::filesystem::path& file);
  // The width of each column in characters, as the sheet gets it: the
  // longest caption or value (a date 10), at least 6 and at most 60.
  static std::vector<double> columnWidths(const ExportTable& table);
};

}  // namespace zev::output
