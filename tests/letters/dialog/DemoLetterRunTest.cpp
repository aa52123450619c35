// A serial letter over a selection of a demo data set, as the letters
// dialog runs it: the control rows of the members the condition keeps, the
// letters as one PDF (one page each) and as one PDF per member with the
// address in the envelope window, and one history entry per letter written
// after the run.
#include <gtest/gtest.h>

#include "LetterSession.h"
#include "demo/DemoDataSet.h"
#include "letters/dialog/LetterRun.h"
#include "support/NewDataSet.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

TEST(DemoLetterRun, SerialLetterToTheActiveMembersAsOnePdfAndOnePdfPerMember) {
  TempDir dir("zevdemobrief");
  const fs::path data = dir.path() / "demo";
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  demo::DemoOptions o;
  o.members = 40;
  o.today = Date::fromYmd(2026, 12, 13);
  o.passwordIterations = 1000;
  auto made = demo::DemoDataSet::create(session, deliveredSchema(), fs::path(ZEV_SOURCE_DIR) / "datasets", data, o);
  ASSERT_TRUE(made.isOk()) << made.status().message();
  appendRow(data / "TEXTSTND.DBF", {{"TXTNR", "SE1"}, {"TITEL", "Einladung"},
                                    {"TEXT", "#Anrede\r\n\r\nwir laden Sie zur Mitgliederversammlung ein.\r\n"
                                             "Ihre Mitgliedsnummer: #M-Nr.\r\n\r\nMit freundlichen Grüßen\r\n"}});
  appendRow(data / "HPROFILE.DBF", {{"ID", "0010"}, {"FUNKTION", "Einladung Versammlung"}, {"AKTIV", "J"}});

  output::ReportRunContext ctx(session);
  ctx.dataDir = data;
  ctx.workDir = dir.path() / "arbeit";
  fs::create_directories(ctx.workDir);
  ctx.runtime = fs::absolute(programPath("zevreport"));
  ctx.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
  ctx.cSb = "DM";
  ctx.cTabNr = "01";
  common::AppFacts facts;
  facts.cVnr = o.verein;
  facts.cSb = "DM";
  facts.cUserid = o.user;
  facts.cMDT = {""};
  facts.sMitpic = "9999999";
  letters::LetterRunPlace place{session, ctx, facts, data, ctx.workDir, "01", o.user, {}};

  letters::LetterOptions options;
  options.kind = letters::LetterKind::Serial;
  options.source = letters::LetterSource::Selection;
  options.cCondition = "EMPTY(ENDEM)";
  options.cTextBlock = "SE1";
  options.dDruck = o.today;
  options.lExport = true;
  options.cFile = (dir.path() / "einladung.pdf").string();
  options.lHistorie = true;
  options.cHistorieId = "0010";
  options.cHistorieText = "Einladung 2027";
  ui.expectMessage("Kontrollliste Serienbrief fertig.");
  letters::LetterResult built = letters::LetterRun(place, options).build();
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(built.written, made->active) << "one control row per active member";

  ui.expectMessage("Briefe auf " + options.cFile + " gespeichert.");
  letters::LetterResult one = letters::LetterRun(place, options).print();
  ASSERT_TRUE(one.ok());
  auto rc = session.platform().waitProcess(one.report.pid);
  ASSERT_TRUE(rc.isOk() && *rc == 0);
  EXPECT_EQ(pdfPages(options.cFile), made->active);
  EXPECT_EQ(one.historyEntries, static_cast<size_t>(made->active));

  options.lExport = false;
  options.lPdfPerMember = true;
  options.lHistorie = false;
  options.cFile = (dir.path() / "pdf").string();
  fs::create_directories(options.cFile);
  ui.expectMessage("Erzeugte PDF-Dateien");
  letters::LetterResult each = letters::LetterRun(place, options).print();
  ASSERT_TRUE(each.ok());
  ASSERT_EQ(static_cast<int>(each.pdfs.size()), made->active);
  // The address of every letter lies in the window's address zone.
  for (const fs::path& pdf : {each.pdfs.front(), each.pdfs.back()}) {
    EXPECT_EQ(pdfPages(pdf), 1) << pdf;
    int lines = 0;
    for (const PdfWord& w : pdfWords(pdf)) {
      if (w.page != 1 || w.x > 21 || w.y < 45 || w.y > 95) continue;
      if (w.bottom - w.y < 3) {  // the return line in small print, just above the address zone
        EXPECT_LE(w.bottom, 63) << w.text;
        continue;
      }
      ++lines;  // the first word of a line of the address block
      EXPECT_NEAR(w.x, 20, 0.5) << w.text;
      EXPECT_GE(w.y, 62.7) << w.text;
      EXPECT_LE(w.bottom, 90) << w.text;
    }
    EXPECT_GE(lines, 4) << pdf;
  }
  ui.verifyAllAnswersUsed();
}

}  // namespace
}  // namespace zev::test
