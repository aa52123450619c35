// Dunning letters: letterhead with the association's logo, the member's
// address where the envelope's window is, the open items closing up when
// there are fewer, amounts aligned at the right, the euro sign from the
// work table's escape, and a second page with its own header when the text
// is long.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "ReportTestSupport.h"
#include "report/LayoutParser.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "support/TempDir.h"

namespace zev::report {
namespace {

using namespace test;

ReportValue txt(const std::string& s) { return ReportValue::ofText(s); }
ReportValue euro(int64_t cents) { return ReportValue::ofNumber(Decimal(cents, 2)); }

class DunningLetter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The association's logo lies in the data directory next to the layout.
    QImage logo(660, 288, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&logo);
    p.setPen(Qt::white);
    QFont f("DejaVu Sans");
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.drawText(logo.rect(), Qt::AlignCenter, "Mieterverein\nMusterstadt");
    p.end();
    ASSERT_TRUE(logo.save(QString::fromStdString((dir / "RR_Logo_sw.bmp").string()), "BMP"));
    std::filesystem::copy_file(layoutPath("MAHNA4.RRW"), dir / "MAHNA4.RRW");
    auto l = LayoutParser::parseFile(Platform::system(), dir / "MAHNA4.RRW");
    ASSERT_TRUE(l.isOk()) << l.status().message();
    layout = std::move(*l);
  }

  MemoryDataSource letters(const std::string& longText) {
    MemoryDataSource src({"MITGNR", "ANSCHRIFT", "USERNAME", "TEXTBLOCK", "TXTOP01", "OP01", "TXTOP02", "OP02",
                          "TXTOP03", "OP03", "TXTOP04", "OP04", "GESAMT", "SCHLUSS"});
    const std::string intro =
        "Sehr geehrte Frau Groß,\r\n\r\nbei der Durchsicht unserer Unterlagen haben wir festgestellt, dass die "
        "folgenden Beträge noch offen sind. Sicher handelt es sich um ein Versehen.";
    src.addRow({txt("1000002"), txt("Frau\r\nKäthe Groß\r\nKönigsallee 3\r\n\r\n40212 Düsseldorf"), txt("Schäfer"),
                txt(intro), txt("Beitrag 2024"), euro(9600), txt("Mahngebühr(en)"), euro(250),
                txt("Aufnahmegebühr"), euro(1500), txt(""), ReportValue(), euro(11350),
                txt("Bitte überweisen Sie 113,50 \\E_RR\\ bis zum 31.03.2024 auf das unten genannte Konto. Haben "
                    "Sie inzwischen gezahlt, betrachten Sie dieses Schreiben bitte als gegenstandslos.")});
    src.addRow({txt("1000005"), txt("Herrn\r\nJürgen Müller\r\nMühlenweg 5\r\n\r\n50667 Köln"), txt("Schäfer"),
                txt("Sehr geehrter Herr Müller,\r\n\r\n" + longText), txt("Beitrag 2024"), euro(9600), txt(""),
                ReportValue(), txt(""), ReportValue(), txt(""), ReportValue(), euro(9600),
                txt("Bitte überweisen Sie den Betrag bis zum 31.03.2024.")});
    return src;
  }

  zev::test::TempDir dir;
  Layout layout;
  QtTextMeasurer measurer;
};

TEST_F(DunningLetter, AddressInTheWindowAmountsAlignedEuroSignShown) {
  std::string longText;
  for (int i = 1; i <= 12; ++i)
    longText += "Absatz " + std::to_string(i) +
                ": Wir weisen darauf hin, dass nach der Satzung bei Rückständen von mehr als einem Jahresbeitrag "
                "der Ausschluss droht. Bei Fragen zu Ratenzahlungen wenden Sie sich bitte an unsere "
                "Geschäftsstelle.\r\n\r\n";
  MemoryDataSource src = letters(longText);
  ReportRunOptions options;
  options.printDate = Date::fromYmd(2024, 3, 15);
  auto doc = ReportEngine(layout, Platform::system()).run(src, measurer, options);
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  ASSERT_EQ(doc->pages.size(), 3u);  // one page for Frau Groß, two for Herrn Müller
  keepScreenshot(*doc, 0, "report-mahnung.png");

  const ReportPage& first = doc->pages[0];
  // The address lies in the window of a DIN envelope: 20 mm from the left,
  // between 45 and 90 mm from the top.
  for (const TextRun* t : textsOf(first))
    if (t->text == "Frau" || t->text == "Käthe Groß" || t->text == "40212 Düsseldorf") {
      EXPECT_NEAR(t->x, 20, 0.01);
      EXPECT_GE(t->y, 45);
      EXPECT_LE(t->y + t->h, 90);
    }
  // Three open items, the empty fourth closes up; all amounts end at the
  // same right edge.
  std::vector<const TextRun*> amounts;
  for (const TextRun* t : textsOf(first))
    if (t->text.size() > 4 && t->text.substr(t->text.size() - 4) == " €") amounts.push_back(t);
  ASSERT_EQ(amounts.size(), 4u);
  EXPECT_EQ(amounts[0]->text, "96,00 €");
  EXPECT_EQ(amounts[1]->text, "2,50 €");
  EXPECT_EQ(amounts[2]->text, "15,00 €");
  EXPECT_EQ(amounts[3]->text, "113,50 €");
  for (const TextRun* a : amounts) {
    EXPECT_EQ(a->align, Align::Right);
    EXPECT_NEAR(a->x + a->w, 20 + 160, 0.01);
  }
  EXPECT_NEAR(amounts[3]->y - amounts[2]->y, 13 - 5, 0.01);  // the empty fourth item gave its 5 mm
  bool euroSign = false;
  for (const TextRun* t : textsOf(first))
    if (t->text.find("113,50 € bis zum") != std::string::npos) euroSign = true;
  EXPECT_TRUE(euroSign);
  EXPECT_TRUE(pageHasText(first, "Seite 1 von 1"));
  EXPECT_TRUE(pageHasText(first, "15.03.2024"));

  // Herrn Müller's letter: letterhead on its first page only, the short
  // header and "Seite 2 von 2" on the second, greeting at the end.
  EXPECT_TRUE(pageHasText(doc->pages[1], "Seite 1 von 2"));
  auto count = [](const ReportPage& page, const std::string& text) {
    int n = 0;
    for (const TextRun* t : textsOf(page)) n += t->text == text;
    return n;
  };
  EXPECT_EQ(count(doc->pages[1], "Seite 1 von 2"), 1);  // footer only
  EXPECT_EQ(count(doc->pages[2], "Seite 2 von 2"), 2);  // header and footer
  EXPECT_TRUE(pageHasText(doc->pages[2], "Seite 2 von 2"));
  EXPECT_TRUE(pageHasText(doc->pages[2], "Mit freundlichen Grüßen"));
  EXPECT_FALSE(pageHasText(doc->pages[2], "Zahlungserinnerung"));
  keepScreenshot(*doc, 2, "report-mahnung-seite2.png");
}

}  // namespace
}  // namespace zev::report
