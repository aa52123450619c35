// One workstation's access to the data: the engine's work areas, the
// registry of open tables shared by every table object, where messages
// (Ui) and log entries (ErrorLog) go, the mode switches that decide how
// tables are opened, and the ways the data layer asks the application to
// end or tells its main window something. Tests make two sessions on one
// folder to play two workstations.
//
// The engine's index support is installed: every table opens with its
// structural CDX, and every write keeps its tags current.
//
// The session outlives the table objects it opened: when it goes, it closes
// every table and the objects still held elsewhere report Area 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/ErrorLog.h"
#include "base/Platform.h"
#include "base/Ui.h"
#include "data/OpenTableRegistry.h"
#include "xbase/Environment.h"

namespace zev::data {

class DataSession {
 public:
  DataSession(Platform& platform, Ui& ui, ErrorLog* errorLog = nullptr);
  ~DataSession();
  DataSession(const DataSession&) = delete;
  DataSession& operator=(const DataSession&) = delete;

  Platform& platform() { return platform_; }
  Ui& ui() { return ui_; }
  xbase::Environment& env() { return env_; }
  OpenTableRegistry& registry() { return registry_; }
  ErrorLog* errorLog() { return errorLog_; }
  void setErrorLog(ErrorLog* log) { errorLog_ = log; }

  // QD_ERRLOG: an entry in the error log. Every text is also kept here
  // ("text , detail"), so that callers and tests can see what was logged.
  void log(const std::string& text, const std::string& detail = {});
  const std::vector<std::string>& loggedEntries() const { return logged_; }

  // Mode switches (set at start).
  bool lDBFNTXAX = false;          // server mode
  bool lRepository = false;        // tables opened by bare name through the server's dictionary
  bool lLocalInstallation = false; // index files are attached without the check
  std::string cDefaultDriver = "DBFCDX";
  bool lMemoVariant = false;       // the memo-capable variant of the older format is installed

  // The program's end after a failure the user was told about. The
  // application installs what ending means; without it the request is only
  // remembered.
  void setEndProgramHandler(std::function<void()> handler) { endProgram_ = std::move(handler); }
  void endProgram();
  bool programEndRequested() const { return endRequested_; }

  // Messages the data layer sends to the main window.
  static constexpr int kWmClose = 16;           // close, second parameter: how edit dialogs close
  static constexpr int kWmSysCommand = 0x0112;  // with kScClose: the close request
  static constexpr int kScClose = 0xF060;
  static constexpr int kWmIndexCancel = 17408;  // the index build was cancelled (wParam 1)

  // A message to the main window (the index builder's cancel, the close
  // request of maintenance mode); ignored without a handler.
  using MainWindowPoster = std::function<void(int message, int64_t wParam, int64_t lParam)>;
  void setMainWindowPoster(MainWindowPoster poster) { poster_ = std::move(poster); }
  void postMainWindow(int message, int64_t wParam = 0, int64_t lParam = 0);

  // Closes all work areas and empties the registry (NETTABLECLOSEALLDBFS).
  Status closeAllTables();
  // Folder of the table open in `area` (with a trailing separator), or with
  // nIndex > 0 the full name of its n-th index file; "" when unknown.
  // Routine GETCSTANDARDDBFDIR.
  std::string tableFolder(int area, int nIndex = 0);

 private:
  Platform& platform_;
  Ui& ui_;
  ErrorLog* errorLog_;
  xbase::Environment env_;
  OpenTableRegistry registry_;
  std::vector<std::string> logged_;
  std::set<std::string> damageShown_;  // damage the clerk was told of
  std::function<void()> endProgram_;
  bool endRequested_ = false;
  MainWindowPoster poster_;
};

}  // namespace zev::data
