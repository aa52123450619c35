#include "support/PdfText.h"

#include <cstdlib>

#include "support/CommandRun.h"

namespace zev::test {

std::string pdfText(const std::filesystem::path& pdf) {
  return commandOutput("pdftotext -layout " + shellQuote(pdf.string()) + " -");
}

int pdfPages(const std::filesystem::path& pdf) {
  std::string info = commandOutput("pdfinfo " + shellQuote(pdf.string()));
  auto p = info.find("Pages:");
  return p == std::string::npos ? -1 : std::atoi(info.c_str() + p + 6);
}

void keepPdfPictures(const std::filesystem::path& pdf, const std::string& name) {
  const char* dir = std::getenv("ZEV_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  commandOutput("pdftoppm -r 80 -png " + shellQuote(pdf.string()) + " " +
                shellQuote((std::filesystem::path(dir) / name).string()));
}

}  // namespace zev::test
