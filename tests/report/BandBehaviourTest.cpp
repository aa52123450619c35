// How bands behave on the page: letters that run over several pages with
// their own page numbers, bands kept together or split between lines,
// address lines that close up when empty, items and bands shown only under
// a condition, pictures, and the messages of a run that goes wrong.
#include <gtest/gtest.h>

#include <QImage>

#include "ReportTestSupport.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "support/TempDir.h"

namespace zev::report {
namespace {

using namespace test;

ReportValue txt(const std::string& s) { return ReportValue::ofText(s); }

class Bands : public ::testing::Test {
 protected:
  Result<ReportDocument> print(const Layout& layout, MemoryDataSource& src) {
    ReportRunOptions options;
    options.printDate = Date::fromYmd(2024, 3, 15);
    return ReportEngine(layout, Platform::system()).run(src, measurer, options);
  }
  QtTextMeasurer measurer;
  zev::test::TempDir dir;
};

std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "Zeile " + std::to_string(i) + " des Mahnschreibens mit Umlauten: äöü ÄÖÜ ß\r\n";
  return s;
}

TEST_F(Bands, LettersRunOverPagesWithTheirOwnPageNumbers) {
  {
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString((dir / "RR_Logo_sw.bmp").string())));
  }
  Layout layout = parseOrFail(
      "report title=\"Mahnung\"\n"
      "page size=A4 margins=20,15,20,15\n"
      "font standard size=10\n"
      "group MITGLIED newpage resetpage : MITGNR\n"
      "band pageheader height=10 notfirst\n"
      "  text 0 0 170 5 : Mahnung, Fortsetzung\n"
      "band groupheader MITGLIED height=60\n"
      "  image 120 0 50 20 : RR_Logo_sw.bmp\n"
      "  field 0 30 85 25 wrap : ANSCHRIFT\n"
      "band detail height=10\n"
      "  field 0 0 170 10 grow : TEXTBLOCK\n"
      "band pagefooter height=8\n"
      "  text 0 2 170 5 align=centre : Seite {page} von {pages}\n",
      "MAHNA4.RRW", dir.path());
  MemoryDataSource src({"MITGNR", "ANSCHRIFT", "TEXTBLOCK"});
  src.addRow({txt("1000001"), txt("Herrn\r\nJürgen Müller\r\nHauptstraße 1\r\n\r\n50667 Köln"), txt(numberedLines(3))});
  src.addRow({txt("1000002"), txt("Frau\r\nKäthe Groß\r\nKönigsallee 3\r\n\r\n40212 Düsseldorf"), txt(numberedLines(150))});
  src.addRow({txt("1000003"), txt("Herrn\r\nBjörn Weiß\r\nMühlenweg 5\r\n\r\n21335 Lüneburg"), txt(numberedLines(2))});
  auto doc = print(layout, src);
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  ASSERT_GE(doc->pages.size(), 5u);

  // Page numbers per letter: 1 von 1, then 1..k von k, then 1 von 1.
  std::vector<std::string> footers;
  for (const auto& page : doc->pages)
    for (const TextRun* t : textsOf(page))
      if (t->text.rfind("Seite ", 0) == 0) footers.push_back(t->text);
  ASSERT_EQ(footers.size(), doc->pages.size());
  const int k = static_cast<int>(doc->pages.size()) - 2;
  EXPECT_EQ(footers.front(), "Seite 1 von 1");
  for (int i = 1; i <= k; ++i) EXPECT_EQ(footers[i], "Seite " + std::to_string(i) + " von " + std::to_string(k));
  EXPECT_EQ(footers.back(), "Seite 1 von 1");

  // The continuation header only on the letter's later pages; letterhead
  // and address only on its first.
  for (size_t p = 0; p < doc->pages.size(); ++p) {
    const ReportPage& page = doc->pages[p];
    bool continuation = p >= 2 && p <= static_cast<size_t>(k);
    EXPECT_EQ(pageHasText(page, "Mahnung, Fortsetzung"), continuation) << "Seite " << p + 1;
    int pictures = 0;
    for (const auto& prim : page.items)
      if (const auto* pic = std::get_if<Picture>(&prim)) {
        ++pictures;
        EXPECT_NEAR(pic->w, 40, 0.01);  // 2:1 picture kept in its proportions in 50 x 20 mm
        EXPECT_NEAR(pic->h, 20, 0.01);
      }
    EXPECT_EQ(pictures, continuation ? 0 : 1);
  }
  EXPECT_TRUE(pageHasText(doc->pages[1], "Käthe Groß"));
  EXPECT_TRUE(pageHasText(doc->pages[1], "40212 Düsseldorf"));

  // Every line of the long letter exactly once, in order, above the footer.
  int expected = 1;
  for (int p = 1; p <= k; ++p)
    for (const TextRun* t : textsOf(doc->pages[p])) {
      if (t->text.rfind("Zeile ", 0) != 0) continue;
      EXPECT_EQ(t->text, "Zeile " + std::to_string(expected) + " des Mahnschreibens mit Umlauten: äöü ÄÖÜ ß");
      EXPECT_LE(t->y + t->h, 297 - 15 - 8 + 0.01);
      ++expected;
    }
  EXPECT_EQ(expected, 151);
}

