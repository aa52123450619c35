// An export as a spreadsheet file for a name ending in ".XLS": the XML
// spreadsheet of Excel 2003 (SpreadsheetML), which Excel and LibreOffice
// open under that name. One sheet named after the title, the captions in
// bold as the first row, numbers as numbers with their decimals, dates as
// dates (the reader's short date form, "02.03.2026" in German), everything
// else as text (UTF-8, so umlauts stay).
#pragma once

#include <filesystem>
#include <string>

#include "base/Platform.h"
#include "base/Status.h"
#include "output/ExportTable.h"

namespace zev::output {

class SpreadsheetExportWriter {
 public:
  static std::string render(const ExportTable& table);
  // The file is replaced only when the new one is complete.
  static Status write(const ExportTable& table, Platform& platform, const std::filesystem::path& file);
};

}  // namespace zev::output
