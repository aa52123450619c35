#include "output/ExportFormat.h"

#include "base/StringUtil.h"

namespace zev::output {

ExportFormat exportFormatOf(std::string_view fileName) {
  std::string_view f = trimRight(fileName);
  if (f.size() < 4) return ExportFormat::Text;
  std::string_view ending = f.substr(f.size() - 4);
  if (equalsIgnoreCase(ending, ".PDF")) return ExportFormat::Pdf;
  if (equalsIgnoreCase(ending, ".DBF")) return ExportFormat::Dbf;
  if (equalsIgnoreCase(ending, ".XLS")) return ExportFormat::Xls;
  return ExportFormat::Text;
}

}  // namespace zev::output
