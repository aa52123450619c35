// The report runtime run as the program runs it: a control record written
// into RRWRUNIN, zevreport started on it, its PDF, export file or answer
// read back.
#include <gtest/gtest.h>

#include <fstream>

#include "base/StringUtil.h"
#include "OutputTestSupport.h"
#include "support/GermanAmount.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

Money total(const std::vector<ListMember>& members) {
  Money sum;
  for (const auto& m : members) sum = sum + m.open;
  return sum;
}

TEST(ZevreportRun, MemberListAsPdfHasEveryMemberHeadersOnEveryPageAndTheExactTotal) {
  OutputWorkplace w;
  auto members = sampleListMembers(95);
  fs::path list = w.writeMemberList(members);
  fs::path pdf = w.work / "liste.pdf";
  int rc = w.runReport("MITGLIST.RRW", {{"RI_MASTER", list.string()},
                                        {"RI_MINDEX", ""},
                                        {"RI_PRINTER", " "},
                                        {"RI_OUTFILE", pdf.string()},
                                        {"VEREIN", "12"},  // association 12 without mandants
                                        {"DRU_P1", "02.03.2026"},
                                        {"DRU_P2", "JNNN"},
                                        {"PARAM1", "MI"},
                                        {"PARAM2", "120"},
                                        {"RI_MEMO", "ORT = \"Köln\" .OR. BTRG > 0"}});
  ASSERT_EQ(rc, 0) << w.answer();
  EXPECT_EQ(w.answer(), "");
  keepPdfPictures(pdf, "zevreport-mitgliederliste");
  std::string text = pdfText(pdf);
  int pages = pdfPages(pdf);
  ASSERT_GE(pages, 3) << text;
  // The column headers stand at the top of every page.
  EXPECT_EQ(countOf(text, "Mitgl.-Nr."), pages);
  EXPECT_EQ(countOf(text, "Seite 1 von " + std::to_string(pages)), 2);  // header and footer
  EXPECT_NE(text.find("Mieterverein Musterstadt e.V."), std::string::npos) << "association from ZEVSTAM2";
  EXPECT_NE(text.find("Stand:"), std::string::npos);
  EXPECT_NE(text.find("02.03.2026"), std::string::npos) << "the print date DRU_P1";
  EXPECT_NE(text.find("Auswahl: ORT = \"Köln\" .OR. BTRG > 0"), std::string::npos);
  for (const auto& m : members) {
    EXPECT_NE(text.find(m.mitgnr), std::string::npos) << m.mitgnr;
  }
  for (const char* umlaut : {"Müller", "Schäfer", "Groß", "Öztürk", "Jürgen", "Änne", "Königsallee", "Düsseldorf"})
    EXPECT_NE(text.find(umlaut), std::string::npos) << umlaut;
  EXPECT_NE(text.find("Anzahl Mitglieder"), std::string::npos);
  EXPECT_NE(text.find("95"), std::string::npos);
  EXPECT_NE(text.find("von 120 geprüften Mitgliedern"), std::string::npos);
  EXPECT_NE(text.find(germanAmount(total(members)) + " €"), std::string::npos) << germanAmount(total(members));
}

TEST(ZevreportRun, MemberListWithoutOptionsLeavesTheOptionalLinesOut) {
  OutputWorkplace w;
  auto members = sampleListMembers(5);
  fs::path list = w.writeMemberList(members);
  fs::path pdf = w.work / "kurz.pdf";
  ASSERT_EQ(w.runReport("MITGLIST.RRW", {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "},
                                         {"RI_OUTFILE", pdf.string()}, {"VEREIN", "121"}, {"DRU_P2", "NNNN"}}),
            0)
      << w.answer();
  std::string text = pdfText(pdf);
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_EQ(text.find("offene Beiträge"), std::string::npos);
  EXPECT_EQ(text.find("Summe offene Beiträge"), std::string::npos);
  EXPECT_NE(text.find("Weiß"), std::string::npos);
}

