// The program's side of a report run: the control record found by the
// report's name, the start of the runtime, the archive copy, the answer of
// a failed run in server mode, and the closing of an old preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/StringUtil.h"
#include "output/ReportWindowRegistry.h"
#include "output/RunAnswer.h"
#include "OutputTestSupport.h"
#include "support/TempDir.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

output::ControlRecord recordAt(OutputWorkplace& w, const fs::path& table, uint32_t n) {
  xbase::Environment env(w.platform);
  auto a = env.open(table, {.readOnly = true, .openStructuralIndex = false});
  EXPECT_TRUE(a.isOk());
  EXPECT_TRUE((*a)->goTo(n).isOk());
  auto r = output::ControlRecord::read(**a);
  EXPECT_TRUE(r.isOk());
  return r ? *r : output::ControlRecord{};
}

// A stand-in runtime that writes its arguments into a file and ends.
fs::path recordingRuntime(OutputWorkplace& w) {
  fs::path script = w.dir / "runtime.sh";
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> '" << (w.dir / "aufrufe.txt").string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST(ControlRecord, WrittenIntoTheRowOfTheReportFoundByName) {
  OutputWorkplace w;
  auto row = output::setRunInRecord(*w.ctx, "MITGLIST.RRW",
                                 {{"RI_MASTER", "/daten/LISTMI03.DBF"},
                                  {"RI_PRINTER", "D"},
                                  {"RI_COPIES", Decimal::fromInt(2)},
                                  {"RI_ENDPAGE", "5"},  // a number given as text
                                  {"RI_DISPERR", true},
                                  {"RI_MEMO", "NAME = \"Müller\""},
                                  {"NICHTDA", "wird übergangen"},
                                  {"VEREIN", "121"}});
  ASSERT_TRUE(row.isOk()) << row.status().message();
  EXPECT_EQ(row->nRecord, 15u);
  EXPECT_EQ(row->cTitle, "Mitgliederliste");
  output::ControlRecord r = recordAt(w, w.data / "RRWRUNIN.DBF", 15);
  EXPECT_EQ(r.RI_REPORT, "MITGLIST.RRW");
  EXPECT_EQ(r.RI_MASTER, "/daten/LISTMI03.DBF");
  EXPECT_EQ(r.RI_PRINTER, "D");
  EXPECT_EQ(r.RI_COPIES, 2);
  EXPECT_EQ(r.RI_ENDPAGE, 5);
  EXPECT_TRUE(r.RI_DISPERR);
  EXPECT_EQ(r.RI_MEMO, "NAME = \"Müller\"");
  EXPECT_EQ(r.VEREIN, "121");
  EXPECT_TRUE(w.ui.events().empty());
}

// The card list names record 44 for two label layouts; each has a row of
// its own and is found by its name.
TEST(ControlRecord, ReportsThatShareANumberAreAddressedByName) {
  OutputWorkplace w;
  auto c = output::setRunInRecord(*w.ctx, "ETIKET2C.RRW", {{"PARAM1", "C"}});
  auto b = output::setRunInRecord(*w.ctx, "etiket2b.rrw", {{"PARAM1", "B"}});
  ASSERT_TRUE(c.isOk() && b.isOk());
  EXPECT_EQ(c->nRecord, 4u);
  EXPECT_EQ(b->nRecord, 44u);
  EXPECT_EQ(recordAt(w, w.data / "RRWRUNIN.DBF", 4).PARAM1, "C");
  EXPECT_EQ(recordAt(w, w.data / "RRWRUNIN.DBF", 44).PARAM1, "B");
}

TEST(ControlRecord, UnknownReportAndLockedRowAreTold) {
  OutputWorkplace w;
  w.ui.expectMessage("Der Report GIBTSNICHT.RRW ist in der Datenbank RRWRUNIN.DBF nicht vorhanden!");
  EXPECT_FALSE(output::setRunInRecord(*w.ctx, "GIBTSNICHT.RRW", {{"PARAM1", "x"}}).isOk());

  xbase::Environment other(w.platform);
  auto a = other.open(w.data / "RRWRUNIN.DBF", {.openStructuralIndex = false});
  ASSERT_TRUE(a.isOk());
  ZEV_ASSERT_OK((*a)->goTo(15));
  ZEV_ASSERT_OK((*a)->lockCurrent());
  auto r = output::setRunInRecord(*w.ctx, "MITGLIST.RRW", {{"PARAM1", "MI"}});
  EXPECT_FALSE(r.isOk());
  EXPECT_EQ(w.ui.notices(), std::vector<std::string>{"RRWRUNIN-Datensatz bereits gesperrt. "});
  ZEV_ASSERT_OK((*a)->unlockAll());
  EXPECT_EQ(recordAt(w, w.data / "RRWRUNIN.DBF", 15).PARAM1, "");
}

