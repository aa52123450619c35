// Whole sessions of running zev4win programs (offscreen, scripted) on a demo
// data set: two workstations through the maintenance handshake, and the
// table view a clerk opens from the member dialog. With ZEV_SCREENSHOT_DIR
// set the table view's picture is kept there as table-view.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Zev4winProcess.h"
#include "base/IniFile.h"
#include "base/Platform.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "xbase/ToolRun.h"

namespace zev::app {
namespace {

namespace fs = std::filesystem;
using test::fileText;
using test::runZevdb;
using test::Zev4winProcess;

constexpr const char* kStopping = "banner=Das System versucht in den Wartungsmodus zu gehen. Bitte warten ...\n";
constexpr const char* kReached = "banner=!   W A R T U N G S M O D U S    !\n";
// Long enough for a start under the sanitizers on a busy machine; the
// steps themselves never wait this long.
constexpr int kPatience = 300;

class ProgramSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(test::programPath("zev4win"))) GTEST_SKIP() << "zev4win is not built (ZEV_GUI off)";
    auto made = runZevdb({"demo", data.string(), "--mitglieder", "40", "--ohne-anmeldung"}, true);
    ASSERT_EQ(made.exitCode, 0) << made.out;
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  test::TempDir dir;
  const fs::path data = dir / "daten";
};

// One program per clerk and data folder: a second start on the same folder
// brings the first window to the front and ends; a start on another data
// folder (a second association, a test data set) is a program of its own.
TEST_F(ProgramSession, OneProgramPerClerkAndDataFolder) {
  const fs::path other = dir / "zweiter Verein";
  auto made = runZevdb({"demo", other.string(), "--mitglieder", "10", "--ohne-anmeldung"}, true);
  ASSERT_EQ(made.exitCode, 0) << made.out;

  Zev4winProcess first(dir / "schmidt", "SCHMIDT", "erster");
  first.start(data, "status " + path("erster-da.txt") + "\nuntil file " + path("ende") + " " +
                        std::to_string(kPatience) + "\nquit\n");
  ASSERT_TRUE(first.waitForFile(dir / "erster-da.txt", kPatience)) << first.finish().out;

  // The same data folder again: raised, not started.
  Zev4winProcess again(dir / "schmidt", "SCHMIDT", "nochmal");
  auto raised = again.run(data, "status " + path("nochmal-da.txt") + "\nquit\n");
  EXPECT_EQ(raised.exitCode, 0) << raised.out;
  EXPECT_FALSE(fs::exists(dir / "nochmal-da.txt")) << raised.out;

  // Another data folder: a program of its own, beside the first.
  Zev4winProcess second(dir / "schmidt", "SCHMIDT", "zweiter");
  auto own = second.run(other, "status " + path("zweiter-da.txt") + "\nquit\n");
  EXPECT_EQ(own.exitCode, 0) << own.out;
  EXPECT_TRUE(fs::exists(dir / "zweiter-da.txt")) << own.out;

  { std::ofstream(dir / "ende") << "\n"; }
  EXPECT_EQ(first.finish().exitCode, 0);
}

