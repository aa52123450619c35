// Exports the clerk names with ".DBF" or ".XLS": the report runtime writes
// the same columns and values as its CSV export into a dBASE table (umlauts
// in the tables' code page, which the header names) or into an Excel
// workbook (read back with openpyxl, a second reader).
// And the writers on their own: typed columns, long texts, ragged rows of
// the statistic export, characters XML must escape.
#include <gtest/gtest.h>

#include <fstream>

#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "output/DbfExportWriter.h"
#include "output/ExportFormat.h"
#include "output/SpreadsheetExportWriter.h"
#include "OutputTestSupport.h"
#include "support/WorkbookReader.h"
#include "xbase/WorkArea.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using output::ExportCell;

std::vector<std::vector<std::string>> csvRows(const fs::path& csv) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : split(codePageToUtf8(fileText(csv), CodePage::Cp1252), '\n'))
    if (!trim(line).empty()) rows.push_back(split(std::string(trimRight(std::string_view(line).substr(0, line.find('\r')))), ';'));
  return rows;
}

// A field of the current record as the CSV export shows it.
std::string shown(const xbase::WorkArea& a, const xbase::FieldDef& f) {
  switch (f.type) {
    case 'N': {
      auto d = a.getDecimal(f.name);
      if (!d) return "<?>";
      std::string s = d->toString();
      std::replace(s.begin(), s.end(), '.', ',');
      return s;
    }
    case 'D': {
      auto d = a.getDate(f.name);
      return d && !d->isEmpty() ? d->toGerman() : std::string();
    }
    default: {
      auto t = a.getText(f.name);
      return t ? *t : "<?>";
    }
  }
}

class MemberListExport : public ::testing::Test {
 protected:
  void SetUp() override {
    members = sampleListMembers(23);
    list = w.writeMemberList(members);
    csv = w.work / "liste.csv";
    ASSERT_EQ(run(csv), 0) << w.answer();
    expected = csvRows(csv);
    ASSERT_EQ(expected.size(), members.size() + 1);
  }
  int run(const fs::path& out) {
    return w.runReport("MITGLIST.RRW", {{"RI_MASTER", list.string()},
                                        {"RI_PRINTER", "A"},
                                        {"RI_OUTFILE", out.string()},
                                        {"DRU_P1", "02.03.2026"},
                                        {"DRU_P2", "JNNN"}});
  }

  OutputWorkplace w;
  std::vector<ListMember> members;
  fs::path list, csv;
  std::vector<std::vector<std::string>> expected;
};

TEST_F(MemberListExport, DbfNameGivesATableWithTheCsvColumnsAndValues) {
  for (const char* name : {"liste.DBF", "klein.dbf"}) {
    SCOPED_TRACE(name);
    fs::path dbf = w.work / name;
    {
      std::ofstream stale(w.work / (fs::path(name).stem().string() + ".CDX"));
      stale << "Index der alten Tabelle";
    }
    ASSERT_EQ(run(dbf), 0) << w.answer();
    EXPECT_FALSE(fs::exists(w.work / (fs::path(name).stem().string() + ".CDX"))) << "the replaced table's index";
    auto bytes = readFileBytes(w.platform, dbf);
    ASSERT_TRUE(bytes.isOk());
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[29]), 0x02) << "code page 850 named in the header";
    EXPECT_NE(bytes->find("M\x81ller"), std::string::npos) << "Müller in CP850";

    xbase::Environment env(w.platform);
    auto a = env.open(dbf, {.readOnly = true});
    ASSERT_TRUE(a.isOk()) << a.status().message();
    const auto& defs = (*a)->fieldDefs();
    ASSERT_EQ(defs.size(), expected[0].size());
    std::vector<std::string> names;
    for (const auto& f : defs) names.push_back(f.name);
    EXPECT_EQ(names[0], "MITGLIEDSN");
    EXPECT_EQ(names[6], "GEBURTSDAT");
    EXPECT_EQ(names[8], "OFFENBEITR");
    EXPECT_EQ(defs[6].type, 'D');
    EXPECT_EQ(defs[8].type, 'N');
    EXPECT_EQ(defs[8].dec, 2);
    EXPECT_EQ(defs[2].type, 'C');
    ASSERT_EQ((*a)->recCount(), members.size());
    Money sum;
    size_t row = 1;
    for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip(), ++row) {
      for (size_t c = 0; c < defs.size(); ++c)
        EXPECT_EQ(shown(**a, defs[c]), c < expected[row].size() ? expected[row][c] : "") << defs[c].name << " row " << row;
      sum = sum + *(*a)->getMoney("OFFENBEITR");
    }
    Money want;
    for (const auto& m : members) want = want + m.open;
    EXPECT_EQ(sum.cents(), want.cents());
  }
}