// The bank list of a direct-debit slot exported as a file: the rows of
// BANKLI in the order of its index, within the key range, with the
// association's data joined from ZEVSTAM2.
TEST(ZevreportRun, BankListExportFollowsOrderAndScope) {
  OutputWorkplace w;
  fs::path bankli = w.work / "BANKLIMU.DBF";
  {
    xbase::Environment env(w.platform);
    xbase::StandardIndexes::install(env);
    std::vector<xbase::FieldDef> f = {{"NAM01", 'C', 40, 0, 0},    {"MITGLIED", 'C', 12, 0, 0},
                                      {"KTONR", 'C', 12, 0, 0},    {"BLZ", 'C', 8, 0, 0},
                                      {"IBANNR", 'C', 33, 0, 0},   {"ZAHLENDER", 'C', 30, 0, 0},
                                      {"SUMMELS", 'N', 8, 2, 0},   {"SUMMERSV", 'N', 8, 2, 0},
                                      {"RENR", 'C', 31, 0, 0},     {"KEYVEREIN", 'C', 3, 0, 0},
                                      {"KEYKONTO", 'C', 5, 0, 0},  {"ERSTELLD", 'D', 8, 0, 0}};
    ZEV_ASSERT_OK(xbase::Table::create(w.platform, bankli, f));
    auto a = env.open(bankli, {.exclusive = true});
    ZEV_ASSERT_OK(a);
    struct Row { const char* name; const char* nr; const char* renr; const char* amount; };
    Row rows[] = {{"Müller, Jürgen", "1001", "R2026-0040 ", "12.50"}, {"Weiß, Änne", "1002", "R2026-0010 ", "99.99"},
                  {"Groß, Björn", "1003", "R2026-0070 ", "0.01"},     {"Jäger, Gisela", "1004", "R2026-0020 ", "7.20"},
                  {"Böhm, Hans", "1005", "R2026-0090 ", "45.00"}};
    for (const auto& r : rows) {
      ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->putText("NAM01", r.name));
      ZEV_ASSERT_OK((*a)->putText("MITGLIED", r.nr));
      ZEV_ASSERT_OK((*a)->putText("IBANNR", "DE02120300000000202051"));
      ZEV_ASSERT_OK((*a)->putText("ZAHLENDER", r.name));
      ZEV_ASSERT_OK((*a)->putDecimal("SUMMELS", *Decimal::parse(r.amount)));
      ZEV_ASSERT_OK((*a)->putText("RENR", r.renr));
      ZEV_ASSERT_OK((*a)->putText("KEYVEREIN", "121"));
      ZEV_ASSERT_OK((*a)->putText("KEYKONTO", "121WR"));
    }
    xbase::IndexOnOptions io;
    io.tag = "IRELSBA";
    io.key = "RENR";
    ZEV_ASSERT_OK(xbase::IndexCommands::indexOn(**a, io));
    ZEV_ASSERT_OK(env.closeAll());
  }
  fs::path csv = w.work / "bankliste.csv";
  ASSERT_EQ(w.runReport("LS_BANKL.RRW", {{"RI_MASTER", bankli.string()},
                                         {"RI_MINDEX", "BANKLIMU.CDX,,IRELSBA"},
                                         {"RI_SCOPE", "O"},
                                         {"RI_LOSCOPE", "R2026-0020"},
                                         {"RI_HISCOPE", "R2026-0070"},
                                         {"RI_PRINTER", "A"},
                                         {"RI_OUTFILE", csv.string()},
                                         {"PARAM1", "F"},
                                         {"PARAM2", "WR"}}),
            0)
      << w.answer();
  std::string text = fileText(csv);
  std::vector<std::string> lines;
  for (auto& l : split(text, '\n'))
    if (!trim(l).empty()) lines.push_back(std::string(trimRight(l)));
  ASSERT_EQ(lines.size(), 4u) << text;  // header + the three invoices from 0020 to 0070
  EXPECT_EQ(lines[0].substr(0, 25), "Name;Mitgliedsnummer;Kont");
  // CP1252: "Jäger" has the byte 0xE4.
  EXPECT_EQ(lines[1].substr(0, 13), "J\xe4ger, Gisela");
  EXPECT_NE(lines[1].find(";7,20;"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].substr(0, 14), "M\xfcller, J\xfcrgen");
  EXPECT_EQ(lines[3].substr(0, 12), "Gro\xdf, Bj\xf6rn;");
  EXPECT_NE(lines[3].find(";0,01;"), std::string::npos) << lines[3];
}