TEST(RuntimeStart, ArgumentsAreTheControlTableTheRecordAndTheLayoutFolder) {
  OutputWorkplace w;
  w.ctx->runtime = recordingRuntime(w);
  auto pid = output::startReportRuntime(*w.ctx, 15);
  ASSERT_TRUE(pid.isOk());
  ASSERT_TRUE(w.platform.waitProcess(*pid).isOk());
  EXPECT_EQ(fileText(w.dir / "aufrufe.txt"),
            (w.data / "RRWRUNIN.DBF").string() + " 15 /R" + w.data.string() + "/\n");

  w.ctx->runtime = w.dir / "gibtsnicht";
  w.ctx->runtimeTried = {w.dir / "gibtsnicht", w.dir / "auchnicht"};
  w.ui.expectMessage("RRWRUN.EXE kann nicht gestartet werden !");
  auto failed = output::startReportRuntime(*w.ctx, 15);
  ASSERT_FALSE(failed.isOk());
  // The message names the program and every place it was looked for.
  EXPECT_NE(failed.status().message().find("Reportprogramm: " + (w.dir / "gibtsnicht").string()), std::string::npos);
  EXPECT_NE(failed.status().message().find((w.dir / "auchnicht").string()), std::string::npos);
}

// The runtime is found beside the program (an installation's bin folder),
// in the build tree's sibling folder, or on the PATH, in that order.
TEST(RuntimeStart, TheRuntimeIsFoundBesideTheProgramInTheSiblingFolderOrOnThePath) {
  TempDir dir;
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  ::unsetenv("ZEV_REPORT_PROGRAM");
  auto touch = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
  };
  Platform& p = Platform::system();
  const fs::path program = dir / "apps" / "zev4win";
  fs::create_directories(program);
  fs::create_directories(dir / "apps" / "zevreport");  // a folder of that name is no program
  ::setenv("PATH", (dir / "pfad").string().c_str(), 1);
  auto none = output::findReportRuntime(p, program);
  EXPECT_EQ(none.program, program / "zevreport");
  EXPECT_EQ(none.tried, (std::vector<fs::path>{program / "zevreport", dir / "apps" / "zevreport" / "zevreport",
                                               dir / "pfad" / "zevreport"}));
  touch(dir / "pfad" / "zevreport");
  EXPECT_EQ(output::findReportRuntime(p, program).program, dir / "pfad" / "zevreport");
  touch(dir / "apps" / "zevreport" / "zevreport");
  EXPECT_EQ(output::findReportRuntime(p, program).program, dir / "apps" / "zevreport" / "zevreport");
  touch(program / "zevreport");
  EXPECT_EQ(output::findReportRuntime(p, program).program, program / "zevreport");
  ::setenv("PATH", savedPath.c_str(), 1);
}

// With archiving on, the run is followed by a copy of its control record
// that prints on the archive printer with the archive's markers.
TEST(RuntimeStart, ArchiveCopyPrintsOnTheArchivePrinter) {
  OutputWorkplace w;
  w.ctx->runtime = recordingRuntime(w);
  w.ctx->flags.UPD16 = "J";
  output::ReportRequest req;
  req.report = "LS_BANKL.RRW";
  req.values = {{"RI_MASTER", "/daten/BANKLIMU.DBF"}, {"RI_PRINTER", "D"}, {"RI_OUTFILE", "/tmp/alt.pdf"},
                {"PARAM2", "1.2026"}};
  req.archive = true;
  req.archivePrinter = "DOKUBIT Archiv";
  req.druckdatum = "@DRU 02.03.2026 @E";
  auto run = output::runReport(*w.ctx, req);
  ASSERT_TRUE(run.isOk()) << run.status().message();
  ASSERT_TRUE(w.platform.waitProcess(run->pid).isOk());
  ASSERT_TRUE(w.platform.waitProcess(run->archivePid).isOk());
  fs::path copy = w.work / "RUNIN005.DBF";
  output::ControlRecord r = recordAt(w, copy, 1);
  EXPECT_EQ(r.RI_REPORT, "LS_BANKL.RRW");
  EXPECT_EQ(r.RI_MASTER, "/daten/BANKLIMU.DBF");
  EXPECT_EQ(r.RI_PRINTER, "P");
  EXPECT_EQ(r.RI_WPTR, "DOKUBIT Archiv");
  EXPECT_EQ(r.RI_OUTFILE, "");
  EXPECT_EQ(r.BELEGART, "@BELEGART Bankliste Lastschriften @E");
  EXPECT_EQ(r.DRUCKDATUM, "@DRU 02.03.2026 @E");
  EXPECT_EQ(r.PARAM2, "1.2026");
  std::string calls = fileText(w.dir / "aufrufe.txt");
  EXPECT_NE(calls.find((w.data / "RRWRUNIN.DBF").string() + " 5 /R"), std::string::npos) << calls;
  EXPECT_NE(calls.find(copy.string() + " 1 /R"), std::string::npos) << calls;
  EXPECT_TRUE(recordAt(w, w.data / "RRWRUNIN.DBF", 5).RI_DISPERR) << "file-share mode shows its errors";

  // Without archiving (or with the association's flag off) there is no copy.
  fs::remove(copy);
  w.ctx->flags.UPD16 = "N";
  run = output::runReport(*w.ctx, req);
  ASSERT_TRUE(run.isOk());
  EXPECT_EQ(run->archivePid, 0);
  EXPECT_FALSE(fs::exists(copy));
}