TEST_F(MemberListExport, XlsNameGivesAWorkbookWithTheCsvColumnsAndTypedCells) {
  ASSERT_EQ(run(w.work / "Liste März.XLS"), 0) << w.answer();
  const fs::path xlsx = w.work / "Liste März.xlsx";
  EXPECT_FALSE(fs::exists(w.work / "Liste März.XLS")) << "the old format under the old name";
  Workbook wb = readWorkbook(xlsx);
  ASSERT_EQ(wb.problem, "");
  EXPECT_TRUE(wb.workbookContentType) << "opens without a warning";
  EXPECT_EQ(wb.sheet, "Mitgliederliste");
  EXPECT_TRUE(wb.boldHeader);
  // The same columns and values as the CSV of the same list, umlauts included.
  const auto shown = wb.shownRows();
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t r = 0; r < shown.size(); ++r)
    for (size_t c = 0; c < std::max(shown[r].size(), expected[r].size()); ++c)
      EXPECT_EQ(c < shown[r].size() ? shown[r][c] : "", c < expected[r].size() ? expected[r][c] : "")
          << "row " << r + 1 << ", column " << expected[0][c];
  ASSERT_GE(wb.rows.size(), 2u);
  EXPECT_EQ(wb.rows[1][8].type, 'n') << "the open dues as a number";
  EXPECT_EQ(wb.rows[1][6].type, 'd') << "the birthday as a date";
  EXPECT_EQ(wb.rows[1][2].type, 's');
  ASSERT_GE(wb.widths.size(), 3u);
  EXPECT_GE(wb.widths[2], 8.0) << "a name column wide enough for its names";
}

TEST(ExportFormat, FileNameEndingDecides) {
  struct Case { const char* name; output::ExportFormat format; };
  for (const Case& c : {Case{"liste.csv", output::ExportFormat::Text}, Case{"LISTE.PDF", output::ExportFormat::Pdf},
                        Case{"liste.Dbf", output::ExportFormat::Dbf}, Case{"liste.xls ", output::ExportFormat::Xls},
                        Case{"DTAUS01", output::ExportFormat::Text}, Case{"liste.xlsx", output::ExportFormat::Xls},
                        Case{"", output::ExportFormat::Text}})
    EXPECT_EQ(output::exportFormatOf(std::string(c.name)), c.format) << c.name;
  // ".XLS" is written as the workbook of the same base name.
  for (auto [typed, written] : {std::pair{"/d/Liste.XLS", "/d/Liste.xlsx"}, std::pair{"liste.xls", "liste.xlsx"},
                                std::pair{"liste.xlsx", "liste.xlsx"}, std::pair{"liste.csv", "liste.csv"}})
    EXPECT_EQ(output::spreadsheetFileName(typed).string(), written) << typed;
  EXPECT_EQ(output::spreadsheetRenameNote("Liste.XLS", "/d/Liste.xlsx"),
            "Excel-Arbeitsmappen tragen die Endung .xlsx: die Datei heißt >Liste.xlsx<.");
  EXPECT_EQ(output::spreadsheetRenameNote("Liste.xlsx", "/d/Liste.xlsx"), "");
}

// Rows as the statistic export gives them: no captions, rows of different
// lengths, texts and numbers in one column.
output::ExportTable statisticRows() {
  output::ExportTable t;
  t.title = "Statistik: Mitglieder/Jahr [2026] aller Bezirke";
  t.rows.push_back({ExportCell::ofText("Statistik 2026, Stand 02.03.2026")});
  t.rows.push_back({ExportCell::ofText("A1"), ExportCell::ofNumber(Decimal(1200, 0)), ExportCell::ofNumber(Decimal(-1203, 0))});
  t.rows.push_back({ExportCell::ofText("Summe"), ExportCell::ofNumber(Decimal(150075, 2)), ExportCell()});
  t.rows.push_back({ExportCell::ofText("Größe & <Maß> \"Über\"\nzweite Zeile"), ExportCell::ofText(std::string(300, 'x') + "ß"),
                    ExportCell::ofLogical(true, "ja"), ExportCell::ofDate(Date::fromYmd(2026, 3, 2))});
  return t;
}

