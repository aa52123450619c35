// "Liste exportieren": the member list's detail rows as a CSV file for a
// spreadsheet, in the code page the receiver asks for.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "base/CodePage.h"
#include "base/FileIo.h"
#include "report/CsvExporter.h"
#include "report/LayoutParser.h"
#include "report/ReportEngine.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::report {
namespace {

using namespace test;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (size_t crlf; (crlf = text.find("\r\n", pos)) != std::string::npos; pos = crlf + 2)
    out.push_back(text.substr(pos, crlf - pos));
  EXPECT_EQ(pos, text.size()) << "the last line ends with CR LF";
  return out;
}

class CsvExport : public ::testing::Test {
 protected:
  void SetUp() override {
    auto l = LayoutParser::parseFile(Platform::system(), layoutPath("MITGLIST.RRW"));
    ASSERT_TRUE(l.isOk()) << l.status().message();
    layout = std::move(*l);
    rows = sampleMembers(250);
    MemoryDataSource src = memberSource(rows);
    auto f = ReportEngine(layout, Platform::system()).collect(src);
    ASSERT_TRUE(f.isOk()) << f.status().message();
    flow = std::move(*f);
  }
  Layout layout;
  std::vector<MemberRow> rows;
  ReportFlow flow;
};

TEST_F(CsvExport, OneLinePerMemberWithDecimalCommaAndQuotes) {
  CsvOptions o;
  o.encoding = ExportEncoding::Utf8;
  std::string bytes = CsvExporter::render(flow, o);
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  auto ls = lines(bytes.substr(3));
  ASSERT_EQ(ls.size(), 1u + 250u);
  EXPECT_EQ(ls[0], "Mitgliedsnummer;Name;Straße;Ort;Offen;Bemerkung");
  EXPECT_EQ(ls[1], "1000001;Müller, Jürgen;Hauptstraße 1;10000 Köln;0,10;");
  // Negative amounts, and a remark with separator and quotes in quotes.
  const MemberRow& r = rows[3];
  EXPECT_EQ(ls[4], r.mitgnr + ";" + r.name + ", " + r.vname + ";" + r.strasse + ";" + r.plz + " " + r.ort + ";-12,89;" +
                       "\"Hinweis für " + r.vname + ": Zahlt in Raten; Rückfragen \"\"bitte\"\" über die "
                       "Geschäftsstelle in " + r.ort + ". Unterlagen liegen vor.\"");
}

TEST_F(CsvExport, CodePagesOfTheReceiver) {
  struct Case {
    ExportEncoding encoding;
    std::string mueller;  // "Müller, Jürgen" in the code page
  } cases[] = {{ExportEncoding::Cp1252, "M\xFCller, J\xFCrgen"}, {ExportEncoding::Cp850, "M\x81ller, J\x81rgen"}};
  for (const auto& c : cases) {
    CsvOptions o;
    o.encoding = c.encoding;
    o.header = false;
    o.quoteAllText = true;
    auto ls = lines(CsvExporter::render(flow, o));
    ASSERT_EQ(ls.size(), 250u);
    EXPECT_EQ(ls[0].rfind("\"1000001\";\"" + c.mueller + "\";", 0), 0u) << ls[0];
  }
}

TEST_F(CsvExport, WritingToAFullDiskKeepsTheOldFile) {
  zev::test::TempDir dir;
  auto file = dir / "mitglieder.csv";
  ASSERT_TRUE(CsvExporter::writeFile(flow, {}, Platform::system(), file).isOk());
  auto first = readFileBytes(Platform::system(), file);
  ASSERT_TRUE(first.isOk());
  EXPECT_EQ(lines(codePageToUtf8(*first, CodePage::Cp1252)).size(), 251u);

  zev::test::TestPlatform platform;
  platform.failWritesAfter(1000);
  Status s = CsvExporter::writeFile(flow, {}, platform, file);
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message().rfind("Kann auf " + file.string() + " nicht schreiben", 0), 0u) << s.message();
  auto kept = readFileBytes(Platform::system(), file);
  ASSERT_TRUE(kept.isOk());
  EXPECT_EQ(*kept, *first);
}

