// Class QD_APP, the application object: owner of the dialogs, their registry and the active
// dialog, the queue of posted messages, the timers, the status bar, the notice
// and wait windows, the application lock, the main window's placement and the
// closing protocol.
//
// There is no window-system message pump. Messages are posted to a window
// (the main window kMainWindow, a dialog's hwnd()) and delivered in order by
// processPosted(), which the Qt layer's event loop calls, and by localExec(),
// which long runs call between records. Tests post and call localExec the
// same way and see the same order.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "framework/AppObserver.h"
#include "framework/EventLoop.h"
#include "framework/MaskedField.h"
#include "framework/Messages.h"
#include "framework/MessageTarget.h"
#include "framework/Notice.h"
#include "framework/SettingStore.h"
#include "framework/StatusBar.h"
#include "framework/TimerTable.h"
#include "framework/Ui.h"
#include "framework/WaitWindow.h"
#include "framework/WindowPlacement.h"
#include "framework/WorkAreaKeeper.h"

namespace zev {
class ErrorLog;
}
namespace zev::data {
class RecordChangeNotice;
}

namespace zev::fw {

class Dialog;

class Application : public MessageTarget {
 public:
  // One registered dialog: {window, dialog type, dialog name, active flag,
  // dialog object}; type 1 = record-editing dialog with a table, 0 = any other.
  struct DlgEntry {
    HWND hwnd;
    int type;
    std::string name;
    bool active;
    Dialog* dialog;
  };

  static constexpr HWND kNoticeWindow = 2;
  static constexpr HWND kWaitWindow = 3;

  Application(Platform& platform, Ui& ui, SettingStore& settings);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  std::string cClassName = "ZevWin";
  std::string cCaption = "ZEV4WIN";
  bool lAppReady = false;       // start-up finished
  bool lShowBubbles = true;     // tool-bar bubble help
  bool lUseNoEditColor = true;  // read-only edits show the window background
  bool cutTextMode() const { return cutTextMode_; }
  // Browse grids cut long texts; every dialog is told (WM_CUTTEXTMODE).
  void setCutTextMode(bool on);

  // Removes the temporary tables and indexes earlier runs left in the
  // work folder ("_" + seven characters + ".DBF" or ".NTX", and "_Dummy.bbb")
  // that nobody has open; returns how many were removed.
  int removeStaleTempFiles(const std::filesystem::path& tempDir);

  Platform& platform() { return platform_; }
  Ui& ui() { return ui_; }
  SettingStore& settings() { return settings_; }
  void setEventLoop(EventLoop* loop);
  void addObserver(AppObserver* o);
  void removeObserver(AppObserver* o);
  void setWorkAreaKeeper(WorkAreaKeeper* keeper) { keeper_ = keeper; }
  // The change notice between workstations: dialogs and grids that save,
  // append or delete a record announce it here (none: nothing is told).
  void setRecordChangeNotice(data::RecordChangeNotice* notice) { changeNotice_ = notice; }
  data::RecordChangeNotice* changeNotice() const { return changeNotice_; }

  // Faults the clerk cannot repair go to the error log; without one they are
  // kept in memory (loggedErrors()).
  void setErrorLog(ErrorLog* log) { errorLog_ = log; }
  // Routine QD_ERRLOG.
  void logError(const std::string& text, const std::string& detail = {});
  const std::vector<std::string>& loggedErrors() const { return logged_; }

  // The year the century rule of two-digit years counts from.
  int currentYear();
  // What a masked edit of a dialog of this application needs.
  MaskedContext maskedContextFor();

  // --- Messages --------------------------------------------------------
  void postMessage(HWND hwnd, int msg, int64_t wParam = 0, int64_t lParam = 0);
  // Delivers a message at once and returns the answer.
  std::optional<int64_t> sendMessage(HWND hwnd, int msg, int64_t wParam = 0, int64_t lParam = 0);
  // The idle routine of long runs: lets the window system paint and take
  // input, fires due timers and delivers one posted message (all with lAll),
  // then puts the work area nArea (0: the current one) back as it was.
  void localExec(int nArea = 0, bool lAll = false);
  // Delivers every posted message, in the order they were posted.
  void processPosted();
  // Posts WM_TIMER for every due timer.
  void runDueTimers();
  size_t pendingMessages() const { return queue_.size(); }
  // The message loop: runs the event loop until the main window is gone;
  // without an event loop, delivers posted messages and timers until then
  // or until there is nothing left to do.
  int exec();

  // --- Timers ----------------------------------------------------------
  void setTimer(HWND hwnd, int id, int intervalMs);
  void killTimer(HWND hwnd, int id);
  bool hasTimer(HWND hwnd, int id) const { return timers_.has(hwnd, id); }

  // --- Dialogs ---------------------------------------------------------
  // Creates a dialog (its constructor receives this object first), declares
  // its controls, registers it and opens its window. nullptr when the dialog
  // cannot be created (the person was told, the error logged).
  template <class D, class... Args>
  D* open(Args&&... args) {
    auto d = std::make_unique<D>(*this, std::forward<Args>(args)...);
    D* raw = d.get();
    return adopt(std::move(d)) ? raw : nullptr;
  }
  HWND addDialogHandle(Dialog& dialog);
  void removeDialogHandle(HWND hwnd);
  const std::vector<DlgEntry>& dialogRegistry() const { return registry_; }
  Dialog* dialog(HWND hwnd) const;
  // Whether the dialog still has its window (ISOBJWINDOW).
  bool hasWindow(HWND hwnd) const { return dialog(hwnd) != nullptr; }
  // A window was activated by the person (window message 6).
  void activate(HWND hwnd);
  void setActiveDialog(HWND hwnd);
  HWND activeDialog() const { return hActive_; }
  HWND activeHandle() const { return hActive_; }
  // The active record-editing dialog, or nullptr.
  Dialog* activeRecordDialog() const;
  // The first record-editing dialog in an edit mode, or kNoWindow.
  HWND dialogInEditMode();

