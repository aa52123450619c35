// The member data export ("Export Daten") as the clerk runs it on a data
// set with members, insurance, bank data and properties: the text file with
// padded columns and one column per property, the header without padding,
// the random sample that ends at once when fewer members qualify, the XML
// file that any XML reader accepts whatever the names hold, the Excel
// workbook that shows the same columns and values as the text file, and
// the preview and the PDF printed by the real report runtime.
#include <gtest/gtest.h>

#include <set>

#include "ListSession.h"
#include "base/CodePage.h"
#include "lists/DataExportColumns.h"
#include "lists/DataExportXml.h"
#include "lists/MemberDataExport.h"
#include "lists/RandomSample.h"
#include "output/ReportWindowRegistry.h"
#include "output/WorkstationReportContext.h"
#include "support/PdfText.h"
#include "support/StatusAssert.h"
#include "support/WorkbookReader.h"
#include "support/XmlQuery.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::DataExportOptions;
using lists::MemberDataExport;

// The length of a line in the tables' code page (one byte a character).
size_t codePageLength(const std::string& utf8) { return utf8ToCp850(std::string(trimRight(utf8))).size(); }

struct Property {
  std::string nr, objekt, strasse, plz, ort, land;
};

void writeProperties(const fs::path& data, const std::vector<Property>& rows) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(data / "EIGENTUM.DBF");
  ASSERT_TRUE(a.isOk()) << a.status().message();
  for (const Property& p : rows) {
    ZEV_ASSERT_OK((*a)->appendBlank());
    ZEV_ASSERT_OK((*a)->putText("MITGNR", p.nr));
    ZEV_ASSERT_OK((*a)->putText("OBJEKT", p.objekt));
    ZEV_ASSERT_OK((*a)->putText("STRASSE", p.strasse));
    ZEV_ASSERT_OK((*a)->putText("PLZ", p.plz));
    ZEV_ASSERT_OK((*a)->putText("ORT", p.ort));
    ZEV_ASSERT_OK((*a)->putText("LAND", p.land));
    ZEV_ASSERT_OK((*a)->flush());
  }
  ZEV_ASSERT_OK(session.env().closeAll());
}

// The session's members; 1000001 lives in the "Hauptstraße 12a; Hinterhaus"
// and owns three flats (one abroad), 1000002 one, the others none.
std::vector<Member> exportMembers() {
  auto m = sessionMembers(4);
  m[0].strasse = "Hauptstraße 12a; Hinterhaus";
  m[0].iban = "DE02120300000000202051";
  return m;
}

const std::vector<Property> kProperties = {
    {"1000001", "ETW1", "Domstraße 1", "50667", "Köln", "D"},
    {"1000001", "ETW2", "Rue de Rivoli 9; 2. Etage", "75001", "Paris", "F"},
    {"1000001", "GAR", "Domstraße 3", "50667", "Köln", ""},
    {"1000002", "HAUS", "Am Markt 2", "80331", "München", ""},
};

class DataExport : public ::testing::Test {
 protected:
  explicit DataExport(std::vector<Member> members = exportMembers())
      : s(members, "zevexport", [](const fs::path& data) { writeProperties(data, kProperties); }) {
    auto& shell = dynamic_cast<fw::ProgramShell&>(s.w.app());
    data::AppData& data = shell.data();
    ctx = output::workstationReportContext(data, "01", [] {}, {});
    place = std::make_unique<lists::ListRunPlace>(lists::ListRunPlace{
        data.session(), *ctx, dynamic_cast<const common::ProgramContext&>(s.w.app()).tableFacts(),
        fs::path(data.DPFAD), ctx->workDir, "01", {}, {}});
  }

  lists::DataExportResult run(DataExportOptions o) {
    last = std::make_unique<MemberDataExport>(*place, std::move(o));
    last->setRandomSeed(20260302);
    return last->start();
  }

