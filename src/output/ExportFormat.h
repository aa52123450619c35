// The file format of an export the clerk names: the name's ending decides
// (".PDF" the printed pages, ".DBF" a dBASE table, ".XLS" a spreadsheet,
// anything else the text form of the export).
#pragma once

#include <string_view>

namespace zev::output {

enum class ExportFormat { Text, Pdf, Dbf, Xls };

ExportFormat exportFormatOf(std::string_view fileName);

}  // namespace zev::output