TEST(ExportWriters, DbfOfRaggedRowsTypesEveryColumnByItsCells) {
  TempDir dir{"zevexport"};
  TestPlatform platform;
  fs::path file = dir / "statistik.dbf";
  output::ExportTable t = statisticRows();
  t.columns = {"Zeile", "Zeile", "Wert (€)"};  // one caption twice, one column without
  ZEV_ASSERT_OK(output::DbfExportWriter::write(t, platform, file));
  xbase::Environment env(platform);
  auto a = env.open(file, {.readOnly = true});
  ASSERT_TRUE(a.isOk()) << a.status().message();
  const auto& f = (*a)->fieldDefs();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].name, "ZEILE");
  EXPECT_EQ(f[0].type, 'C');
  EXPECT_EQ(f[0].len, 33) << "the longest text";
  EXPECT_EQ(f[1].name, "ZEILE_2");
  EXPECT_EQ(f[1].type, 'M') << "a text beyond 254 characters goes to a memo";
  EXPECT_EQ(f[2].name, "WERT");
  EXPECT_EQ(f[2].type, 'C') << "numbers and a logical";
  EXPECT_EQ(f[3].name, "SPALTE4");
  EXPECT_EQ(f[3].type, 'D');
  ASSERT_EQ((*a)->recCount(), 4u);
  ZEV_ASSERT_OK((*a)->goTo(3));
  EXPECT_EQ(*(*a)->getText("ZEILE_2"), "1500,75");
  ZEV_ASSERT_OK((*a)->goTo(4));
  EXPECT_EQ(*(*a)->getText("ZEILE"), "Größe & <Maß> \"Über\"\nzweite Zeile");
  EXPECT_EQ(*(*a)->getText("ZEILE_2"), std::string(300, 'x') + "ß");
  EXPECT_EQ(*(*a)->getText("WERT"), "ja");
  EXPECT_EQ(*(*a)->getDate("SPALTE4"), Date::fromYmd(2026, 3, 2));
  ZEV_ASSERT_OK(env.closeAll());

  // Only numbers: an N field as wide as the widest, with its decimals.
  output::ExportTable n;
  n.columns = {"Betrag"};
  n.rows = {{ExportCell::ofNumber(Decimal(-5, 2))}, {ExportCell::ofNumber(Decimal(123456, 1))}, {ExportCell()}};
  auto defs = output::DbfExportWriter::fields(n);
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].type, 'N');
  EXPECT_EQ(defs[0].len, 9) << "a sign and 12345.60";
  EXPECT_EQ(defs[0].dec, 2);
}

TEST(ExportWriters, WorkbookKeepsTextsAsTheyAreAndRaggedRows) {
  TempDir dir{"zevexport"};
  TestPlatform platform;
  fs::path file = dir / "statistik.xlsx";
  ZEV_ASSERT_OK(output::SpreadsheetExportWriter::write(statisticRows(), platform, file));
  Workbook wb = readWorkbook(file);
  ASSERT_EQ(wb.problem, "");
  EXPECT_TRUE(wb.workbookContentType);
  EXPECT_EQ(wb.sheet, "Statistik  Mitglieder Jahr  202") << "characters a sheet name cannot hold, at most 31 characters";
  ASSERT_EQ(wb.rows.size(), 4u) << "no caption row";
  EXPECT_EQ(wb.shownRows()[0], std::vector<std::string>{"Statistik 2026, Stand 02.03.2026"});
  EXPECT_EQ(wb.rows[1][2].type, 'n');
  EXPECT_EQ(wb.rows[1][2].shown, "-1203");
  EXPECT_EQ(wb.rows[2][1].shown, "1500,75") << "two decimals kept";
  EXPECT_EQ(wb.rows[3][0].shown, "Größe & <Maß> \"Über\"\nzweite Zeile");
  EXPECT_EQ(wb.rows[3][1].shown, std::string(300, 'x') + "ß");
  EXPECT_EQ(wb.rows[3][2].shown, "ja");
  EXPECT_EQ(wb.rows[3][3].type, 'd');
  EXPECT_EQ(wb.rows[3][3].shown, "02.03.2026");
  // Column widths follow the values: the long text's column is capped, the
  // numbers' column fits "-1203".
  ASSERT_GE(wb.widths.size(), 3u);
  EXPECT_LE(wb.widths[1], 62.0);
  EXPECT_GE(wb.widths[1], 60.0);
  EXPECT_GE(wb.widths[0], 30.0);
}

TEST(ExportWriters, WorkbookIntoAMissingFolderFailsWithTheFileNamed) {
  TempDir dir{"zevexport"};
  TestPlatform platform;
  fs::path file = dir / "fehlt" / "liste.xlsx";
  Status s = output::SpreadsheetExportWriter::write(statisticRows(), platform, file);
  EXPECT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("Kann auf " + file.string() + " nicht schreiben"), std::string::npos) << s.message();
}

TEST(ExportWriters, DbfIntoAMissingFolderFailsWithTheFileNamed) {
  TempDir dir{"zevexport"};
  TestPlatform platform;
  fs::path file = dir / "fehlt" / "liste.dbf";
  Status s = output::DbfExportWriter::write(statisticRows(), platform, file);
  EXPECT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("Kann auf " + file.string() + " nicht schreiben"), std::string::npos) << s.message();
}

}  // namespace
}  // namespace zev::test