TEST_F(ProgramSession, TheClerkGivesWayWhenTheAdministratorStartsMaintenanceMode) {
  // The stop flag is looked at on every tick of the 5-second timer, and a
  // warned workstation closes one tick after the warning.
  IniFile settings(Platform::system(), data / "ZEV4W.INI");
  ASSERT_TRUE(settings.writeInt("System", "Pollzeit", 1).isOk());
  ASSERT_TRUE(settings.writeInt("System", "Stopzeit", 4).isOk());

  // The clerk works on the data and would stay for a long while.
  Zev4winProcess clerk(dir / "schmidt", "SCHMIDT");
  clerk.start(data, "status " + path("schmidt-da.txt") + "\nwait " + std::to_string(kPatience) + "\nstatus " +
                        path("schmidt-geblieben.txt") + "\nquit\n");
  ASSERT_TRUE(clerk.waitForFile(dir / "schmidt-da.txt", kPatience)) << clerk.finish().out;

  // The administrator starts maintenance mode and waits for it.
  Zev4winProcess admin(dir / "demo", "DEMO");
  admin.start(data, "command 501\nstatus " + path("demo-versucht.txt") + "\nuntil maintenance " +
                        std::to_string(kPatience) + "\nstatus " + path("demo-wartung.txt") + "\nuntil file " +
                        path("weiter") + " " + std::to_string(kPatience) + "\ncommand 502\nstatus " +
                        path("demo-beendet.txt") + "\nquit\n");
  ASSERT_TRUE(admin.waitForFile(dir / "demo-versucht.txt", kPatience)) << admin.finish().out;

  // The clerk is warned and her program ends by itself.
  auto gone = clerk.finish();
  EXPECT_EQ(gone.exitCode, 0) << gone.out;
  EXPECT_NE(gone.out.find("Hinweis: Programm wird in  0.1 Minuten automatisch beendet!"), std::string::npos)
      << gone.out;
  EXPECT_FALSE(fs::exists(dir / "schmidt-geblieben.txt")) << gone.out;

  // Meanwhile the administrator saw the waiting banner, then reaches
  // maintenance mode once the clerk is out.
  ASSERT_TRUE(admin.waitForFile(dir / "demo-wartung.txt", kPatience)) << admin.finish().out;
  std::string trying = fileText(dir / "demo-versucht.txt");
  EXPECT_NE(trying.find(kStopping), std::string::npos) << trying;
  EXPECT_NE(trying.find("adminMode=1\nappReady=0\n"), std::string::npos) << trying;
  std::string reached = fileText(dir / "demo-wartung.txt");
  EXPECT_NE(reached.find(kReached), std::string::npos) << reached;
  EXPECT_NE(reached.find("adminMode=1\nappReady=1\n"), std::string::npos) << reached;
  EXPECT_EQ(settings.getInt("System", "ProgrammStop", -1), 1);

  // A clerk who starts now is sent away before the main window is used.
  Zev4winProcess late(dir / "meier", "MEIER");
  auto refused = late.run(data, "status " + path("meier-da.txt") + "\nquit\n");
  EXPECT_NE(refused.out.find("Meldung [Programmsperre] Im Moment findet eine Reorganisation oder ein Update statt! / "
                             "Bitte das Programm beenden!"),
            std::string::npos)
      << refused.out;
  EXPECT_FALSE(fs::exists(dir / "meier-da.txt")) << refused.out;

  // The administrator ends maintenance mode: the flag is lifted and the
  // banner gone.
  { std::ofstream(dir / "weiter") << "\n"; }
  auto done = admin.finish();
  EXPECT_EQ(done.exitCode, 0) << done.out;
  EXPECT_NE(done.out.find("Hinweis: Das System ist im Wartungsmodus."), std::string::npos) << done.out;
  std::string ended = fileText(dir / "demo-beendet.txt");
  EXPECT_NE(ended.find("banner=\nnotice="), std::string::npos) << ended;
  EXPECT_NE(ended.find("adminMode=0\n"), std::string::npos) << ended;
  EXPECT_EQ(settings.getInt("System", "ProgrammStop", -1), 0);

  // Work goes on: the clerk starts again.
  auto again = clerk.run(data, "status " + path("schmidt-wieder.txt") + "\nquit\n");
  EXPECT_EQ(again.exitCode, 0) << again.out;
  EXPECT_TRUE(fs::exists(dir / "schmidt-wieder.txt")) << again.out;
}

TEST_F(ProgramSession, TheMemberDialogOpensTheTableViewOfTheDuesClasses) {
  const fs::path picture = dir / "table-view.png";
  // The clerk changes a member (1000) and picks the dues class with the
  // class button (1100) of the member dialog (slot 0); the view takes slot
  // 1. She closes it (2) and cancels the change (1106).
  Zev4winProcess clerk(dir / "demo", "DEMO");
  auto run = clerk.run(data, "command 101\nwait 1\ncommand 1000\nclick 0 1100\nwait 1\nstatus " +
                                 path("status.txt") + "\nscreenshot-slot 1 " + picture.string() +
                                 "\nclick 1 2\nwait 1\ncommand 1106\nstatus " + path("danach.txt") + "\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  std::string state = fileText(dir / "status.txt");
  EXPECT_NE(state.find("dialog=DBVIEW_S\n"), std::string::npos) << state << run.out;
  std::string after = fileText(dir / "danach.txt");
  EXPECT_EQ(after.find("dialog=DBVIEW_S\n"), std::string::npos) << after << run.out;
  EXPECT_EQ(run.out.find("Meldung [Speichern]"), std::string::npos) << run.out;
  std::string png = fileText(picture);
  ASSERT_GT(png.size(), 2000u) << run.out;
  EXPECT_EQ(png.substr(1, 3), "PNG");

  if (auto keep = test::screenshotFile("table-view.png"))
    fs::copy_file(picture, *keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace zev::app
