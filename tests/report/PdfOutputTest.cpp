// The outputs a clerk gets: a PDF that any reader shows with umlauts and the
// euro sign, page images for the preview, and printer output. The PDF is
// checked with the poppler tools, as an independent reader.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ReportTestSupport.h"
#include "base/FileIo.h"
#include "report/LayoutParser.h"
#include "report/PageImageRenderer.h"
#include "report/PdfRenderer.h"
#include "report/PrinterOutput.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "report/ValueFormatter.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::report {
namespace {

using namespace test;

class PdfOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto l = LayoutParser::parseFile(Platform::system(), layoutPath("MITGLIST.RRW"));
    ASSERT_TRUE(l.isOk()) << l.status().message();
    layout = std::move(*l);
    rows = sampleMembers(250);
    ReportRunOptions options;
    options.printDate = Date::fromYmd(2024, 3, 15);
    MemoryDataSource src = memberSource(rows);
    auto d = ReportEngine(layout, Platform::system()).run(src, measurer, options);
    ASSERT_TRUE(d.isOk()) << d.status().message();
    doc = std::move(*d);
  }

  static int pdfPages(const std::filesystem::path& pdf) {
    std::string info = runCommand("pdfinfo '" + pdf.string() + "'");
    size_t at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 6);
  }
  static std::string pdfText(const std::filesystem::path& pdf, int page) {
    std::string p = std::to_string(page);
    return runCommand("pdftotext -layout -f " + p + " -l " + p + " '" + pdf.string() + "' -");
  }

  Layout layout;
  std::vector<MemberRow> rows;
  QtTextMeasurer measurer;
  ReportDocument doc;
  zev::test::TempDir dir;
};

TEST_F(PdfOutput, MemberListAsPdfReadsBackWithUmlautsAndSums) {
  auto pdf = dir / "Mitgliederliste.pdf";
  ASSERT_TRUE(PdfRenderer::writeFile(doc, Platform::system(), pdf).isOk());
  const int pages = static_cast<int>(doc.pages.size());
  EXPECT_EQ(pdfPages(pdf), pages);
  EXPECT_NE(runCommand("pdfinfo '" + pdf.string() + "'").find("A4"), std::string::npos);
  // The fonts travel with the file.
  std::string fonts = runCommand("pdffonts '" + pdf.string() + "'");
  EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
  {
    // Columns from the right: object, generation, uni, sub, emb.
    std::istringstream lines(fonts);
    std::string line;
    int fontLines = 0;
    while (std::getline(lines, line)) {
      if (line.rfind("DejaVu", 0) != 0) continue;
      std::istringstream words(line);
      std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
      ASSERT_GE(w.size(), 6u);
      EXPECT_EQ(w[w.size() - 5], "yes") << line;  // embedded
      EXPECT_EQ(w[w.size() - 3], "yes") << line;  // with a Unicode map: text can be searched and copied
      ++fontLines;
    }
    EXPECT_GE(fontLines, 2);
  }

  std::string first = pdfText(pdf, 1);
  for (const char* s : {"Mitgliederliste", "Stand: 15.03.2024", "Mitglieds-Nr.", "Straße", "offen €", "Müller, Jürgen",
                        "Königsallee", "Mandant"})
    EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
  EXPECT_NE(first.find("Seite 1 von " + std::to_string(pages)), std::string::npos);

  Money total;
  for (const auto& r : rows) total += r.open;
  std::string last = pdfText(pdf, pages);
  EXPECT_NE(last.find("Gesamtsumme offen €"), std::string::npos) << last;
  EXPECT_NE(last.find(ValueFormatter::formatNumberPattern(total.toDecimal(), "#.##0,00 €")), std::string::npos) << last;
  EXPECT_NE(last.find("Seite " + std::to_string(pages) + " von " + std::to_string(pages)), std::string::npos);
  // The page header is there on a middle page as well.
  std::string middle = pdfText(pdf, pages / 2 + 1);
  EXPECT_NE(middle.find("Mitglieds-Nr."), std::string::npos);
  EXPECT_NE(middle.find("Übertrag"), std::string::npos);
}

