// A layout item that prints a QR code of a field: the transfer details of a
// reminder, with umlauts, as a banking app reads them from the PDF; an empty
// field prints no code; a text too long for any QR code stops the run with
// the layout line named.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "report/LayoutParser.h"
#include "report/PdfRenderer.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "support/QrCodes.h"
#include "support/TempDir.h"

namespace zev::report {
namespace {

using namespace test;

ReportValue txt(const std::string& s) { return ReportValue::ofText(s); }

const char* kLayout = R"(report title="Zahlschein"
page size=A4 margins=20,10,15,10
font standard family="DejaVu Sans" size=10
band detail height=60 newpage
  field     0  0 120 5 : NAME
  qrcode  120  0  45 45 : CODE
)";

TEST(QrCodeItem, TheCodeInThePdfReadsBackAsItsText) {
  zev::test::TempDir dir;
  const std::string first =
      "BCD\n002\n1\nSCT\nCOBADEFFXXX\nMieterverein Köln-Süd e.V.\nDE89370400440532013000\nEUR62.50\n\n\n"
      "1000000010013 Mitglied 1000001";
  const std::string second =
      "BCD\n002\n1\nSCT\n\nMieterverein Musterstadt\nDE02120300000000202051\nEUR1234.05\n\n\n1000000047112";
  MemoryDataSource src({"NAME", "CODE"});
  src.addRow({txt("Käthe Groß"), txt(first)});
  src.addRow({txt("Ohne Code"), txt("")});
  src.addRow({txt("Jürgen Müller"), txt(second)});
  Layout layout = parseOrFail(kLayout);
  QtTextMeasurer measurer;
  auto doc = ReportEngine(layout, Platform::system()).run(src, measurer, {});
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  ASSERT_EQ(doc->pages.size(), 3u);
  const auto pdf = dir.path() / "zahlschein.pdf";
  ASSERT_TRUE(PdfRenderer::writeFile(*doc, Platform::system(), pdf).isOk());
  EXPECT_EQ(zev::test::qrCodesInPdf(pdf), (std::vector<std::string>{first, second}));
}

TEST(QrCodeItem, ATextNoCodeCanHoldStopsTheRun) {
  MemoryDataSource src({"NAME", "CODE"});
  src.addRow({txt("Zu lang"), txt(std::string(8000, 'x'))});
  Layout layout = parseOrFail(kLayout, "ZAHLSCH.RRW");
  QtTextMeasurer measurer;
  auto doc = ReportEngine(layout, Platform::system()).run(src, measurer, {});
  ASSERT_FALSE(doc.isOk());
  EXPECT_NE(doc.status().message().find("Zeile 6"), std::string::npos) << doc.status().message();
  EXPECT_NE(doc.status().message().find("QR-Code kann nicht gebildet werden"), std::string::npos);
}

// The layouts delivered with the data sets: the letter, the letter as a PDF
// per member, and the control list of a run.
TEST(QrCodeItem, TheDeliveredDunningLayoutsAreValid) {
  for (const char* name : {"MAHNA4.RRW", "MAHNA4OG.RRW", "MAHNCTRL.RRW"}) {
    auto l = LayoutParser::parseFile(Platform::system(),
                                     std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / name);
    EXPECT_TRUE(l.isOk()) << name << ": " << l.status().message();
  }
}

}  // namespace
}  // namespace zev::report
