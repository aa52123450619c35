// Maintenance mode as the administrator and the other clerks live it: the
// administrator starts it, the others are told and close a Stopzeit later,
// and the administrator reaches it once ZEVSTAM1 can be opened exclusively.
// In one process with a clock the test moves, and in two real processes.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "data/MaintenanceMode.h"
#include "DataTestSupport.h"
#include "support/FileText.h"

namespace zev::data {
namespace {

bool contains(const std::vector<std::string>& v, const std::string& part) {
  for (const auto& s : v)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

class Maintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(program_);
    ASSERT_TRUE(admin_.app.openDatabases());
    ASSERT_TRUE(clerk_.app.openDatabases());
    clerk_.session().setMainWindowPoster([this](int msg, int64_t w, int64_t l) {
      closeRequests_.push_back({msg, l});
      // The clerk's program closes.
      clerk_.app.closeDataBases();
    });
    admin_.session().setMainWindowPoster([this](int msg, int64_t w, int64_t) { adminMessages_.push_back({msg, w}); });
  }
  int64_t flag() { return admin_.config.data().getInt("System", "ProgrammStop", -9); }

  test::TempDir dir_;
  std::filesystem::path program_ = dir_ / "programm";
  std::filesystem::path data_ = [this] {
    test::copyNewDataSet(dir_ / "daten");
    return dir_ / "daten";
  }();
  test::SteppedClockPlatform platform_;
  test::Workstation admin_{platform_, program_, data_, "admin", "AD"};
  test::Workstation clerk_{platform_, program_, data_, "schmidt", "SC"};
  std::vector<std::pair<int, int64_t>> closeRequests_, adminMessages_;
  int dialogsClosed_ = 0, repaints_ = 0, rights_ = 0;
  MaintenanceHooks hooks_{[this] { ++dialogsClosed_; }, {}, [this] { ++rights_; }, [this] { ++repaints_; }};
  MaintenanceMode adminMode_{admin_.app, hooks_};
  MaintenanceMode clerkMode_{clerk_.app};
};

TEST_F(Maintenance, TheOtherClerkIsWarnedClosesAndTheAdministratorReachesMaintenanceMode) {
  adminMode_.start();
  EXPECT_TRUE(admin_.app.lAdminMode);
  EXPECT_FALSE(admin_.app.lAppReady);
  EXPECT_EQ(flag(), 1);
  EXPECT_EQ(dialogsClosed_, 1);
  EXPECT_EQ(admin_.app.oMitglieder, nullptr) << "the administrator's own tables are closed";
  EXPECT_EQ(adminMode_.banner(), "Das System versucht in den Wartungsmodus zu gehen. Bitte warten ...");

  // The clerk still works: the administrator waits.
  adminMode_.checkClose();
  EXPECT_FALSE(admin_.app.lAppReady);

  // Within the poll interval nothing happens at the clerk's.
  platform_.advanceSeconds(10);
  clerkMode_.checkClose();
  EXPECT_TRUE(clerk_.ui.notices().empty());
  // Then the clerk is warned, and the interval becomes Stopzeit.
  platform_.advanceSeconds(1);
  clerkMode_.checkClose();
  EXPECT_EQ(clerk_.ui.notices(), std::vector<std::string>{"Programm wird in  2.0 Minuten automatisch beendet!"});
  EXPECT_TRUE(clerkMode_.announced());
  EXPECT_EQ(clerkMode_.pollInterval(), 120);
  platform_.advanceSeconds(100);
  clerkMode_.checkClose();
  EXPECT_TRUE(closeRequests_.empty());
  platform_.advanceSeconds(21);
  clerkMode_.checkClose();
  ASSERT_EQ(closeRequests_.size(), 1u);
  EXPECT_EQ(closeRequests_[0], (std::pair<int, int64_t>{DataSession::kWmClose, -1})) << "EditDlg -1: discard";

  // The clerk's program has ended: the administrator is alone.
  adminMode_.checkClose();
  EXPECT_TRUE(admin_.app.lAppReady);
  EXPECT_EQ(admin_.ui.notices(), std::vector<std::string>{"Das System ist im Wartungsmodus."});
  EXPECT_EQ(admin_.ui.beeps(), 1);
  EXPECT_EQ(adminMode_.banner(), "!   W A R T U N G S M O D U S    !");
  EXPECT_NE(admin_.app.oMitglieder, nullptr) << "the tables are open again";
  EXPECT_EQ(rights_, 1);

  adminMode_.end();
  EXPECT_FALSE(admin_.app.lAdminMode);
  EXPECT_EQ(flag(), 0);
  EXPECT_EQ(adminMode_.banner(), "");
  EXPECT_NE(admin_.app.oZev, nullptr);
}

TEST_F(Maintenance, StartingTwiceOrEndingWithoutStartChangesNothing) {
  adminMode_.end();
  EXPECT_EQ(flag(), 0);
  EXPECT_NE(admin_.app.oZev, nullptr);
  EXPECT_EQ(dialogsClosed_, 0);

  adminMode_.start();
  adminMode_.start();
  EXPECT_EQ(dialogsClosed_, 1);
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(flag(), 1);
}

TEST_F(Maintenance, AWorkstationInMaintenanceModeDoesNotPollTheStopFlag) {
  adminMode_.start();
  for (int i = 0; i < 5; ++i) {
    platform_.advanceSeconds(200);
    adminMode_.checkClose();
  }
  EXPECT_FALSE(contains(admin_.ui.notices(), "automatisch beendet"));
  EXPECT_TRUE(adminMessages_.empty());
}

TEST_F(Maintenance, AStopFlagLiftedAfterTheWarningLetsTheClerkWorkOn) {
  adminMode_.start();
  platform_.advanceSeconds(11);
  clerkMode_.checkClose();
  ASSERT_TRUE(clerkMode_.announced());
  adminMode_.end();
  platform_.advanceSeconds(121);
  clerkMode_.checkClose();
  EXPECT_FALSE(clerkMode_.announced());
  EXPECT_EQ(clerkMode_.pollInterval(), 10);
  EXPECT_TRUE(closeRequests_.empty());
}

TEST_F(Maintenance, AClerkWhoseLockFileIsHeldIsNotPolled) {
  adminMode_.start();
  // Another program of the clerk holds the clerk's lock file.
  std::ofstream(program_ / "schmidt.LCK") << "";
  auto f = platform_.open(program_ / "schmidt.LCK", OpenMode::ReadWrite);
  ASSERT_TRUE(f.isOk());
  ZEV_ASSERT_OK((*f)->shareLock(LockKind::Exclusive));
  platform_.advanceSeconds(11);
  clerkMode_.checkClose();
  EXPECT_FALSE(clerkMode_.announced());
  f->reset();
  platform_.advanceSeconds(11);
  clerkMode_.checkClose();
  EXPECT_TRUE(clerkMode_.announced());
}

TEST_F(Maintenance, LeavingTheProgramInMaintenanceModeLiftsTheFlag) {
  EXPECT_TRUE(adminMode_.canClose());
  adminMode_.start();
  admin_.ui.expectMessage("System ist noch im Wartungsmodus, bitte erst beenden !!!");
  EXPECT_FALSE(adminMode_.canClose());
  adminMode_.onExit();
  EXPECT_EQ(flag(), 0);
}

TEST_F(Maintenance, ForAnUpdateTheAdministratorsProgramClosesOnceAlone) {
  std::filesystem::create_directories(data_ / "Databases");
  std::ofstream(data_ / "Databases" / "MITGLIED.CDX") << "alt";
  admin_.app.lZevUpdate = true;
  adminMode_.start();
  EXPECT_FALSE(std::filesystem::exists(data_ / "Databases" / "MITGLIED.CDX"));
  clerk_.app.closeDataBases();
  adminMode_.checkClose();
  EXPECT_TRUE(admin_.app.lAppReady);
  EXPECT_FALSE(admin_.app.lAdminMode);
  ASSERT_EQ(adminMessages_.size(), 1u);
  EXPECT_EQ(adminMessages_[0], (std::pair<int, int64_t>{DataSession::kWmSysCommand, DataSession::kScClose}));
  adminMode_.onExit();
  EXPECT_EQ(flag(), 1) << "the update keeps the others out until it is installed";
}

// --- Two processes ----------------------------------------------------------

constexpr const char* kChildVariable = "ZEV_DATA_MAINTENANCE_CHILD";

bool waitFor(const std::function<bool()>& done, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The clerk's program in its own process: it keeps its tables open and runs
// its 5-second timer (here: often) until the stop closes it.
TEST(MaintenanceHandshake, ClerkProcess) {
  const char* dirs = std::getenv(kChildVariable);
  if (!dirs) GTEST_SKIP() << "runs only as the child of MaintenanceHandshake.BetweenTwoProcesses";
  std::string s(dirs);
  std::filesystem::path program = s.substr(0, s.find('|')), data = s.substr(s.find('|') + 1);
  test::Workstation clerk(Platform::system(), program, data, "schmidt", "SC");
  ASSERT_TRUE(clerk.app.openDatabases());
  bool closing = false;
  clerk.session().setMainWindowPoster([&](int msg, int64_t, int64_t) { closing = msg == DataSession::kWmClose; });
  MaintenanceMode mode(clerk.app);
  std::ofstream(program / "clerk-ready") << "1";
  ASSERT_TRUE(waitFor(
      [&] {
        mode.checkClose();
        return closing;
      },
      60));
  std::string notices;
  for (const auto& n : clerk.ui.notices()) notices += n + "\n";
  clerk.app.closeDataBases();
  std::ofstream(program / "clerk-closed") << notices;
}

TEST(MaintenanceHandshake, BetweenTwoProcesses) {
  test::TempDir dir;
  auto program = dir / "programm", data = dir / "daten";
  std::filesystem::create_directories(program);
  test::copyNewDataSet(data);
  {
    IniFile ini(Platform::system(), data / "ZEV4W.INI");
    ZEV_ASSERT_OK(ini.writeInt("System", "Pollzeit", 0));
    ZEV_ASSERT_OK(ini.writeInt("System", "Stopzeit", 1));
  }
  ProcessOptions o;
  o.args = {"--gtest_filter=MaintenanceHandshake.ClerkProcess"};
  o.environment = {{kChildVariable, program.string() + "|" + data.string()}};
  auto pid = Platform::system().startProcess("/proc/self/exe", o);
  ASSERT_TRUE(pid.isOk()) << pid.status().message();
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(program / "clerk-ready"); }, 60));

  test::Workstation admin(Platform::system(), program, data, "admin", "AD");
  ASSERT_TRUE(admin.app.openDatabases());
  MaintenanceMode mode(admin.app);
  mode.start();
  mode.checkClose();
  EXPECT_FALSE(admin.app.lAppReady) << "the clerk's process still holds ZEVSTAM1";
  EXPECT_TRUE(waitFor(
      [&] {
        mode.checkClose();
        return admin.app.lAppReady;
      },
      60));
  EXPECT_EQ(admin.ui.notices(), std::vector<std::string>{"Das System ist im Wartungsmodus."});
  auto rc = Platform::system().waitProcess(*pid);
  ASSERT_TRUE(rc.isOk());
  EXPECT_EQ(*rc, 0);
  EXPECT_EQ(test::fileText(program / "clerk-closed"), "Programm wird in  0.0 Minuten automatisch beendet!\n");
  mode.end();
  EXPECT_EQ(admin.config.data().getInt("System", "ProgrammStop", -1), 0);
}

}  // namespace
}  // namespace zev::data
