// The output choice of the print dialogs, the printer remembered per user
// and the layout list of a report family, on a new data set.
#include <gtest/gtest.h>

#include "base/StringUtil.h"
#include "data/SharedTable.h"
#include "output/OutputChoice.h"
#include "OutputTestSupport.h"
#include "xbase/StandardIndexes.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

void addTableRow(OutputWorkplace& w, const std::string& typ, const std::string& nr, const std::string& text) {
  auto t = data::SharedTable::open(*w.session, (w.data / "TABELLE").string());
  ASSERT_TRUE(t->lOK);
  ASSERT_TRUE(t->appendRecord([&](xbase::WorkArea& a) {
    ZEV_RETURN_IF_ERROR(a.putText("TYP", typ));
    ZEV_RETURN_IF_ERROR(a.putText("TABNR", nr));
    return a.putText("TABTEXT", text);
  }));
  t->release();
}

struct ChoiceCase {
  const char* what;
  const char* upd08;
  const char* upd09;
  const char* upd13;
  bool exportTicked;
  bool rowEP, rowMU;
  const char* result;
  const char* output;
  const char* exportFile;
  const char* notice;  // "" = none
};

class WhichPrinter : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WhichPrinter, DecidesOutputAndPrinter) {
  const ChoiceCase& c = GetParam();
  OutputWorkplace w;
  if (c.rowEP) addTableRow(w, "EXPO", "EP", "/export/alle.csv");
  if (c.rowMU) addTableRow(w, "EXPO", "MU", "/export/mueller.csv");
  w.ctx->flags = {c.upd08, c.upd09, c.upd13, ""};
  std::string output = "vorher", file = "vorher";
  std::string result = output::choosePrinter(*w.ctx, c.exportTicked, output, file, "Kyocera Flur");
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(output, c.output);
  EXPECT_EQ(file, c.exportFile);
  std::vector<std::string> expectedNotices;
  if (*c.notice) expectedNotices.push_back(c.notice);
  EXPECT_EQ(w.ui.notices(), expectedNotices);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhichPrinter,
    ::testing::Values(
        ChoiceCase{"PreviewOnChosenPrinter", "", "", "", false, false, false, "Kyocera Flur", "D", "vorher", ""},
        ChoiceCase{"PreviewAsksForPrinter", "", "", "J", false, false, false, "?", "D", "vorher", ""},
        ChoiceCase{"ExportWithoutFileSettingPrintsPdf", "", "", "", true, true, true, " ", " ", "vorher", ""},
        ChoiceCase{"CommonExportFile", "3", "", "", true, true, false, " ", "?", "/export/alle.csv", ""},
        ChoiceCase{"CommonExportFileForClerks", "3", "J", "", true, true, true, " ", "M", "/export/alle.csv", ""},
        ChoiceCase{"ClerksExportFile", "", "J", "J", true, false, true, " ", "M", "/export/mueller.csv", ""},
        ChoiceCase{"ClerksExportFileMissing", "", "J", "", true, true, false, "leer", "vorher", "vorher",
                   "Angabe der Exportdatei fehlt !\r\nBitte Pfad und Name mit Kürzel >MU< neu anlegen."},
        ChoiceCase{"CommonExportFileMissing", "3", "J", "", true, false, true, "leer", "vorher", "vorher",
                   "Angabe der Exportdatei fehlt !\r\nBitte Pfad und Name mit Kürzel >EP< neu anlegen."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ExportOutput, APdfNameIsPrintedAsPdfOtherFilesAreExported) {
  EXPECT_EQ(output::exportOutputOf("/home/mu/liste.pdf").cOutput, " ");
  EXPECT_EQ(output::exportOutputOf("/home/mu/LISTE.PDF").cPrinter, "R&R PDF Export");
  EXPECT_EQ(output::exportOutputOf("/home/mu/liste.csv").cOutput, "A");
}

struct DrucRow {
  int count = 0;
  std::string tabtext, sb;
  Date gueltig;
};

DrucRow drucRows(OutputWorkplace& w, const std::string& nr) {
  DrucRow r;
  xbase::Environment env(w.platform);
  auto a = env.open(w.data / "TABELLE.DBF", {.readOnly = true, .openStructuralIndex = false});
  EXPECT_TRUE(a.isOk());
  for (Status s = (*a)->goTop(); !(*a)->eof(); s = (*a)->skip(1)) {
    if (*(*a)->getText("TYP") != "DRUC" || *(*a)->getText("TABNR") != nr) continue;
    ++r.count;
    r.tabtext = *(*a)->getText("TABTEXT");
    r.sb = *(*a)->getText("SB");
    r.gueltig = *(*a)->getDate("GUELTIG");
  }
  return r;
}

// The clerk with running number 03 prints twice on different printers: the
// first choice appends the row, the second overwrites it; a row held by a
// colleague's workstation is left alone with the lock notice.
TEST(PrinterMemory, AppendsOnceThenUpdatesAndRespectsLocks) {
  OutputWorkplace w;
  EXPECT_EQ(output::rememberedPrinter(*w.ctx), "");
  EXPECT_TRUE(output::rememberPrinter(*w.ctx, "Kyocera Flur"));
  DrucRow r = drucRows(w, "03");
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.tabtext, "Kyocera Flur");
  EXPECT_EQ(r.sb, "MU");
  EXPECT_EQ(r.gueltig, Date::fromYmd(2026, 3, 2));

  w.platform.setToday(Date::fromYmd(2026, 3, 5));
  EXPECT_TRUE(output::rememberPrinter(*w.ctx, "Brother Büro 2"));
  r = drucRows(w, "03");
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.tabtext, "Brother Büro 2");
  EXPECT_EQ(r.gueltig, Date::fromYmd(2026, 3, 2)) << "an update changes only the printer";
  EXPECT_EQ(output::rememberedPrinter(*w.ctx), "Brother Büro 2");