// A box around a remark shows what happens when a band does not fit: kept
// together it moves to the next page whole, otherwise it is split.
std::string remarkLayout(bool keep) {
  return std::string("page size=A5 margins=10,10,10,10\n"
                     "band detail height=12") +
         (keep ? " keep" : "") +
         "\n"
         "  field 0 0 30 5 : MITGNR\n"
         "  box 30 0 98 12 width=0.3\n"
         "  field 32 1 94 10 grow : BEMERK\n";
}

TEST_F(Bands, KeptBandsMoveWholeOthersAreSplitBetweenLines) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keep" : "split");
    Layout layout = parseOrFail(remarkLayout(keep));
    MemoryDataSource src({"MITGNR", "BEMERK"});
    for (int i = 0; i < 10; ++i) src.addRow({txt("100000" + std::to_string(i)), txt("kurz")});
    src.addRow({txt("2000000"), txt(numberedLines(20))});
    auto doc = print(layout, src);
    ASSERT_TRUE(doc.isOk()) << doc.status().message();
    ASSERT_EQ(doc->pages.size(), 2u);
    const ReportPage& first = doc->pages[0];
    const ReportPage& second = doc->pages[1];
    EXPECT_EQ(pageHasText(first, "2000000"), !keep);
    EXPECT_EQ(pageHasText(first, "Zeile 1 des Mahnschreibens mit Umlauten: äöü ÄÖÜ ß"), !keep);
    EXPECT_TRUE(pageHasText(second, "Zeile 20 des Mahnschreibens mit Umlauten: äöü ÄÖÜ ß"));
    // The frame follows the text: it ends below the last line on each page.
    for (const ReportPage* page : {&first, &second}) {
      double lastText = 0, boxBottom = 0;
      for (const auto& prim : page->items) {
        if (const auto* t = std::get_if<TextRun>(&prim)) lastText = std::max(lastText, t->y + t->h);
        if (const auto* b = std::get_if<BoxShape>(&prim)) boxBottom = std::max(boxBottom, b->y + b->h);
      }
      EXPECT_GE(boxBottom + 0.01, lastText);
      EXPECT_LE(boxBottom, 210 - 10 + 0.01);
    }
  }
}

TEST_F(Bands, EmptyAddressLinesCloseUp) {
  Layout layout = parseOrFail(
      "page size=A4 margins=20,10,20,10\n"
      "band detail height=30\n"
      "  box 0 0 85 25 width=0.2\n"
      "  field 2 2 80 5 : NAME\n"
      "  field 2 7 80 5 shrink : ZUADRESSE\n"
      "  field 2 12 80 5 : STRASSE\n"
      "  field 2 17 80 5 : ORT\n"
      "  text 90 2 40 5 : Mitglied\n"
      "  field 130 2 40 5 shrink if=\"TITEL\" : TITEL\n");
  MemoryDataSource src({"NAME", "ZUADRESSE", "STRASSE", "ORT", "TITEL"});
  src.addRow({txt("Jürgen Müller"), txt("c/o Schäfer"), txt("Hauptstraße 1"), txt("50667 Köln"), txt("Dr.")});
  src.addRow({txt("Käthe Groß"), txt("   "), txt("Königsallee 3"), txt("40212 Düsseldorf"), txt("")});
  auto doc = print(layout, src);
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  auto texts = textsOf(doc->pages[0]);
  auto yOf = [&](const std::string& s) {
    for (const TextRun* t : texts)
      if (t->text == s) return t->y;
    ADD_FAILURE() << s << " fehlt";
    return 0.0;
  };
  EXPECT_NEAR(yOf("Hauptstraße 1") - yOf("Jürgen Müller"), 10, 0.01);
  EXPECT_NEAR(yOf("Königsallee 3") - yOf("Käthe Groß"), 5, 0.01);  // the empty line gave its room
  // The second address follows the shorter first band: 30 mm, then 25 mm.
  EXPECT_NEAR(yOf("Käthe Groß") - yOf("Jürgen Müller"), 30, 0.01);
  EXPECT_TRUE(pageHasText(doc->pages[0], "Dr."));
  std::vector<double> boxes;
  for (const auto& prim : doc->pages[0].items)
    if (const auto* b = std::get_if<BoxShape>(&prim)) boxes.push_back(b->h);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NEAR(boxes[0], 25, 0.01);
  EXPECT_NEAR(boxes[1], 20, 0.01);  // the frame closes up with the lines
}

