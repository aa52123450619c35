#include "support/QrCodes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/CommandRun.h"

namespace zev::test {

std::vector<std::string> qrCodesInPdf(const std::filesystem::path& pdf) {
  namespace fs = std::filesystem;
  const fs::path dir = pdf.parent_path() / (pdf.stem().string() + "-seiten");
  fs::create_directories(dir);
  const CommandRun render =
      runShell("pdftoppm -r 200 -gray -png " + shellQuote(pdf.string()) + " " + shellQuote((dir / "s").string()));
  EXPECT_EQ(render.exitCode, 0) << render.output;
  std::vector<fs::path> pages;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".png") pages.push_back(e.path());
  std::sort(pages.begin(), pages.end());
  std::vector<std::string> codes;
  for (const fs::path& page : pages) {
    // --raw: the data only; binary: the bytes as encoded, no guessing of
    // the character set. zbarimg ends each code with a line break.
    const CommandRun scan = runShell("zbarimg --raw -q -Sbinary " + shellQuote(page.string()), false);
    if (scan.exitCode != 0 || scan.output.empty()) continue;
    std::string data = scan.output;
    if (data.back() == '\n') data.pop_back();
    codes.push_back(data);
  }
  return codes;
}

}  // namespace zev::test