// The statistic export ("W"): the statistic table in the order of its
// index within the year's key range, every printed row of the layout in
// the file, the line sums included.
TEST(ZevreportRun, StatisticExportHasEveryPrintedRowOfTheYear) {
  OutputWorkplace w;
  {
    std::ofstream out(w.data / "MSTATIST.RRW", std::ios::trunc);
    out << "report title=\"Mitgliederstatistik\"\n"
           "group ZEILE : TYP\n"
           "band title height=6\n"
           "  field 0 0 100 5 : \"Statistik \" + JH + \", Stand \" + DRU_P1\n"
           "band groupheader ZEILE height=5\n"
           "  field 0 0 60 5 : ZEILENTXT\n"
           "band detail height=5\n"
           "  field 10 0 20 5 : BCLASS\n"
           "  field 40 0 15 5 align=right : WERT01\n"
           "  field 55 0 15 5 align=right : WERT02\n"
           "band groupfooter ZEILE height=5\n"
           "  text 10 0 20 5 : Summe\n"
           "  sum 40 0 15 5 align=right : WERT01\n"
           "  sum 55 0 15 5 align=right : WERT02\n";
  }
  fs::path stat = w.work / "STATISTK.DBF";
  {
    xbase::Environment env(w.platform);
    xbase::StandardIndexes::install(env);
    std::vector<xbase::FieldDef> f = {{"JH", 'C', 4, 0, 0},     {"PLZINDEX", 'C', 8, 0, 0}, {"TYP", 'C', 8, 0, 0},
                                      {"BCLASS", 'C', 5, 0, 0}, {"WERT01", 'N', 6, 0, 0},   {"WERT02", 'N', 6, 0, 0},
                                      {"ZEILENTXT", 'C', 20, 0, 0}};
    ZEV_ASSERT_OK(xbase::Table::create(w.platform, stat, f));
    auto a = env.open(stat, {.exclusive = true});
    ZEV_ASSERT_OK(a);
    struct Row { const char* jh; const char* typ; const char* klasse; int jan; int feb; const char* text; };
    Row rows[] = {{"2026", "020NEU  ", "B1", 4, 6, ""}, {"2025", "010M    ", "A1", 999, 999, "Mitglieder"},
                  {"2026", "010M    ", "B1", 300, 305, ""},         {"2026", "010M    ", "A1", 1200, 1203, "Mitglieder"},
                  {"2026", "020NEU  ", "A1", 11, 9, "Neuaufnahmen"},            {"2027", "010M    ", "A1", 7, 7, "Mitglieder"}};
    for (const auto& r : rows) {
      ZEV_ASSERT_OK((*a)->appendBlank());
      ZEV_ASSERT_OK((*a)->putText("JH", r.jh));
      ZEV_ASSERT_OK((*a)->putText("PLZINDEX", "12100N"));
      ZEV_ASSERT_OK((*a)->putText("TYP", r.typ));
      ZEV_ASSERT_OK((*a)->putText("BCLASS", r.klasse));
      ZEV_ASSERT_OK((*a)->putDecimal("WERT01", Decimal::fromInt(r.jan)));
      ZEV_ASSERT_OK((*a)->putDecimal("WERT02", Decimal::fromInt(r.feb)));
      ZEV_ASSERT_OK((*a)->putText("ZEILENTXT", r.text));
    }
    xbase::IndexOnOptions io;
    io.tag = "IJHSTATI";
    io.key = "JH+PLZINDEX+TYP+BCLASS";
    ZEV_ASSERT_OK(xbase::IndexCommands::indexOn(**a, io));
    ZEV_ASSERT_OK(env.closeAll());
  }
  fs::path csv = w.work / "statistik.csv";
  ASSERT_EQ(w.runReport("MSTATIST.RRW", {{"RI_MASTER", stat.string()},
                                         {"RI_MINDEX", "STATISTK.CDX,,IJHSTATI"},
                                         {"RI_SCOPE", "O"},
                                         {"RI_LOSCOPE", "202612100N"},
                                         {"RI_HISCOPE", "202612100N"},
                                         {"RI_PRINTER", "W"},
                                         {"RI_OUTFILE", csv.string()},
                                         {"DRU_P1", "02.03.2026"}}),
            0)
      << w.answer();
  EXPECT_EQ(fileText(csv),
            "Statistik 2026, Stand 02.03.2026\r\n"
            "Mitglieder\r\nA1;1200;1203\r\nB1;300;305\r\nSumme;1500;1508\r\n"
            "Neuaufnahmen\r\nA1;11;9\r\nB1;4;6\r\nSumme;15;15\r\n");
}

