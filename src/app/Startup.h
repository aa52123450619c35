// The program's start, step by step, without any window: directories and
// configuration, the user and clerk code, the association's settings, the
// index catalogue and missing indexes, the per-user work folder, the batch
// parameters and the program stop, the main window's menu and tool bar, the
// permanently open tables, the report check, the rights, the accounting
// years and fee captions, and the login. Everything reaches the system
// through the Platform and the person through the Ui given to it, so tests
// start the program against a data set in a temporary folder.
//
//   Startup start(platform, ui, options);
//   if (start.run() == Startup::Outcome::Run) start.app().exec();
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "base/ConfigStores.h"
#include "base/ErrorLog.h"
#include "base/Platform.h"
#include "base/Ui.h"
#include "data/AppData.h"
#include "framework/SettingStore.h"

namespace zev::app {

struct StartOptions {
  std::filesystem::path programDir;         // CSYSDIR: the program's folder
  std::filesystem::path executable;         // named in the error log
  std::optional<std::filesystem::path> dataDir;  // --data DIR: overrides [Directory] SysDir
  std::filesystem::path userIni;            // the per-user store ("": the XDG default)
  std::string param;                        // the one start parameter, if any
  bool otherInstanceRunning = false;        // a window of this user's program is open on this data folder
  // Asked with the data folder the start will use (when set): whether a
  // window of this user's program is open on that folder.
  std::function<bool(const std::filesystem::path& dataDir)> otherInstanceOn;
  int passwordIterations = common::PasswordCodec::kDefaultIterations;
  // Types into password prompts (tests; the desktop program leaves it empty).
  std::function<void(PasswordPrompt&)> promptDriver;
  // The layouts the built functions print (file names such as
  // "MITGLIST.RRW"): the start warns only when one of these is missing.
  // Empty: every report of RRWRUNIN is checked.
  std::vector<std::string> printedReports;
  // Called once the application object exists, before anything is shown:
  // the desktop program builds its main window and event loop here.
  std::function<void(MainWindow&)> onApplication;
  // The data tasks of the start, run once after the login with the tables
  // open (the desktop program applies the due address changes here).
  std::function<void(MainWindow&)> startTasks;
};

class Startup {
 public:
  enum class Outcome {
    Run,    // the main window is ready: run the message loop
    End,    // the start ended early (the person was told why)
    Batch,  // a batch parameter did its job
    Raise,  // another instance runs: bring its window to the front and end
  };

  Startup(Platform& platform, Ui& ui, StartOptions options);
  ~Startup();

  // The whole sequence up to the ready main window (login included).
  Outcome run();
  // The first steps only: configuration, user, catalogue, the open tables,
  // the rights (used by the benchmark and by tests that skip the login).
  MainWindow& app() { return *app_; }
  ConfigStores& config() { return *config_; }
  ErrorLog& log() { return *log_; }
  data::AppData& data() { return *data_; }
  const std::vector<std::string>& trace() const { return trace_; }
  bool reportCheckPassed() const { return reportsOk_; }

  // The instance rule before the start: a second start ends unless the
  // user's [Instanz] Multi is "1" and no second instance runs already.
  static bool instanceAllowed(IniFile& user, bool otherRunning);

 private:
  void trace(const std::string& checkpoint, const std::string& value = {});
  bool directories();
  // The data folder the start uses: --data, else [Directory] SysDir of the
  // program folder's ZEV4W.INI, else the program folder.
  std::string dataDirectory();
  bool associationMaster();
  void userAndClerk();
  std::string signOn();
  void backupBeforeMigration();
  bool indexCatalogue();
  void rightsRowAndStore();
  void commandLineParameter();
  bool workFolders();
  void settings();
  std::optional<Outcome> batchOrStop();
  bool reportCheck();
  void associationRow();
  void clientsAndPasswords();
  void yearsAndCaptions();
  void appointmentPath();
  bool login();
  void fail(const std::string& title, const std::string& text);

  Platform& platform_;
  Ui& ui_;
  StartOptions options_;
  std::unique_ptr<ConfigStores> config_;
  std::unique_ptr<ErrorLog> log_;
  std::unique_ptr<data::AppData> data_;
  std::unique_ptr<fw::SettingStore> userStore_;
  std::unique_ptr<MainWindow> app_;
  std::vector<std::string> trace_;
  std::string version_;
  bool userRowFound_ = false;
  bool reportsOk_ = false;
  bool updateRun_ = false;  // [System] Update = 1: the association master was not read
};

}  // namespace zev::app
