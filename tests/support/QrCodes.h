// The QR codes printed in a PDF, read back the way a banking app would see
// them: every page rendered at 200 dpi (pdftoppm) and scanned by zbarimg.
// One entry per code found, its bytes as encoded; pages without a code give
// nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zev::test {

std::vector<std::string> qrCodesInPdf(const std::filesystem::path& pdf);

}  // namespace zev::test