// Dark pixels in a band of rows of an image: where something is printed.
int darkPixels(const QImage& img, int fromRow, int toRow) {
  int n = 0;
  for (int y = std::max(0, fromRow); y < std::min(img.height(), toRow); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

// The PNG pages are also kept as the documentation's screenshots when
// ZEV_SCREENSHOT_DIR names a folder.
void keepScreenshot(const std::filesystem::path& png, const std::string& name) {
  if (const char* out = std::getenv("ZEV_SCREENSHOT_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(out) / name, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PdfOutput, PdfPagesRenderedByPopplerShowTextWhereTheLayoutPutsIt) {
  auto pdf = dir / "liste.pdf";
  ASSERT_TRUE(PdfRenderer::writeFile(doc, Platform::system(), pdf).isOk());
  auto renderPage = [&](int page) {
    auto base = dir / ("seite" + std::to_string(page));
    runCommand("pdftoppm -r 100 -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
               pdf.string() + "' '" + base.string() + "'");
    return std::filesystem::path(base.string() + ".png");
  };
  auto page1 = renderPage(1), page2 = renderPage(2);
  QImage img(QString::fromStdString(page1.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_NEAR(img.width(), 827, 1);  // 210 mm at 100 dpi
  EXPECT_NEAR(img.height(), 1169, 1);
  auto row = [](double mm) { return static_cast<int>(mm / 25.4 * 100); };
  // Title at the top margin, the page footer above the bottom margin, white
  // margins around.
  EXPECT_GT(darkPixels(img, row(12), row(19)), 500);
  EXPECT_GT(darkPixels(img, row(297 - 12 - 7), row(297 - 12)), 300);
  EXPECT_EQ(darkPixels(img, 0, row(11)), 0);
  EXPECT_EQ(darkPixels(img, row(297 - 11.5), img.height()), 0);
  keepScreenshot(page1, "report-mitgliederliste-1.png");
  keepScreenshot(page2, "report-mitgliederliste-2.png");
}

TEST_F(PdfOutput, PreviewImagesMatchThePaperAtTheZoom) {
  auto img = PageImageRenderer::render(doc, 0, 1.0);
  ASSERT_TRUE(img.isOk());
  EXPECT_EQ(img->width(), 794);  // A4 at 96 dpi
  EXPECT_EQ(img->height(), 1123);
  auto big = PageImageRenderer::render(doc, 1, 2.0);
  ASSERT_TRUE(big.isOk());
  EXPECT_EQ(big->width(), 1587);
  EXPECT_GT(darkPixels(*big, 0, big->height()), 10000);
  auto none = PageImageRenderer::render(doc, static_cast<int>(doc.pages.size()), 1.0);
  ASSERT_FALSE(none.isOk());
  EXPECT_EQ(none.status().message(), "Seite " + std::to_string(doc.pages.size() + 1) + " gibt es nicht.");
}

TEST_F(PdfOutput, PrinterGetsThePagesOfTheRangeInCopies) {
  // A printer writing to a file stands in for a CUPS queue.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  auto out = dir / "drucker.pdf";
  printer.setOutputFileName(QString::fromStdString(out.string()));
  ASSERT_TRUE(PrinterOutput::print(doc, printer, PageRange{2, 3, 2}).isOk());
  EXPECT_EQ(pdfPages(out), 4);
  EXPECT_NE(pdfText(out, 1).find("Seite 2 von"), std::string::npos);
  EXPECT_NE(pdfText(out, 3).find("Seite 2 von"), std::string::npos);

  auto bad = PrinterOutput::print(doc, printer, PageRange{40, 50, 1});
  ASSERT_FALSE(bad.isOk());
  EXPECT_NE(bad.message().find("Der Seitenbereich 40 bis 50 enthält keine Seite."), std::string::npos);
}

TEST_F(PdfOutput, AFullDiskLeavesTheOldFileAndSaysSo) {
  auto pdf = dir / "liste.pdf";
  { std::ofstream(pdf) << "alte Liste"; }
  zev::test::TestPlatform platform;
  platform.failWritesAfter(4096);
  Status s = PdfRenderer::writeFile(doc, platform, pdf);
  ASSERT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("PDF-Datei >" + pdf.string() + "< kann nicht geschrieben werden"), std::string::npos)
      << s.message();
  auto kept = readFileBytes(Platform::system(), pdf);
  ASSERT_TRUE(kept.isOk());
  EXPECT_EQ(*kept, "alte Liste");
  EXPECT_FALSE(std::filesystem::exists(dir / "liste.pdf.tmp"));
}

TEST_F(PdfOutput, AnEmptyDocumentIsNoPdf) {
  ReportDocument empty;
  auto r = PdfRenderer::render(empty);
  ASSERT_FALSE(r.isOk());
  EXPECT_EQ(r.status().message(), "Der Bericht enthält keine Seite.");
}

}  // namespace
}  // namespace zev::report
