// The administrator makes the demo data set with zevdb, checks it, and the
// clerk's program starts on it: a whole start of zev4win (offscreen) that
// takes a picture of the main window. With ZEV_SCREENSHOT_DIR set the
// picture is kept there as main-window.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/Zev4winProcess.h"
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
  // Nothing went wrong on the way; the one message allowed is the report
  // check's about layouts whose functions are not built yet.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Meldung [", 0) == 0) {
      EXPECT_NE(line.find(" fehlt im Verzeichnis "), std::string::npos) << line;
    }
  }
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

}  // namespace
}  // namespace zev::demo
