// Reading layout files: a full layout, and the messages an administrator
// gets for a faulty one (always with file and line).
#include <gtest/gtest.h>

#include <fstream>

#include "base/Platform.h"
#include "report/LayoutParser.h"
#include "ReportTestSupport.h"
#include "support/TempDir.h"

namespace zev::report {
namespace {

using test::layoutPath;

TEST(LayoutParser, ReadsTheMemberListLayout) {
  auto layout = LayoutParser::parseFile(Platform::system(), layoutPath("MITGLIST.RRW"));
  ASSERT_TRUE(layout.isOk()) << layout.status().message();
  EXPECT_EQ(layout->title, "Mitgliederliste");
  EXPECT_EQ(layout->page.sizeName, "A4");
  EXPECT_DOUBLE_EQ(layout->page.bodyWidth(), 180);
  EXPECT_DOUBLE_EQ(layout->page.top, 12);
  ASSERT_EQ(layout->groups.size(), 1u);
  EXPECT_EQ(layout->groups[0].expression, "VEREIN");
  EXPECT_TRUE(layout->groups[0].repeat);
  EXPECT_EQ(layout->defaultFont.size, 8.5);

  auto detail = layout->bandsOf(BandKind::Detail);
  ASSERT_EQ(detail.size(), 1u);
  const LayoutItem& name = detail[0]->items[1];
  EXPECT_EQ(name.value, "TRIM(NAME)+\", \"+VNAME");  // the expression keeps its quotes
  EXPECT_EQ(name.font.family, "DejaVu Sans");
  const LayoutItem& amount = detail[0]->items[4];
  EXPECT_EQ(amount.align, Align::Right);
  EXPECT_EQ(amount.format, "@E 99999.99");
  EXPECT_TRUE(detail[0]->items[5].grow && detail[0]->items[5].shrink && detail[0]->items[5].font.italic);

  // Sums collect over the band's group unless told otherwise.
  auto footer = layout->bandsOf(BandKind::GroupFooter);
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0]->items[3].kind, ItemKind::Count);
  EXPECT_EQ(footer[0]->items[4].scopeLevel, 1);
  auto pageFooter = layout->bandsOf(BandKind::PageFooter);
  EXPECT_EQ(pageFooter[0]->items[2].scopeLevel, -1);  // over=page
  EXPECT_EQ(pageFooter[0]->items[5].scopeLevel, 0);   // over=report
}

TEST(LayoutParser, LabelSheetAndLandscapePage) {
  auto layout = LayoutParser::parse(
      "page size=A4 landscape margins=10;10;10;10\n"
      "labels columns=3 rows=8 width=70 height=37.125 order=down skip=2\n"
      "band detail height=30\n"
      "  field 3 3 64 5 : NAME\n",
      "ETIKETT.RRW", {});
  ASSERT_FALSE(layout.isOk());  // 3 x 70 mm fit, 8 x 37 mm do not fit 210 mm of height
  EXPECT_EQ(layout.status().message(),
            "Fehler im Layout >ETIKETT.RRW<, Zeile 2: Die Etiketten passen nicht auf das Blatt (297,0 x 210,0 mm)");

  auto portrait = LayoutParser::parse(
      "page size=A4\n"
      "labels columns=3 rows=8 width=70 height=37 top=0.5 order=down skip=2\n"
      "band detail height=30\n"
      "  field 3 3 64 5 : NAME\n",
      "ETIKETT.RRW", {});
  ASSERT_TRUE(portrait.isOk()) << portrait.status().message();
  const LabelSheet& s = *portrait->labels;
  EXPECT_EQ(s.perSheet(), 24);
  EXPECT_FALSE(s.across);
  EXPECT_EQ(s.skip, 2);
  EXPECT_DOUBLE_EQ(s.vpitch, 37);  // the pitch defaults to the label size
}

struct BadLayout {
  const char* text;
  const char* message;
};

void printTo(const BadLayout& b, std::ostream* os) {
  std::string_view m = b.message;
  *os << test::asciiLabel(m.substr(m.find(": ") + 2));
}

class LayoutErrors : public ::testing::TestWithParam<BadLayout> {};

