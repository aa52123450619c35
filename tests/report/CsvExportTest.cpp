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

}  // namespace
}  // namespace zev::report
