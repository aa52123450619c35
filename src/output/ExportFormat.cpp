#include "output/ExportFormat.h"

#include "base/StringUtil.h"

namespace zev::output {

namespace {

bool endsWithIgnoreCase(std::string_view f, std::string_view ending) {
  return f.size() >= ending.size() && equalsIgnoreCase(f.substr(f.size() - ending.size()), ending);
}

}  // namespace

ExportFormat exportFormatOf(std::string_view fileName) {
  std::string_view f = trimRight(fileName);
  if (endsWithIgnoreCase(f, ".PDF")) return ExportFormat::Pdf;
  if (endsWithIgnoreCase(f, ".DBF")) return ExportFormat::Dbf;
  if (endsWithIgnoreCase(f, ".XLS") || endsWithIgnoreCase(f, ".XLSX")) return ExportFormat::Xls;
  return ExportFormat::Text;
}

std::filesystem::path spreadsheetFileName(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::string_view f = trimRight(name);
  if (!endsWithIgnoreCase(f, ".XLS")) return file;
  return std::string(f.substr(0, f.size() - 4)) + ".xlsx";
}

std::string spreadsheetRenameNote(const std::string& typedName, const std::filesystem::path& file) {
  if (!endsWithIgnoreCase(trimRight(typedName), ".XLS")) return "";
  return "Excel-Arbeitsmappen tragen die Endung .xlsx: die Datei heißt >" +
         spreadsheetFileName(file).filename().string() + "<.";
}

}  // namespace zev::output