// In server mode the program waits for the runtime's answer; a failure is
// offered again, and the clerk gives up.
TEST(RuntimeStart, ServerModeShowsTheRuntimesMessageAndOffersARepeat) {
  OutputWorkplace w;
  w.platform.clockDivisor = 10;  // the three seconds of waiting, on a loaded test machine
  w.ctx->serverMode = true;
  output::ReportRequest req;
  req.report = "MITGLIST.RRW";
  req.values = {{"RI_MASTER", (w.work / "FEHLT.DBF").string()}, {"RI_PRINTER", " "},
                {"RI_OUTFILE", (w.work / "x.pdf").string()}};
  w.ui.answer(Answer::Yes, "Der Reportgenerator meldet:");
  w.ui.answer(Answer::No, "Wiederholen?");
  auto run = output::runReport(*w.ctx, req);
  EXPECT_FALSE(run.isOk());
  ASSERT_EQ(w.ui.messageTexts().size(), 2u);
  EXPECT_NE(w.ui.messageTexts()[0].find("FEHLT.DBF wurde nicht gefunden!"), std::string::npos)
      << w.ui.messageTexts()[0];
  EXPECT_FALSE(recordAt(w, w.data / "RRWRUNIN.DBF", 15).RI_DISPERR);
}

TEST(RuntimeStart, ServerModeRunThatSucceedsAsksNothing) {
  OutputWorkplace w;
  w.ctx->serverMode = true;
  fs::path list = w.writeMemberList(sampleListMembers(3));
  output::ReportRequest req;
  req.report = "MITGLIST.RRW";
  req.values = {{"RI_MASTER", list.string()}, {"RI_PRINTER", " "}, {"RI_OUTFILE", (w.work / "ok.pdf").string()}};
  auto run = output::runReport(*w.ctx, req);
  ASSERT_TRUE(run.isOk()) << run.status().message();
  ASSERT_TRUE(w.platform.waitProcess(run->pid).isOk());
  EXPECT_TRUE(fs::exists(w.work / "ok.pdf"));
  EXPECT_TRUE(w.ui.events().empty());
}

// Two workstations' runs answer one after the other: each finds its own
// answer, a repeated run replaces only its own rows, and the table keeps
// only the latest answers of others.
TEST(RunAnswers, EveryRunFindsItsOwnAnswer) {
  OutputWorkplace w;
  using output::RunAnswer;
  EXPECT_FALSE(RunAnswer::read(w.platform, w.data, 101).has_value()) << "no table yet";
  ZEV_ASSERT_OK(RunAnswer::write(w.platform, w.data, 101, "MITGLIST.RRW", {"Datenbank X wurde nicht gefunden!"}));
  ZEV_ASSERT_OK(RunAnswer::write(w.platform, w.data, 202, "LS_BANKL.RRW", {}));
  ZEV_ASSERT_OK(RunAnswer::write(w.platform, w.data, 303, "EMAIL.RRW", {"eins", std::string(300, 'x') + "ä"}));
  EXPECT_EQ(*RunAnswer::read(w.platform, w.data, 101), std::vector<std::string>{"Datenbank X wurde nicht gefunden!"});
  EXPECT_EQ(*RunAnswer::read(w.platform, w.data, 202), std::vector<std::string>{""}) << "success";
  auto third = RunAnswer::read(w.platform, w.data, 303);
  ASSERT_EQ(third->size(), 2u);
  EXPECT_EQ((*third)[1], std::string(254, 'x'));
  EXPECT_FALSE(RunAnswer::read(w.platform, w.data, 404).has_value()) << "a run that has not answered";

  ZEV_ASSERT_OK(RunAnswer::write(w.platform, w.data, 101, "MITGLIST.RRW", {}));
  EXPECT_EQ(*RunAnswer::read(w.platform, w.data, 101), std::vector<std::string>{""});
  for (int pid = 1000; pid < 1060; ++pid) ZEV_ASSERT_OK(RunAnswer::write(w.platform, w.data, pid, "X.RRW", {}));
  EXPECT_FALSE(RunAnswer::read(w.platform, w.data, 101).has_value()) << "old answers make room";
  EXPECT_TRUE(RunAnswer::read(w.platform, w.data, 1010).has_value());
}

