// Reading the PDFs the report runtime writes with the poppler tools.
#pragma once

#include <filesystem>
#include <string>

namespace zev::test {

// The text of the PDF (pdftotext -layout); fails the test when the tool fails.
std::string pdfText(const std::filesystem::path& pdf);
// The number of pages (pdfinfo); -1 when it tells none.
int pdfPages(const std::filesystem::path& pdf);
// Keeps the PDF's pages as PNG pictures in $ZEV_SCREENSHOT_DIR (to look at).
void keepPdfPictures(const std::filesystem::path& pdf, const std::string& name);

}  // namespace zev::test
