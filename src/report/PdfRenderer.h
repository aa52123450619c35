// PDF output of a laid-out report (QPdfWriter; the fonts are embedded, so
// umlauts and the euro sign show on every reader).
#pragma once

#include <filesystem>
#include <string>

#include "base/Platform.h"
#include "report/ReportDocument.h"

namespace zev::report {

class PdfRenderer {
 public:
  static Result<std::string> render(const ReportDocument& doc);
  // Writes the PDF through the platform; an existing file is replaced only
  // when the new one is complete.
  static Status writeFile(const ReportDocument& doc, Platform& platform, const std::filesystem::path& path);
};

}  // namespace zev::report