TEST_F(CsvExport, HiddenDetailsAndLeftOutFields) {
  Layout l = parseOrFail(
      "band detail height=5\n"
      "  text  0 0 20 5 : Mitglied\n"
      "  field 20 0 20 5 name=Nr : MITGNR\n"
      "  field 40 0 20 5 csv=no : NAME\n"
      "  field 60 0 20 5 if=\"RSV\" name=\"Rechtsschutz seit\" : SEIT\n"
      "band detail height=5 if=\"RSV\"\n"
      "  text  0 0 20 5 csv=yes name=Art : RSV\n");
  MemoryDataSource src({"MITGNR", "NAME", "RSV", "SEIT"});
  src.addRow({ReportValue::ofText("1"), ReportValue::ofText("A"), ReportValue::ofLogical(true),
              ReportValue::ofDate(Date::fromYmd(2019, 7, 1))});
  src.addRow({ReportValue::ofText("2"), ReportValue::ofText("B"), ReportValue::ofLogical(false),
              ReportValue::ofDate(Date::fromYmd(2020, 1, 1))});
  auto f = ReportEngine(l, Platform::system()).collect(src);
  ASSERT_TRUE(f.isOk()) << f.status().message();
  CsvOptions o;
  o.encoding = ExportEncoding::Cp1252;
  EXPECT_EQ(CsvExporter::render(*f, o), "Nr;Rechtsschutz seit;Art\r\n1;01.07.2019;RSV\r\n2;;\r\n");
}

// The statistic export: a small statistic of members per class and month
// as the printed table, with its group sums and the summary, each printed
// row one line, page numbers left out.
TEST(StatisticExport, EveryPrintedRowWithGroupSumsAndSummary) {
  Layout l = parseOrFail(
      "group JAHR : JH\n"
      "band pageheader height=6\n"
      "  text 0 0 40 5 : Statistik\n"
      "  text 100 0 40 5 : Seite {page} von {pages}\n"
      "band title height=6\n"
      "  text 0 0 60 5 : Mitgliederstatistik vom {date}\n"
      "band groupheader JAHR height=12\n"
      "  text 0 0 20 5 : Jahr\n"
      "  field 20 0 20 5 : JH\n"
      "  text 0 6 30 5 : Klasse\n"
      "  text 30 6 20 5 align=right : Januar\n"
      "  text 50 6 20 5 align=right : Februar\n"
      "band detail height=5\n"
      "  field 30 0 20 5 align=right : WERT01\n"
      "  field 0 0 30 5 : BCLASS\n"
      "  field 50 0 20 5 align=right : WERT02\n"
      "  field 90 0 20 5 csv=no : BCLASS\n"
      "band groupfooter JAHR height=5\n"
      "  text 0 0 30 5 : Summe\n"
      "  sum 30 0 20 5 format=\"#.##0\" : WERT01\n"
      "  sum 50 0 20 5 format=\"#.##0\" : WERT02\n"
      "band summary height=5\n"
      "  text 0 0 30 5 : Klassen\n"
      "  count 30 0 20 5 :\n");
  MemoryDataSource src({"JH", "BCLASS", "WERT01", "WERT02"});
  auto n = [](int v) { return ReportValue::ofNumber(Decimal::fromInt(v)); };
  src.addRow({ReportValue::ofText("2025"), ReportValue::ofText("A1"), n(1200), n(1210)});
  src.addRow({ReportValue::ofText("2025"), ReportValue::ofText("Bö"), n(35), n(-2)});
  src.addRow({ReportValue::ofText("2026"), ReportValue::ofText("A1"), n(1250), n(1251)});
  auto f = ReportEngine(l, Platform::system()).collect(src);
  ASSERT_TRUE(f.isOk()) << f.status().message();
  CsvOptions o;
  o.encoding = ExportEncoding::Utf8;
  o.printDate = Date::fromYmd(2026, 3, 2);
  EXPECT_EQ(CsvExporter::renderAllBands(*f, o),
            "\xEF\xBB\xBF"
            "Mitgliederstatistik vom 02.03.2026\r\n"
            "Jahr;2025\r\nKlasse;Januar;Februar\r\n"
            "A1;1200;1210\r\nBö;35;-2\r\n"
            "Summe;1235;1208\r\n"  // plain numbers for the spreadsheet
            "Jahr;2026\r\nKlasse;Januar;Februar\r\n"
            "A1;1250;1251\r\n"
            "Summe;1250;1251\r\n"
            "Klassen;3\r\n");
}

}  // namespace
}  // namespace zev::report