// A preview of the member list is still open when the clerk prints the list
// again: the old window is asked to close and goes.
TEST(PreviewWindows, AnOldPreviewOfTheSameReportIsClosedFirst) {
  OutputWorkplace w;
  fs::path list = w.writeMemberList(sampleListMembers(4));
  auto row = output::setRunInRecord(*w.ctx, "MITGLIST.RRW",
                                 {{"RI_MASTER", list.string()}, {"RI_PRINTER", "D"}, {"RI_DISPERR", false}});
  ASSERT_TRUE(row.isOk());
  auto pid = output::startReportRuntime(*w.ctx, row->nRecord);
  ASSERT_TRUE(pid.isOk());
  output::ReportWindowRegistry reg(w.platform, w.windows);
  for (int i = 0; i < 300 && reg.openWindows("Mitgliederliste").empty(); ++i) w.platform.sleepMillis(100);
  ASSERT_EQ(reg.openWindows("Mitgliederliste").size(), 1u) << "the preview registers its title";
  EXPECT_TRUE(reg.openWindows("Bankliste Lastschriften").empty());

  EXPECT_TRUE(output::closeReportWindows(*w.ctx, "Mitgliederliste"));
  auto rc = w.platform.waitProcess(*pid);
  ASSERT_TRUE(rc.isOk());
  EXPECT_EQ(*rc, 0);
  EXPECT_TRUE(reg.openWindows().empty());
}

TEST(PreviewWindows, AWindowThatDoesNotCloseStopsTheRun) {
  OutputWorkplace w;
  output::ReportWindowRegistry reg(w.platform, w.windows);
  auto held = reg.registerWindow("Mitgliederliste");  // never looks at close requests
  ASSERT_TRUE(held.isOk());
  output::ReportRequest req;
  req.report = "MITGLIST.RRW";
  w.ui.expectMessage("Alter Ausdruck Mitgliederliste noch nicht beendet.");
  auto run = output::runReport(*w.ctx, req);
  EXPECT_FALSE(run.isOk());
  EXPECT_TRUE((*held)->closeRequested());
}

TEST(PreviewWindows, ALeftoverOfADeadPreviewCountsAsClosed) {
  OutputWorkplace w;
  fs::create_directories(w.windows);
  std::ofstream(w.windows / "abc-1.fenster") << "Mitgliederliste";  // nobody holds it
  output::ReportWindowRegistry reg(w.platform, w.windows);
  EXPECT_TRUE(reg.openWindows("Mitgliederliste").empty());
  EXPECT_FALSE(fs::exists(w.windows / "abc-1.fenster"));
  EXPECT_TRUE(output::closeReportWindows(*w.ctx, "Mitgliederliste"));
}

// Another program looks at the open windows just when a preview has made
// its entry and not yet locked it: the preview coming up is not taken for a
// leftover of a dead one, and its entry stays.
TEST(PreviewWindows, APreviewComingUpIsNeverTakenForALeftover) {
  OutputWorkplace w;
  struct LookWhenMade : ForwardingPlatform {
    using ForwardingPlatform::ForwardingPlatform;
    fs::path folder;
    Result<std::unique_ptr<File>> open(const fs::path& p, OpenMode m) override {
      auto f = base_.open(p, m);
      if (f.isOk() && m == OpenMode::CreateNew && p.parent_path() == folder)
        (void)output::ReportWindowRegistry(base_, folder).openWindows();
      return f;
    }
  } preview(w.platform);
  preview.folder = w.windows;
  auto held = output::ReportWindowRegistry(preview, w.windows).registerWindow("Mitgliederliste");
  ASSERT_TRUE(held.isOk());
  EXPECT_EQ(output::ReportWindowRegistry(w.platform, w.windows).openWindows("Mitgliederliste").size(), 1u);
}

}  // namespace
}  // namespace zev::test