  // The lines of a text export, decoded from the Windows code page.
  std::vector<std::string> fileLines(const fs::path& file, CodePage cp = CodePage::Cp1252) {
    std::vector<std::string> out;
    const std::string bytes = fileText(file);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    for (const std::string& line : split(bytes, '\n'))
      if (!line.empty()) out.push_back(codePageToUtf8(line.substr(0, line.find('\r')), cp));
    return out;
  }

  ListSession s;
  std::unique_ptr<output::ReportRunContext> ctx;
  std::unique_ptr<lists::ListRunPlace> place;
  std::unique_ptr<MemberDataExport> last;
};

TEST_F(DataExport, PaddedTextFileWithOneColumnPerPropertyAndCommasForSemicolons) {
  DataExportOptions o;
  o.fieldList = "MITGNR;NAME;STRASSE;GEBDAT;OBTRG;POSTF;RECHTSCH->EINTR;EIGENTUM->OBJEKT;SUMOBG;UNBEKANNT;FREMD->NAME";
  o.cCondition = "ORT = \"Köln\" .AND. VAL(MITGNR) < 1000100";
  o.cFile = (s.out / "export.txt").string();
  s.w.ui.expectMessage("Datenexport beendet.");
  auto r = run(o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.exported, (std::vector<std::string>{"1000001", "1000003", "1000005", "1000006"}));
  auto lines = fileLines(s.out / "export.txt");
  ASSERT_EQ(lines.size(), 5u);
  // Unknown names are left out; three properties give three columns.
  auto header = split(lines[0], ';');
  std::vector<std::string> names;
  for (auto& h : header) names.push_back(std::string(trim(h)));
  EXPECT_EQ(names, (std::vector<std::string>{"MITGNR", "NAME", "STRASSE", "GEBDAT", "OBTRG", "POSTF", "EINTR", "OBJEKT",
                                             "OBJEKT01", "OBJEKT02", "SUMOBG"}));
  EXPECT_EQ(header[0].size(), 12u) << "padded to the field's width";
  auto first = split(lines[1], ';');
  ASSERT_EQ(first.size(), 11u) << "the semicolon inside the street does not split it";
  EXPECT_EQ(trim(first[0]), "1000001");
  EXPECT_EQ(trim(first[1]), "Müller");
  EXPECT_EQ(trim(first[2]), "Hauptstraße 12a, Hinterhaus");
  EXPECT_EQ(first[3], "05.03.1961");
  EXPECT_EQ(trim(first[4]), "72,50");
  EXPECT_EQ(first[5], "N");
  EXPECT_EQ(first[6], "01.01.2002");
  EXPECT_EQ(trim(first[7]), "ETW1 - Domstraße 1, 50667 Köln");
  EXPECT_EQ(trim(first[8]), "ETW2 - F Rue de Rivoli 9, 2. Etage, 75001 Paris");
  EXPECT_EQ(trim(first[9]), "GAR - Domstraße 3, 50667 Köln");
  EXPECT_EQ(trim(first[10]), "90,50") << "dues and premiums open";
  // A member without properties: three blank columns, the sum after them in place.
  auto third = split(lines[3], ';');
  ASSERT_EQ(third.size(), 11u);
  EXPECT_EQ(trim(third[0]), "1000005");
  for (int c : {7, 8, 9}) EXPECT_EQ(trim(third[c]), "") << c;
  EXPECT_EQ(trim(third[6]), "") << "no insurance";
  // The Windows code page: "ü" is one byte.
  EXPECT_NE(fileText(s.out / "export.txt").find("M\xFCller"), std::string::npos);
}

