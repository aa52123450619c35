// The administrator makes the demo data set with zevdb, checks it, and the
// clerk's program starts on it: a whole start of zev4win (offscreen) that
// takes a picture of the main window. With ZEV_SCREENSHOT_DIR set the
// picture is kept there as main-window.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "app/Zev4winProcess.h"
#include "support/CommandRun.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "xbase/ToolRun.h"

namespace zev::demo {
namespace {

namespace fs = std::filesystem;
using test::runZevdb;

TEST(DemoSession, ZevdbDemoMakesADataSetThatVerifies) {
  test::TempDir dir;
  const std::string target = (dir / "demo").string();
  auto made = runZevdb({"demo", target, "--mitglieder", "250", "--datum", "13.12.2026"}, true);
  ASSERT_EQ(made.exitCode, 0) << made.out;
  EXPECT_NE(made.out.find("Demo-Datenbestand in " + target + " angelegt: 250 Mitglieder"), std::string::npos)
      << made.out;
  EXPECT_NE(made.out.find("Anmeldung: Benutzer DEMO, Passwort \"demo\"."), std::string::npos) << made.out;

  auto verify = runZevdb({"verify", target}, true);
  EXPECT_EQ(verify.exitCode, 0) << verify.out;
  EXPECT_NE(verify.out.find("keine Fehler."), std::string::npos) << verify.out;
  EXPECT_NE(verify.out.find("ok     MITGLIED  250 Sätze, 8 Indizes"), std::string::npos) << verify.out;

  // The order by name holds every member.
  auto byName = runZevdb({"dump", (dir / "demo" / "MITGLIED").string(), "--tag", "IMITGNAM", "--columns",
                          "TRIM(NAME)"});
  ASSERT_EQ(byName.exitCode, 0);
  std::istringstream lines(byName.out);
  std::string line;
  int count = -1;  // the header line
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, 250);
}

TEST(DemoSession, WrongCallsAreToldAndAnOccupiedFolderIsKept) {
  test::TempDir dir;
  const std::string target = (dir / "demo").string();
  ASSERT_EQ(runZevdb({"demo", target, "--mitglieder", "5", "--ohne-anmeldung"}).exitCode, 0);
  auto again = runZevdb({"demo", target}, true);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.out.find("liegt schon ein Datenbestand"), std::string::npos) << again.out;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {{"demo"}, 2, "Bitte genau einen Ordner angeben."},
      {{"demo", (dir / "a").string(), "--mitglieder", "viele"}, 2, "keine ganze Zahl"},
      {{"demo", (dir / "b").string(), "--mitglieder", "0"}, 1, "Die Zahl der Mitglieder muss zwischen 1 und"},
      {{"demo", (dir / "c").string(), "--datum", "31.02.2026"}, 2, "Das Datum \"31.02.2026\" ist ungültig."},
      {{"demo", (dir / "d").string(), "--farbe", "rot"}, 2, "farbe"},
  };
  for (const auto& c : cases) {
    auto r = runZevdb(c.args, true);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "b" / "ZEVSTAM1.DBF"));
}