TEST_F(Bands, ConditionsHideItemsAndBands) {
  Layout layout = parseOrFail(
      "group ORT : ORT\n"
      "band groupheader ORT height=6 if=\"GRUPPENKOPF\"\n"
      "  field 0 0 50 5 : ORT\n"
      "band detail height=5\n"
      "  field 0 0 50 5 : NAME\n"
      "  text 60 0 30 5 if=\"RSV\" : mit Rechtsschutz\n"
      "band detail height=5 if=\"RSV\"\n"
      "  text 10 0 50 5 : Rechtsschutz seit 2019\n"
      "band groupfooter ORT height=6\n"
      "  count 0 0 50 5 format=\"0\" : RSV\n");
  MemoryDataSource src({"ORT", "NAME", "RSV", "GRUPPENKOPF"});
  src.addRow({txt("Köln"), txt("Müller"), ReportValue::ofLogical(true), ReportValue::ofLogical(false)});
  src.addRow({txt("Köln"), txt("Schäfer"), ReportValue::ofLogical(false), ReportValue::ofLogical(false)});
  src.addRow({txt("Köln"), txt("Weiß"), ReportValue::ofLogical(true), ReportValue::ofLogical(false)});
  auto doc = print(layout, src);
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  std::vector<std::string> texts;
  for (const TextRun* t : textsOf(doc->pages[0])) texts.push_back(t->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Müller", "mit Rechtsschutz", "Rechtsschutz seit 2019", "Schäfer", "Weiß",
                                             "mit Rechtsschutz", "Rechtsschutz seit 2019", "2"}));
}

TEST_F(Bands, TotalsAnnouncedBeforeTheirRecordsAndASummaryPage) {
  Layout layout = parseOrFail(
      "group ORT : ORT\n"
      "band title height=6\n"
      "  text 0 0 40 5 : Gesamt vorab\n"
      "  sum 40 0 30 5 format=\"#.##0,00\" : BETRAG\n"
      "band groupheader ORT height=6\n"
      "  field 0 0 40 5 : ORT\n"
      "  sum 40 0 30 5 format=\"#.##0,00\" : BETRAG\n"
      "  count 80 0 20 5 format=\"0\" :\n"
      "band detail height=5\n"
      "  field 0 0 40 5 : NAME\n"
      "  sum 40 0 30 5 over=ORT format=\"#.##0,00\" : BETRAG\n"
      "band summary height=6 newpage\n"
      "  text 0 0 40 5 : Gesamt\n"
      "  sum 40 0 30 5 format=\"#.##0,00\" : BETRAG\n");
  MemoryDataSource src({"ORT", "NAME", "BETRAG"});
  src.addRow({txt("Köln"), txt("Müller"), ReportValue::ofNumber(Decimal(1010, 2))});
  src.addRow({txt("Köln"), txt("Schäfer"), ReportValue::ofNumber(Decimal(2020, 2))});
  src.addRow({txt("Lüneburg"), txt("Weiß"), ReportValue::ofNumber(Decimal(-505, 2))});
  auto doc = print(layout, src);
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  ASSERT_EQ(doc->pages.size(), 2u);
  std::vector<std::string> first;
  for (const TextRun* t : textsOf(doc->pages[0])) first.push_back(t->text);
  // Title and group headers show the totals of what follows them; the
  // detail lines run up within their place.
  EXPECT_EQ(first, (std::vector<std::string>{"Gesamt vorab", "25,25", "Köln", "30,30", "2", "Müller", "10,10",
                                             "Schäfer", "30,30", "Lüneburg", "-5,05", "1", "Weiß", "-5,05"}));
  std::vector<std::string> second;
  for (const TextRun* t : textsOf(doc->pages[1])) second.push_back(t->text);
  EXPECT_EQ(second, (std::vector<std::string>{"Gesamt", "25,25"}));
}