  // A colleague's workstation holds the row.
  xbase::Environment other(w.platform);
  xbase::StandardIndexes::install(other);
  auto a = other.open(w.data / "TABELLE.DBF");
  ASSERT_TRUE(a.isOk());
  ZEV_ASSERT_OK((*a)->setOrder("ITYP"));
  ASSERT_TRUE(*(*a)->seek(xbase::SeekKey::ofText("DRUC03   ")));
  ZEV_ASSERT_OK((*a)->lockCurrent());
  EXPECT_FALSE(output::rememberPrinter(*w.ctx, "HP Keller"));
  EXPECT_EQ(w.ui.notices(), std::vector<std::string>{"Tabellen-Datensatz bereits gesperrt. "});
  EXPECT_EQ(drucRows(w, "03").tabtext, "Brother Büro 2");
  ZEV_ASSERT_OK((*a)->unlockAll());

  // Another user's memory is a row of its own.
  w.ctx->cTabNr = "01";
  EXPECT_TRUE(output::rememberPrinter(*w.ctx, "HP Keller"));
  EXPECT_EQ(drucRows(w, "01").tabtext, "HP Keller");
  EXPECT_EQ(drucRows(w, "03").tabtext, "Brother Büro 2");
}

TEST(ReportNames, CardLayoutsInRecordOrder) {
  OutputWorkplace w;
  auto names = output::reportNames(*w.ctx, "_AUSW.RRW");
  ASSERT_GE(names.size(), 30u);
  EXPECT_EQ(names[0], "Mitgliedsausweis, Layout A01");
  EXPECT_EQ(names[3], "Etiketten, Layout A04");  // record 41 follows record 3
  EXPECT_EQ(names.back(), "Mitgliedsausweis, Layout A18");
  for (const auto& n : names) EXPECT_EQ(n.find("ETIKET2C"), std::string::npos);
  // Only the last nine characters count.
  EXPECT_EQ(output::reportNames(*w.ctx, "XYZ_AUSW.RRW"), names);
}

TEST(ReportNames, WithoutTheControlTableTheListIsEmptyAndNothingIsShown) {
  OutputWorkplace w;
  fs::remove(w.data / "RRWRUNIN.DBF");
  EXPECT_TRUE(output::reportNames(*w.ctx, "_AUSW.RRW").empty());
  EXPECT_TRUE(w.ui.events().empty());
}

}  // namespace
}  // namespace zev::test