TEST(DemoSession, TheClerkLogsInAndSeesTheMainWindow) {
  if (!fs::exists(test::programPath("zev4win"))) GTEST_SKIP() << "zev4win is not built (ZEV_GUI off)";
  test::TempDir dir;
  const fs::path data = dir / "demo";
  ASSERT_EQ(runZevdb({"demo", data.string(), "--mitglieder", "300"}).exitCode, 0);
  const fs::path picture = dir / "main-window.png";
  const fs::path status = dir / "status.txt";

  // A wrong password: the start is given up and no main window is used.
  test::Zev4winProcess clerk(dir.path(), "DEMO");
  auto wrong = clerk.run(data, "login falsch\nscreenshot " + picture.string() + "\nquit\n");
  EXPECT_EQ(wrong.out.find("zev4win --script: screenshot"), std::string::npos) << wrong.out;
  EXPECT_FALSE(fs::exists(picture)) << wrong.out;

  auto run = clerk.run(data, "# the main window after the login\nlogin demo\nwait 1\nscreenshot " + picture.string() +
                                 "\nstatus " + status.string() + "\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Nothing went wrong on the way and nothing was asked: the demo data set
  // holds every layout the program prints, and layouts of functions not
  // built yet are no concern at the start.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("Meldung [", 0), 0u) << line;
  EXPECT_EQ(run.out.find("Passwort ist falsch"), std::string::npos) << run.out;
  std::string png = test::fileText(picture);
  ASSERT_GT(png.size(), 2000u) << run.out;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  std::string state = test::fileText(status);
  EXPECT_NE(state.find("adminMode=0"), std::string::npos) << state;
  EXPECT_NE(state.find("banner=\n"), std::string::npos) << state;

  if (const char* keep = std::getenv("ZEV_SCREENSHOT_DIR"))
    fs::copy_file(picture, fs::path(keep) / "main-window.png", fs::copy_options::overwrite_existing);
}

// The clerk opens "Listen" in `clerk`'s program on `data` and exports the
// member list as a PDF; the text of the PDF ("" when none came) and the
// program's output.
std::pair<std::string, std::string> memberListAsPdf(test::Zev4winProcess& clerk, const fs::path& data) {
  const fs::path pdf = clerk.folder() / "liste.pdf";
  auto run = clerk.run(data, "login demo\nwait 1\ncommand 603\nwait 1\ncheck DIALOG_63 3041 1\n"
                             "text DIALOG_63 3045 " + pdf.string() + "\nclick DIALOG_63 3150\n"
                             "until file " + pdf.string() + " 30\nwait 1\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out.find("kann nicht gestartet werden"), std::string::npos) << run.out;
  // The runtime runs on its own; the PDF is complete once it reads whole.
  std::string text;
  for (int i = 0; i < 300 && text.find("Mitgliederliste") == std::string::npos; ++i) {
    if (fs::exists(pdf)) text = test::pdfText(pdf);
    if (text.find("Mitgliederliste") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {text, run.out};
}

// The program started from the build tree as scripts/run starts it, with no
// variable naming the report runtime: it finds zevreport itself and the
// member list comes out as a PDF.
TEST(DemoSession, TheProgramStartedAsTheReadmeSaysPrintsTheMemberListToPdf) {
  if (!fs::exists(test::programPath("zev4win")) || !fs::exists(test::programPath("zevreport")))
    GTEST_SKIP() << "zev4win or zevreport is not built (ZEV_GUI off)";
  ::unsetenv("ZEV_REPORT_PROGRAM");
  test::TempDir dir;
  const fs::path data = dir / "demo";
  ASSERT_EQ(runZevdb({"demo", data.string(), "--mitglieder", "40"}).exitCode, 0);
  test::Zev4winProcess clerk(dir / "clerk", "DEMO");
  auto [text, out] = memberListAsPdf(clerk, data);
  EXPECT_NE(text.find("Mitgliederliste"), std::string::npos) << out;
  EXPECT_NE(text.find("Köln"), std::string::npos) << text;
}

// `cmake --install` gives a working installation: its zevdb makes the demo
// data set from the installed template, its zev4win prints through the
// installed zevreport.
TEST(DemoSession, AnInstallationMadeByCmakeInstallWorks) {
  if (!fs::exists(test::programPath("zev4win")) || !fs::exists(test::programPath("zevreport")))
    GTEST_SKIP() << "zev4win or zevreport is not built (ZEV_GUI off)";
  ::unsetenv("ZEV_REPORT_PROGRAM");
  ::unsetenv("ZEV_TEMPLATE_DIR");
  test::TempDir dir;
  const fs::path prefix = dir / "opt";
  auto installed = test::runShell("cmake --install " + test::shellQuote(ZEV_BINARY_DIR) + " --prefix " +
                                   test::shellQuote(prefix.string()));
  ASSERT_EQ(installed.exitCode, 0) << installed.output;
  for (const char* program : {"zev4win", "zevreport", "zevdb"}) EXPECT_TRUE(fs::exists(prefix / "bin" / program));
  ASSERT_TRUE(fs::exists(prefix / "share" / "zevwin" / "datasets" / "reports" / "MITGLIST.RRW"));

  const fs::path data = dir / "demo";
  auto made = test::runShell(test::shellQuote((prefix / "bin" / "zevdb").string()) + " demo " +
                              test::shellQuote(data.string()) + " --mitglieder 20");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  test::Zev4winProcess clerk(dir / "clerk", "DEMO");
  clerk.useProgram(prefix / "bin" / "zev4win");
  auto [text, out] = memberListAsPdf(clerk, data);
  EXPECT_NE(text.find("Mitgliederliste"), std::string::npos) << out;
}

}  // namespace
}  // namespace zev::demo