TEST_P(LayoutErrors, NameFileAndLine) {
  auto layout = LayoutParser::parse(GetParam().text, "FEHLER.RRW", {});
  ASSERT_FALSE(layout.isOk());
  EXPECT_EQ(layout.status().message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Parser, LayoutErrors,
    ::testing::Values(
        BadLayout{"band detail height=5\n  fild 0 0 10 5 : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Unbekannte Anweisung >fild<"},
        BadLayout{"# Kopf\n\nband detail height=5\n  field 0 0 zehn 5 : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 4: Zahl erwartet statt >zehn<"},
        BadLayout{"band detail height=5\n  field 0 0 10 : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Vier Zahlen (x y Breite Höhe) erwartet"},
        BadLayout{"band detail height=5\n  field 0 0 10 5\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Ausdruck nach >:< fehlt"},
        BadLayout{"text 0 0 10 5 : Hallo\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Element >text< steht vor dem ersten Band"},
        BadLayout{"band groupheader VEREIN height=5\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Gruppe >VEREIN< ist nicht definiert"},
        BadLayout{"band detail height=5\n  field 0 0 10 5 font=fett : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Unbekannte Schrift >fett<"},
        BadLayout{"band detail height=5\n  field 0 0 10 5 colour=#ff0000 : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Unbekannte Angabe >colour< bei >field<"},
        BadLayout{"band detail height=5\n  field 0 0 10 5 if=\"NAME = 'x' : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Anführungszeichen nicht geschlossen"},
        BadLayout{"band detail height=5\n  field 0 2 10 5 : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Element ragt unten aus dem Band (Bandhöhe 5,0 mm)"},
        BadLayout{"page size=A4 margins=15,10,15,10\nband detail height=5\n  field 170 0 20 5 : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 3: Element ragt rechts über den Druckbereich (180,0 mm)"},
        BadLayout{"page size=A4 margins=10,10,10,10\nband detail height=300\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Band ist höher als der Druckbereich der Seite (277,0 mm)"},
        BadLayout{"page size=B5\n", "Fehler im Layout >FEHLER.RRW<, Zeile 1: Unbekanntes Papierformat >B5< (A4, A5, A3, "
                                    "A6, Letter, Legal oder BreitexHöhe in mm)"},
        BadLayout{"band detail\n", "Fehler im Layout >FEHLER.RRW<, Zeile 1: Bandhöhe fehlt (height=...)"},
        BadLayout{"band kopf height=5\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Unbekannte Bandart >kopf< (title, pageheader, "
                  "groupheader, detail, groupfooter, summary, pagefooter)"},
        BadLayout{"band detail height=5\n  field 0 0 10 5 format=\"xyz\" : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Unbekanntes Format >xyz<"},
        BadLayout{"band summary height=5\n  sum 0 0 10 5 over=page : BETRAG\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Summe über die Seite ist nur im Seitenkopf und Seitenfuß "
                  "möglich"},
        BadLayout{"group G : VEREIN\nband summary height=5\n  sum 0 0 10 5 over=G : BETRAG\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 3: Summe über >G< ist in diesem Band nicht möglich"},
        BadLayout{"group G : VEREIN\ngroup g : ORT\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Gruppe >g< ist doppelt definiert"},
        BadLayout{"band pagefooter height=5\n  field 0 0 10 5 grow : NAME\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Im Seitenkopf und Seitenfuß wachsen und schrumpfen "
                  "Elemente nicht"},
        BadLayout{"labels columns=2 rows=2 width=50 height=30\nband pageheader height=5\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Etikettenlayouts kennen nur Detailbänder"},
        BadLayout{"page size=A6 margins=10,10,10,10\nband pageheader height=60\nband pagefooter height=68\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 3: Seitenkopf und Seitenfuß lassen auf der Seite keinen Platz "
                  "für den Inhalt"},
        BadLayout{"font f size=1\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Schriftgröße von 2 bis 200 Punkt erwartet statt >1<"},
        BadLayout{"relation table=ZEVSTAM2 order=IZEVNR : VEREIN\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Alias der Verknüpfung fehlt (relation <Alias> "
                  "table=... order=... : Schlüssel)"},
        BadLayout{"relation V order=IZEVNR : VEREIN\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Tabelle der Verknüpfung fehlt (table=...)"},
        BadLayout{"relation V table=ZEVSTAM2 : VEREIN\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Index der Verknüpfung fehlt (order=...)"},
        BadLayout{"relation V table=ZEVSTAM2 order=IZEVNR\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Schlüsselausdruck nach >:< fehlt"},
        BadLayout{"relation V table=ZEVSTAM2 order=IZEVNR key=x : VEREIN\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 1: Unbekannte Angabe >key< bei >relation<"},
        BadLayout{"relation V table=A order=I : X\nrelation v table=B order=J : Y\n",
                  "Fehler im Layout >FEHLER.RRW<, Zeile 2: Verknüpfung >V< ist doppelt definiert"},
        BadLayout{"# nur ein Kommentar\n", "Fehler im Layout >FEHLER.RRW<: Das Layout enthält kein Band"}),
    [](const ::testing::TestParamInfo<BadLayout>& info) {
      std::string_view m = info.param.message;
      return std::to_string(info.index) + "_" + test::asciiLabel(m.substr(m.find(": ") + 2));
    });

TEST(LayoutParser, QuotedValuesAndTextsAfterTheColon) {
  auto layout = LayoutParser::parse(
      "band detail height=10 if='!EMPTY(NAME)'\n"
      "  field 0 0 50 5 if=\"TITEL <> \"\"Dr.\"\"\" : NAME\n"
      "  text 0 5 50 5 : Betrag: 12,50 € (inkl. \"Gebühr\")\n"
      "  text 50 5 50 5 :\n",
      "X.RRW", {});
  ASSERT_TRUE(layout.isOk()) << layout.status().message();
  const LayoutBand& b = layout->bands[0];
  EXPECT_EQ(b.condition, "!EMPTY(NAME)");
  EXPECT_EQ(b.items[0].condition, "TITEL <> \"Dr.\"");
  EXPECT_EQ(b.items[1].value, "Betrag: 12,50 € (inkl. \"Gebühr\")");  // only the first colon separates
  EXPECT_EQ(b.items[2].value, "");
}

TEST(LayoutParser, FilesWrittenInTheWindowsCodePageAreRead) {
  zev::test::TempDir dir;
  {
    std::ofstream f(dir / "BRIEF.RRW", std::ios::binary);
    f << "band detail height=5\n  text 0 0 50 5 : Gr\xFC\xDF" "e\n";  // "Grüße" in CP1252
  }
  // The name is found whatever its case, as on the Windows share.
  auto layout = LayoutParser::parseFile(Platform::system(), dir / "brief.rrw");
  ASSERT_TRUE(layout.isOk()) << layout.status().message();
  EXPECT_EQ(layout->bands[0].items[0].value, "Grüße");
  EXPECT_EQ(layout->directory, dir.path());

  auto missing = LayoutParser::parseFile(Platform::system(), dir / "FEHLT.RRW");
  ASSERT_FALSE(missing.isOk());
  EXPECT_EQ(missing.status().message(), "Reportdatei >FEHLT.RRW< fehlt.");
}

}  // namespace
}  // namespace zev::report