// The batch table: every job is made, a job that fails does not stop the
// others, and the answer names the failed job.
TEST(ZevreportRun, BatchMakesEveryJobAndAnswersTheFailedOne) {
  OutputWorkplace w;
  fs::path list = w.writeMemberList(sampleListMembers(7));
  auto job = [&](const std::string& report, const std::string& code, const fs::path& out) {
    output::ControlRecord r;
    r.RI_REPORT = report;
    r.RI_MASTER = list.string();
    r.RI_PRINTER = code;
    r.RI_OUTFILE = out.string();
    r.RI_WTITLE = "Stapel";
    r.VEREIN = "121";
    return r;
  };
  ZEV_ASSERT_OK(output::createBatchTable(*w.ctx, {job("MITGLIST.RRW", " ", w.work / "eins.pdf"),
                                               job("FEHLT.RRW", " ", w.work / "zwei.pdf"),
                                               job("MITGLIST.RRW", "A", w.work / "drei.csv")}));
  EXPECT_EQ(w.runRuntime({output::batchTable(*w.ctx).string(), "/R" + w.data.string() + "/"}), 1);
  EXPECT_EQ(w.answer(w.work), "FEHLT.RRW: Reportdatei >FEHLT.RRW< fehlt.") << "next to the batch table";
  EXPECT_EQ(pdfPages(w.work / "eins.pdf"), 1);
  EXPECT_FALSE(fs::exists(w.work / "zwei.pdf"));
  EXPECT_EQ(countOf(fileText(w.work / "drei.csv"), "\r\n"), 1 + 7);
}

struct FailureCase {
  const char* what;
  output::FieldValues values;
  const char* expected;
};

class ZevreportFailure : public ::testing::TestWithParam<FailureCase> {};