TEST_F(Bands, RunErrorsNameTheLayoutLine) {
  struct Case {
    const char* layout;
    const char* message;
  } cases[] = {
      {"band detail height=5\n  field 0 0 50 5 : NAME\n  field 60 0 50 5 : VORNAMEN\n",
       "Fehler im Layout >TEST.RRW<, Zeile 3: Unbekanntes Feld oder unbekannte Funktion (Ausdruck >VORNAMEN<)"},
      {"group G : NAMEN\nband detail height=5\n",
       "Fehler im Layout >TEST.RRW<, Zeile 1: Unbekanntes Feld oder unbekannte Funktion (Ausdruck >NAMEN<)"},
      {"band summary height=5\n  sum 0 0 50 5 : NAME\n",
       "Fehler im Layout >TEST.RRW<, Zeile 2: Summe braucht eine Zahl, der Ausdruck >NAME< ergibt Text"},
      {"band detail height=25\n  image 0 0 50 20 : fehlt.png\n",
       "Fehler im Layout >TEST.RRW<, Zeile 2: Bilddatei >fehlt.png< fehlt."},
      {"band detail height=25\n  imagefield 0 0 50 20 : NAME\n",
       "Fehler im Layout >TEST.RRW<, Zeile 2: Bilddatei >Müller< fehlt."},
  };
  for (const auto& c : cases) {
    Layout layout = parseOrFail(c.layout, "TEST.RRW", dir.path());
    MemoryDataSource src({"NAME"});
    src.addRow({txt("Müller")});
    auto doc = print(layout, src);
    ASSERT_FALSE(doc.isOk()) << c.layout;
    EXPECT_EQ(doc.status().message(), c.message);
  }
}

TEST_F(Bands, AMemoWithoutBlanksIsBrokenIntoLinesWithoutLosingACharacter) {
  Layout layout = parseOrFail("band detail height=5\n  field 0 0 180 5 grow : BEMERK\n");
  std::string memo;
  for (int i = 0; memo.size() < 60000; ++i) memo += "Ä" + std::to_string(i % 10);
  MemoryDataSource src({"BEMERK"});
  src.addRow({txt(memo)});
  auto doc = print(layout, src);
  ASSERT_TRUE(doc.isOk()) << doc.status().message();
  std::string printed;
  for (const auto& page : doc->pages)
    for (const TextRun* t : textsOf(page)) {
      EXPECT_LE(measurer.width(t->font, t->text), 180.01);
      printed += t->text;
    }
  EXPECT_EQ(printed, memo);
  EXPECT_GT(doc->pages.size(), 3u);
}

TEST_F(Bands, AmountsAreNeverCutTextsAre) {
  Layout layout = parseOrFail(
      "band detail height=5\n"
      "  field 0 0 12 5 : NAME\n"
      "  field 20 0 8 5 align=right format=\"#.##0,00\" : BETRAG\n");
  MemoryDataSource src({"NAME", "BETRAG"});
  src.addRow({txt("Schmidt-Rottluff"), ReportValue::ofNumber(Decimal(123456789, 2))});
  auto doc = print(layout, src);
  ASSERT_TRUE(doc.isOk());
  auto texts = textsOf(doc->pages[0]);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_LT(texts[0]->text.size(), std::string("Schmidt-Rottluff").size());
  EXPECT_EQ(texts[0]->text, std::string("Schmidt-Rottluff").substr(0, texts[0]->text.size()));
  EXPECT_LE(measurer.width(texts[0]->font, texts[0]->text), 12.01);
  EXPECT_EQ(texts[1]->text, "1.234.567,89");  // wider than its 8 mm, but whole
}

}  // namespace
}  // namespace zev::report