TEST_F(DataExport, WithoutPaddingTheHeaderIsTheNamesJoinedBySeparatorAndDosCodePage) {
  DataExportOptions o;
  o.fieldList = "MITGNR|NAME|VNAME|MNDTFOLGE";
  o.separator = "|";
  o.padded = false;
  o.ansi = false;
  o.members = DataExportOptions::Members::Picked;
  o.aMitglieder = {"1000002", "1000001"};
  o.cFile = (s.out / "export.csv").string();
  s.w.ui.expectMessage("Datenexport beendet.");
  ASSERT_TRUE(run(o).ok());
  auto lines = fileLines(s.out / "export.csv", CodePage::Cp850);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "MITGNR|NAME|VNAME|MANDATSREFERENZ");
  EXPECT_EQ(lines[1], "1000002|Schäfer|Änne|") << "in the order picked; no mandate, its column empty";
  EXPECT_EQ(lines[2].rfind("1000001|Müller|Jürgen", 0), 0u) << lines[2];
  EXPECT_NE(fileText(s.out / "export.csv").find("M\x81ller"), std::string::npos) << "DOS code page";
}

TEST_F(DataExport, RandomSampleTakesDistinctQualifyingMembersAndReportsAShortfallAtOnce) {
  DataExportOptions o;
  o.fieldList = "MITGNR;ORT";
  o.padded = false;
  o.members = DataExportOptions::Members::Random;
  o.cCondition = "ORT = \"Köln\"";
  o.cFile = (s.out / "stichprobe.csv").string();
  struct Case {
    size_t count, lines, missing;
    std::string message;
  };
  // 1000001, 1000003, 1000005, 1000006 and the 4 extra members live in Köln.
  for (const Case& c : {Case{3, 3, 0, "Datenexport beendet."},
                        Case{0, 8, 0, "Datenexport beendet."},
                        Case{500, 8, 492,
                             "Datenexport beendet.\r\nNur 8 Mitglieder erfüllen die Bedingung, 492 fehlen zur "
                             "gewünschten Anzahl 500."}}) {
    SCOPED_TRACE(c.count);
    o.randomCount = c.count;
    s.w.ui.expectMessage(c.message);
    auto r = run(o);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.lines, static_cast<int64_t>(c.lines));
    EXPECT_EQ(r.missing, c.missing);
    std::set<std::string> distinct(r.exported.begin(), r.exported.end());
    EXPECT_EQ(distinct.size(), c.lines) << "no member twice";
    for (const std::string& line : fileLines(s.out / "stichprobe.csv"))
      if (line.rfind("MITGNR", 0) != 0) EXPECT_EQ(line.substr(line.find(';') + 1), "Köln") << line;
  }
  // Nobody qualifies: nothing is exported, the shortfall is named.
  o.cCondition = "ORT = \"Paris\"";
  o.randomCount = 10;
  s.w.ui.expectMessage("Keine Daten gefunden!\r\nNur 0 Mitglieder erfüllen die Bedingung, 10 fehlen zur gewünschten Anzahl 10.");
  EXPECT_EQ(run(o).end, lists::DataExportResult::End::NothingFound);
}