// A run that cannot be made answers with the reason in RRUNOUT (the control
// record asks not to show messages) and ends with exit code 1.
TEST_P(ZevreportFailure, AnswersTheReasonInRrunout) {
  OutputWorkplace w;
  fs::path list = w.writeMemberList(sampleListMembers(3));
  output::FieldValues v = {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "},
                           {"RI_OUTFILE", (w.work / "x.pdf").string()}};
  for (const auto& p : GetParam().values) v.push_back(p);
  EXPECT_EQ(w.runReport("MITGLIST.RRW", v), 1);
  EXPECT_NE(w.answer().find(GetParam().expected), std::string::npos) << w.answer();
  EXPECT_FALSE(fs::exists(w.work / "x.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZevreportFailure,
    ::testing::Values(
        FailureCase{"LayoutMissing", {{"RI_REPORT", "FEHLT.RRW"}}, "Reportdatei >FEHLT.RRW< fehlt."},
        FailureCase{"MasterMissing", {{"RI_MASTER", "/nirgends/LISTXX.DBF"}}, "LISTXX.DBF wurde nicht gefunden!"},
        FailureCase{"IndexMissing", {{"RI_MINDEX", "LISTMI01.CDX,,INAME"}}, "LISTMI01.CDX wurde nicht gefunden!"},
        FailureCase{"NoOutputFile", {{"RI_OUTFILE", ""}}, "Name Exportdatei fehlt."},
        FailureCase{"OutputFolderMissing", {{"RI_OUTFILE", "/nirgends/ordner/x.pdf"}},
                    "Der Ordner >/nirgends/ordner< existiert nicht."},
        FailureCase{"UnknownOutput", {{"RI_PRINTER", "X"}}, "Unbekannte Ausgabeart >X<."}),
    [](const auto& info) { return std::string(info.param.what); });

// A relative output name lies in the data folder; a path longer than the
// control record's fields reaches the runtime whole.
TEST(ZevreportRun, RelativeNamesLieInTheDataFolderAndLongNamesArriveWhole) {
  OutputWorkplace w;
  fs::path list = w.writeMemberList(sampleListMembers(3));
  EXPECT_EQ(w.runReport("MITGLIST.RRW", {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "}, {"RI_OUTFILE", "rel.pdf"}}),
            0);
  EXPECT_EQ(pdfPages(w.data / "rel.pdf"), 1);
  fs::path deep = w.work / std::string(120, 'x') / "Liste mit einem langen Namen.pdf";
  fs::create_directories(deep.parent_path());
  EXPECT_EQ(w.runReport("MITGLIST.RRW", {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "},
                                         {"RI_OUTFILE", deep.string()}}),
            0);
  EXPECT_EQ(pdfPages(deep), 1);
}

// What a clerk reads on the delivered list layouts: whole place names in
// narrow columns, no bank labels for members without bank data, the count
// of checked members with its thousands point.
TEST(ZevreportRun, ListLayoutsShowWholePlacesNoEmptyBankLabelsAndGroupedCounts) {
  OutputWorkplace w;
  auto members = sampleListMembers(3);
  members[1].plz = "51427";
  members[1].ort = "Bergisch Gladbach";
  fs::path list = w.writeMemberList(members);
  struct Case {
    const char* layout;
    const char* options;
  } cases[] = {{"MITGLIST.RRW", "NJNN"}, {"EMALISTE.RRW", "N"}, {"RSLISTE.RRW", "N"}};
  for (const Case& c : cases) {
    fs::path pdf = w.work / (std::string(c.layout) + ".pdf");
    ASSERT_EQ(w.runReport(c.layout, {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "}, {"RI_OUTFILE", pdf.string()},
                                     {"DRU_P2", c.options}, {"PARAM2", "93773"}}),
              0)
        << c.layout << ": " << w.answer();
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find("51427 Bergisch Gladbach"), std::string::npos) << c.layout << "\n" << text;
    EXPECT_EQ(text.find("IBAN"), std::string::npos) << c.layout << "\n" << text;
    if (std::string(c.layout) != "RSLISTE.RRW")
      EXPECT_NE(text.find("von 93.773 geprüften Mitgliedern"), std::string::npos) << c.layout << "\n" << text;
  }
}

TEST(ZevreportRun, ARecordThatHoldsNoReportIsAnsweredAsMissing) {
  OutputWorkplace w;
  EXPECT_EQ(w.runRuntime({(w.data / "RRWRUNIN.DBF").string(), "88", "/R" + w.data.string()}), 1);
  EXPECT_EQ(w.answer(), "Der Report 88 ist in der Datenbank RRWRUNIN.DBF nicht vorhanden!");
  EXPECT_EQ(w.runRuntime({(w.data / "RRWRUNIN.DBF").string(), "999", "/R" + w.data.string()}), 1);
  EXPECT_EQ(w.answer(), "Der Report 999 ist in der Datenbank RRWRUNIN.DBF nicht vorhanden!");
}

TEST(ZevreportRun, ALayoutErrorNamesFileAndLine) {
  OutputWorkplace w;
  {
    std::ofstream out(w.data / "MITGLIST.RRW", std::ios::trunc);
    out << "report title=\"Kaputt\"\nband detail height=5\n  fild 0 0 10 5 : NAME\n";
  }
  fs::path list = w.writeMemberList(sampleListMembers(2));
  EXPECT_EQ(w.runReport("MITGLIST.RRW", {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "},
                                         {"RI_OUTFILE", (w.work / "k.pdf").string()}}),
            1);
  EXPECT_NE(w.answer().find("Fehler im Layout >MITGLIST.RRW<, Zeile 3: Unbekannte Anweisung >fild<"),
            std::string::npos)
      << w.answer();
}

}  // namespace
}  // namespace zev::test
