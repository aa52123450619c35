// The file format of an export the clerk names: the name's ending decides
// (".PDF" the printed pages, ".DBF" a dBASE table, ".XLS" or ".XLSX" an
// Excel workbook, anything else the text form of the export).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zev::output {

enum class ExportFormat { Text, Pdf, Dbf, Xls };

ExportFormat exportFormatOf(std::string_view fileName);

// The file a spreadsheet export is written to: a name ending in ".XLS" (any
// case) gets the ending ".xlsx" of the workbook format; any other name stays.
std::filesystem::path spreadsheetFileName(const std::filesystem::path& file);

// What the clerk is told when the typed name was changed that way ("" when
// it was not): "Excel-Arbeitsmappen tragen die Endung .xlsx: die Datei
// heißt ><name>.xlsx<."
std::string spreadsheetRenameNote(const std::string& typedName, const std::filesystem::path& file);

}  // namespace zev::output
