#include "output/ExportTarget.h"

#include "base/StringUtil.h"
#include "output/ExportFormat.h"

namespace zev::output {

namespace fs = std::filesystem;

Result<fs::path> resolveExportTarget(Platform& platform, const fs::path& folder, const std::string& name) {
  std::string text(trim(name));
  for (char& c : text)
    if (c == '\\') c = '/';
  if (text.empty()) return Status::invalid("Name Exportdatei fehlt.");
  fs::path file = text;
  if (file.is_relative()) file = folder / file;
  file = spreadsheetFileName(file.lexically_normal());
  // The limits of the file systems the program runs on: 255 bytes a name,
  // 4095 a path.
  constexpr size_t kName = 255, kPath = 4095;
  bool tooLong = file.string().size() > kPath;
  for (const auto& part : file) tooLong = tooLong || part.string().size() > kName;
  if (tooLong) return Status::invalid("Der Dateiname >" + text + "< ist zu lang.");
  if (!file.has_filename()) return Status::invalid("Name Exportdatei fehlt.");
  const fs::path dir = file.parent_path();
  if (!dir.empty() && !platform.exists(dir))
    return Status::notFound("Der Ordner >" + dir.string() + "< existiert nicht.");
  return file;
}

}  // namespace zev::output