// "Ansicht zur Probe" and a file ending in ".PDF": the lines go into DEXPORT
// and "EXPORTD.RRW" prints them through zevreport. A line longer than a
// text field holds is carried on in the next row, so its end is printed.
TEST_F(DataExport, PreviewAndPdfPrintEveryLineThroughTheLayout) {
  fs::copy_file(fs::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / "EXPORTD.RRW", s.w.data() / "EXPORTD.RRW",
                fs::copy_options::overwrite_existing);
  const fs::path windows = s.w.dir.path() / "fenster";
  fs::create_directories(windows);
  ctx->runtime = fs::absolute(programPath("zevreport"));
  ctx->windowFolder = windows;
  ctx->runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", windows.string()}};
  int passwords = 0;
  place->askExportPassword = [&] { return ++passwords > 0; };

  DataExportOptions o;
  o.fieldList = "MITGNR;NAME;VNAME;STRASSE;PLZ;ORT;EIGENTUM->OBJEKT;ZUADRESSE";
  o.members = DataExportOptions::Members::Picked;
  o.aMitglieder = {"1000001", "1000002", "1000003"};
  o.cFile = (s.out / "vorschau.PDF").string();
  s.w.ui.expectMessage("Datenexport beendet.");
  auto r = run(o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(passwords, 1) << "exporting to a file asks for the password";
  ASSERT_GT(r.report.pid, 0);
  auto rc = s.w.platform.waitProcess(r.report.pid);
  ASSERT_TRUE(rc.isOk() && *rc == 0) << "the PDF was not printed";
  const std::vector<std::string>& lines = last->lines();
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_GT(codePageLength(lines[1]), 254u) << "a line longer than a text field";
  const std::string text = pdfText(s.out / "vorschau.PDF");
  for (const std::string t : {"Datenexport, Vorschau", "MITGNR", "OBJEKT02", "Müller", "Hauptstraße 12a, Hinterhaus",
                              "ETW2 - F Rue de Rivoli", "GAR - Domstraße 3, 50667 Köln",
                              "HAUS - Am Markt 2, 80331 München"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  keepPdfPictures(s.out / "vorschau.PDF", "data-export-pdf");

  // The table holds each line whole: the rows of a line joined give it back.
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto a = session.env().open(r.previewTable);
    ASSERT_TRUE(a.isOk()) << a.status().message();
    const xbase::FieldDef* f = (*a)->field("EXPODATEN");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->len, 254);
    std::string joined;
    for (Status st = (*a)->goTop(); st.isOk() && !(*a)->eof(); st = (*a)->skip()) joined += *(*a)->getRaw("EXPODATEN");
    size_t at = 0;
    for (const std::string& line : lines) {
      const std::string raw = utf8ToCp850(std::string(trimRight(line)));
      at = joined.find(raw, at);
      EXPECT_NE(at, std::string::npos) << line;
    }
    ZEV_ASSERT_OK(session.env().closeAll());
  }

  // The preview: no file and no password; the runtime shows the layout.
  o.preview = true;
  o.cFile.clear();
  o.fieldList = "MITGNR;NAME";
  s.w.ui.expectMessage("Datenexport beendet.");
  r = run(o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(passwords, 1) << "the preview asks no password";
  ASSERT_GT(r.report.pid, 0);
  output::ReportWindowRegistry previews(s.w.platform, windows);
  for (int i = 0; i < 600 && previews.openWindows("Datenexport, Vorschau").empty(); ++i) s.w.platform.sleepMillis(50);
  auto shown = previews.openWindows("Datenexport, Vorschau");
  EXPECT_EQ(shown.size(), 1u) << "no preview window";
  for (const auto& w : shown) (void)previews.requestClose(w.id);
  rc = s.w.platform.waitProcess(r.report.pid);
  ASSERT_TRUE(rc.isOk());
  EXPECT_EQ(*rc, 0) << "the preview failed";
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto a = session.env().open(r.previewTable);
    ASSERT_TRUE(a.isOk()) << a.status().message();
    size_t longest = 0;
    for (const std::string& line : last->lines()) longest = std::max(longest, codePageLength(line));
    EXPECT_EQ((*a)->field("EXPODATEN")->len, longest) << "as wide as the longest line";
    EXPECT_EQ((*a)->recCount(), 4);
    ZEV_ASSERT_OK(session.env().closeAll());
  }
  s.w.ui.verifyAllAnswersUsed();
}

class DataExportOfOddNames : public DataExport {
 protected:
  static std::vector<Member> oddMembers() {
    auto m = exportMembers();
    m[1].name = "Meier & Söhne <GmbH>";
    m[1].vname = "\"Änne\" 'Anni'";
    return m;
  }
  DataExportOfOddNames() : DataExport(oddMembers()) {}
};

TEST_F(DataExportOfOddNames, XmlIsWellFormedWithoutForeignNamespaceAndKeepsEveryValue) {
  DataExportOptions o;
  o.fieldList = "MITGNR;NAME;VNAME";
  o.padded = false;
  o.members = DataExportOptions::Members::Picked;
  o.aMitglieder = {"1000002", "1000004"};
  o.cFile = (s.out / "Export.XML").string();
  s.w.ui.expectMessage("Datenexport beendet.");
  auto r = run(o);
  ASSERT_TRUE(r.ok());
  const fs::path xml = s.out / "export.xml";
  EXPECT_EQ(r.file, xml) << "the file's name in lower case";
  ASSERT_EQ(xmlProblems(xml), "");
  EXPECT_EQ(fileText(xml).find("xmlns"), std::string::npos) << "no namespace of a banking message";
  EXPECT_EQ(xpathText(xml, "count(/document/database/records/record)"), "3");
  EXPECT_EQ(xpathText(xml, "/document/database/records/record[1]/expodaten"), "MITGNR;NAME;VNAME");
  EXPECT_EQ(xpathText(xml, "/document/database/records/record[2]/expodaten"),
            "1000002;Meier & Söhne <GmbH>;\"Änne\" 'Anni'");
  EXPECT_EQ(xpathText(xml, "/document/database/records/record[3]/@id"), "3");
  EXPECT_EQ(xpathText(xml, "/document/database/structure/field/@name"), "expodaten");
  // The escaping on its own: control characters and broken bytes left out.
  EXPECT_EQ(lists::xmlEscaped(std::string("a\x01") + "b\xC3" + "&\r\n"), "ab&amp;&#13;&#10;");
}

TEST_F(DataExport, WorkbookShowsTheColumnsAndValuesOfTheTextFile) {
  DataExportOptions o;
  o.fieldList = "MITGNR;NAME;GEBDAT;OBTRG;POSTF;EIGENTUM->OBJEKT";
  o.padded = false;
  o.cCondition = "VAL(MITGNR) < 1000100";
  o.cFile = (s.out / "export.csv").string();
  s.w.ui.expectMessage("Datenexport beendet.");
  ASSERT_TRUE(run(o).ok());
  o.cFile = (s.out / "export.XLS").string();
  s.w.ui.expectMessage("Datenexport beendet.\r\nExcel-Arbeitsmappen tragen die Endung .xlsx: die Datei heißt >export.xlsx<.");
  auto r = run(o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.file, s.out / "export.xlsx");
  Workbook wb = readWorkbook(s.out / "export.xlsx");
  ASSERT_EQ(wb.problem, "");
  EXPECT_TRUE(wb.workbookContentType);
  EXPECT_TRUE(wb.boldHeader);
  auto lines = fileLines(s.out / "export.csv");
  auto shown = wb.shownRows();
  ASSERT_EQ(shown.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    auto csv = split(lines[i], ';');
    for (size_t c = 0; c < std::max(csv.size(), shown[i].size()); ++c)
      EXPECT_EQ(c < shown[i].size() ? shown[i][c] : "", c < csv.size() ? csv[c] : "") << "row " << i + 1 << " column " << c + 1;
  }
  EXPECT_EQ(wb.rows[1][2].type, 'd');
  EXPECT_EQ(wb.rows[1][3].type, 'n');
}

class DataExportOfManyMembers : public DataExport {
 protected:
  DataExportOfManyMembers() : DataExport(sessionMembers(120)) {}
};

TEST_F(DataExportOfManyMembers, StoppedRunWritesNothingAndAMissingFolderIsNamed) {
  DataExportOptions o;
  o.fieldList = "MITGNR;NAME";
  o.cFile = (s.out / "abbruch.csv").string();
  int64_t seen = 0;
  last = std::make_unique<MemberDataExport>(*place, o);
  last->setProgress([&](int64_t done, int64_t total) {
    seen = done;
    EXPECT_EQ(total, 126);
    return done < 100;  // the clerk clicks "Abbrechen" at the second step
  });
  s.w.ui.expectMessage("Datenexport abgebrochen !");
  EXPECT_EQ(last->start().end, lists::DataExportResult::End::Cancelled);
  EXPECT_EQ(seen, 100);
  EXPECT_FALSE(fs::exists(s.out / "abbruch.csv"));

  o.cFile = (s.out / "fehlt" / "export.csv").string();
  s.w.ui.expectMessage("Verzeichnis " + (s.out / "fehlt").string() + " nicht verfügbar");
  EXPECT_FALSE(run(o).ok());
  o.cFile = (s.out / "export.csv").string();
  o.fieldList = "UNBEKANNT;FREMD->NAME";
  s.w.ui.expectMessage("Keine Datenbankfelder gewählt");
  EXPECT_FALSE(run(o).ok());
  o.fieldList = "MITGNR";
  o.members = DataExportOptions::Members::ReturnedDebits;
  s.w.ui.expectMessage("Keine Mitglieds-Nr. Rück-LS erfasst !");
  EXPECT_FALSE(run(o).ok());
  EXPECT_FALSE(fs::exists(s.out / "export.csv"));
}

// The list the window builds from the marked dictionary fields reads back
// as the same fields, whatever the separator.
TEST(DataExportColumns, DictionaryFieldsJoinedAndReadBack) {
  std::vector<std::string> entries = {lists::fieldListEntryOf("MITGLIED", "mitgnr"),
                                      lists::fieldListEntryOf("MIPERSON", "NAME2"),
                                      lists::fieldListEntryOf(" eigentum ", "OBJEKT")};
  EXPECT_EQ(entries, (std::vector<std::string>{"MITGNR", "MIPERSON->NAME2", "EIGENTUM->OBJEKT"}));
  for (const char* sep : {";", "|", ", "}) {
    auto back = lists::parseFieldList(lists::joinFieldList(entries, sep), sep);
    ASSERT_EQ(back.size(), 3u) << sep;
    EXPECT_EQ(back[0].table, "MITGLIED");
    EXPECT_EQ(back[1].table, "MIPERSON");
    EXPECT_EQ(back[1].field, "NAME2");
    EXPECT_EQ(back[2].table, "EIGENTUM");
  }
}

TEST(DataExportColumns, FieldListGivesColumnsOnlyForKnownNames) {
  auto entries = lists::parseFieldList(" name ; DUMMY->VNAME;;MITGBANK->MNDTFOLGE;XANREDE;EIGENTUM->OBJEKT;KASSE->X", ";");
  ASSERT_EQ(entries.size(), 5u) << "the unknown table is left out";
  EXPECT_EQ(entries[1].table, "MITGLIED");
  auto cols = lists::dataExportColumns(
      entries,
      [](const std::string& t, const std::string& f) -> std::optional<xbase::FieldDef> {
        if (t == "MITGLIED" && (f == "NAME" || f == "VNAME")) return xbase::FieldDef{f, 'C', 30, 0, 0};
        return std::nullopt;
      },
      2);
  std::vector<std::string> headers;
  for (const auto& c : cols) headers.push_back(c.header);
  EXPECT_EQ(headers, (std::vector<std::string>{"NAME", "VNAME", "MANDATSREFERENZ", "XANREDE", "OBJEKT", "OBJEKT01"}));
  EXPECT_EQ(cols[2].width, 16);
  EXPECT_EQ(lists::headerLine(cols, "|", false), "NAME|VNAME|MANDATSREFERENZ|XANREDE|OBJEKT|OBJEKT01");
  EXPECT_EQ(lists::dataExportColumns(entries, {}, 0).size(), 2u) << "no properties anywhere: no property column";
}

TEST(DataExportSample, DrawsEachQualifyingMemberAtMostOnce) {
  std::mt19937_64 random(7);
  std::vector<uint32_t> qualifying(500);
  for (uint32_t i = 0; i < 500; ++i) qualifying[i] = 3 * i + 1;
  auto s = lists::drawRandomSample(qualifying, 10, random);
  ASSERT_EQ(s.picked.size(), 10u);
  EXPECT_EQ(s.missing, 0u);
  EXPECT_EQ(std::set<uint32_t>(s.picked.begin(), s.picked.end()).size(), 10u);
  for (uint32_t r : s.picked) EXPECT_EQ(r % 3, 1u) << "only qualifying records";
  auto none = lists::drawRandomSample({}, 5, random);
  EXPECT_TRUE(none.picked.empty());
  EXPECT_EQ(none.missing, 5u);
}

}  // namespace
}  // namespace zev::test