  // --- Commands from the menu, the tool bar and the keyboard --------------
  // Both are refused (false) while the application is locked.
  bool command(int id);
  // A record command (USR_...) for the active dialog.
  bool recordCommand(int code, int64_t param = 0);

  // --- Closing ---------------------------------------------------------
  // The close request of the main window: kCloseDiscard cancels every edit
  // without asking, kCloseSaveSilently saves every edit without asking, 0
  // saves with the usual questions. Posted; every record-editing dialog is
  // finished in turn before the main window closes.
  void close(int code = 0) { postMessage(kMainWindow, WM_CLOSE, 0, code); }
  // Called by a dialog that finished for a close request: the request goes
  // on, with the code it was made with.
  void repeatClose();
  bool isClosing() const { return lClose_; }
  bool destroyed() const { return destroyed_; }

  // --- Application lock ------------------------------------------------
  // Keeps the person out while a long run works: commands are refused, the
  // main window is disabled. Calls nest; AppLock does it for a scope.
  void lockApplication(bool lock);
  bool isLocked() const { return lockDepth_ > 0; }

  // --- Status bar, notice, wait window ---------------------------------
  StatusBar& statusBar() { return statusBar_; }
  // Shows a hint in panel 1 and returns the previous one.
  // Routine STATBAR.
  std::string showStatusHint(std::string text) { return statusBar_.setText(1, std::move(text)); }
  Notice& notice() { return msg_; }
  WaitWindow& waitWindow() { return wait_; }
  // Routine BEGINWAIT.
  void beginWait(HWND parent, std::string text) { wait_.begin(parent, std::move(text)); }
  // Routine ENDWAIT.
  void endWait() { wait_.end(); }
  void notifyNoticeChanged();
  void notifyWaitChanged();

  // --- Main window placement -------------------------------------------
  // setWnd restores from the per-user store, getWnd stores the placement the
  // window layer reported last (noteMainPlacement).
  MainPlacement setWnd(const Rect& screen, const std::string& suffix = {});
  Status getWnd(const std::string& suffix = {});
  void noteMainPlacement(const MainPlacement& p) { mainPlacement_ = p; }

  // --- Handlers of the main window (MainWindow overrides them) ------------
  std::optional<int64_t> dispatch(int msg, int64_t wParam, int64_t lParam) override;
  // Called for every message to the main window; the framework's handling
  // runs when a derived class calls Application::handleMessage.
  virtual std::optional<int64_t> handleMessage(int msg, int64_t wParam, int64_t lParam);
  virtual void onCommand(int id, int notifyCode) {}
  virtual void onTimer(int id) {}
  // Closing: the main window's placement is saved.
  virtual void onClose();
  virtual void onDestroy() {}

 private:
  struct Posted {
    HWND hwnd;
    int msg;
    int64_t wParam, lParam;
  };

  bool adopt(std::unique_ptr<Dialog> dialog);
  // A dialog finished onInitDialog: its type is known, its window is built.
  void dialogReady(Dialog& dialog);
  MessageTarget* target(HWND hwnd) const;
  std::optional<int64_t> deliver(HWND hwnd, int msg, int64_t wParam, int64_t lParam);
  void handleClose(int code, bool repeated);
  void destroyMainWindow();
  void reap();
  void scheduleTimers();
  void notify(void (AppObserver::*f)());

  Platform& platform_;
  Ui& ui_;
  SettingStore& settings_;
  EventLoop* loop_ = nullptr;
  WorkAreaKeeper* keeper_ = nullptr;
  data::RecordChangeNotice* changeNotice_ = nullptr;
  ErrorLog* errorLog_ = nullptr;
  std::vector<std::string> logged_;
  std::vector<AppObserver*> observers_;

  std::deque<Posted> queue_;
  int dispatchDepth_ = 0;
  bool inLocalExec_ = false;
  TimerTable timers_;

  std::vector<std::unique_ptr<Dialog>> owned_;
  std::vector<std::unique_ptr<Dialog>> destroyedDialogs_;
  std::vector<DlgEntry> registry_;
  HWND nextHandle_ = 100;
  HWND hActive_ = kNoWindow;
  HWND hGlobal_ = kNoWindow;

  int lockDepth_ = 0;
  bool cutTextMode_ = true;
  bool lClose_ = false;
  bool destroyed_ = false;
  std::optional<int> closeCode_;  // the close request in progress
  HWND lastCloseTarget_ = kNoWindow;

  StatusBar statusBar_;
  Notice msg_;
  WaitWindow wait_;
  std::optional<MainPlacement> mainPlacement_;

  friend class Dialog;
};

// Locks the application for a scope.
class AppLock {
 public:
  explicit AppLock(Application& app) : app_(app) { app_.lockApplication(true); }
  ~AppLock() { app_.lockApplication(false); }
  AppLock(const AppLock&) = delete;
  AppLock& operator=(const AppLock&) = delete;

 private:
  Application& app_;
};

}  // namespace zev::fw
