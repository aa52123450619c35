// The application object: owner of the dialogs, their registry and the active
// dialog, the queue of posted messages, the timers, the status bar, the notice
// and wait windows, the application lock, the main window's placement and the
// closing protocol.
//
// There is no window-system message pump. Messages are posted to a window
// (the main window kMainWindow, a dialog's hwnd()) and delivered in order by
// ProcessPosted(), which the Qt layer's event loop calls, and by LocalExec(),
// which long runs call between records. Tests post and call LocalExec the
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
#include "framework/MessageTarget.h"
#include "framework/Messages.h"
#include "framework/QD_MASKED.h"
#include "framework/QD_MSG.h"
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

class QD_WDIALOG;

class QD_APP : public MessageTarget {
 public:
  // One registered dialog: {window, dialog type, dialog name, active flag,
  // dialog object}; type 1 = record-editing dialog with a table, 0 = any other.
  struct DlgEntry {
    HWND hwnd;
    int type;
    std::string name;
    bool active;
    QD_WDIALOG* dialog;
  };

  static constexpr HWND kNoticeWindow = 2;
  static constexpr HWND kWaitWindow = 3;

  QD_APP(Platform& platform, Ui& ui, SettingStore& settings);
  ~QD_APP() override;
  QD_APP(const QD_APP&) = delete;
  QD_APP& operator=(const QD_APP&) = delete;

  std::string cClassName = "ZevWin";
  std::string cCaption = "ZEV4WIN";
  bool lAppReady = false;       // start-up finished
  bool lShowBubbles = true;     // tool-bar bubble help
  bool lUseNoEditColor = true;  // read-only edits show the window background
  bool lCutTextMode() const { return cutTextMode_; }
  // Browse grids cut long texts; every dialog is told (WM_CUTTEXTMODE).
  void SetCutTextMode(bool on);

  // Removes the temporary tables and indexes earlier runs left in the
  // work folder ("_" + seven characters + ".DBF" or ".NTX", and "_Dummy.bbb")
  // that nobody has open; returns how many were removed.
  int RemoveStaleTempFiles(const std::filesystem::path& tempDir);

  Platform& platform() { return platform_; }
  Ui& ui() { return ui_; }
  SettingStore& settings() { return settings_; }
  void SetEventLoop(EventLoop* loop);
  void AddObserver(AppObserver* o);
  void RemoveObserver(AppObserver* o);
  void SetWorkAreaKeeper(WorkAreaKeeper* keeper) { keeper_ = keeper; }
  // The change notice between workstations: dialogs and grids that save,
  // append or delete a record announce it here (none: nothing is told).
  void SetRecordChangeNotice(data::RecordChangeNotice* notice) { changeNotice_ = notice; }
  data::RecordChangeNotice* ChangeNotice() const { return changeNotice_; }

  // Faults the clerk cannot repair go to the error log; without one they are
  // kept in memory (LoggedErrors()).
  void SetErrorLog(ErrorLog* log) { errorLog_ = log; }
  void QD_ERRLOG(const std::string& text, const std::string& detail = {});
  const std::vector<std::string>& LoggedErrors() const { return logged_; }

  // The year the century rule of two-digit years counts from.
  int CurrentYear();
  // What a masked edit of a dialog of this application needs.
  MaskedContext MaskedContextFor();

  // --- Messages --------------------------------------------------------
  void PostMessage(HWND hwnd, int msg, int64_t wParam = 0, int64_t lParam = 0);
  // Delivers a message at once and returns the answer.
  std::optional<int64_t> SendMessage(HWND hwnd, int msg, int64_t wParam = 0, int64_t lParam = 0);
  // The idle routine of long runs: lets the window system paint and take
  // input, fires due timers and delivers one posted message (all with lAll),
  // then puts the work area nArea (0: the current one) back as it was.
  void LocalExec(int nArea = 0, bool lAll = false);
  // Delivers every posted message, in the order they were posted.
  void ProcessPosted();
  // Posts WM_TIMER for every due timer.
  void RunDueTimers();
  size_t PendingMessages() const { return queue_.size(); }
  // The message loop: runs the event loop until the main window is gone;
  // without an event loop, delivers posted messages and timers until then
  // or until there is nothing left to do.
  int Exec();

  // --- Timers ----------------------------------------------------------
  void SetTimer(HWND hwnd, int id, int intervalMs);
  void KillTimer(HWND hwnd, int id);
  bool HasTimer(HWND hwnd, int id) const { return timers_.has(hwnd, id); }

  // --- Dialogs ---------------------------------------------------------
  // Creates a dialog (its constructor receives this object first), declares
  // its controls, registers it and opens its window. nullptr when the dialog
  // cannot be created (the person was told, the error logged).
  template <class D, class... Args>
  D* Open(Args&&... args) {
    auto d = std::make_unique<D>(*this, std::forward<Args>(args)...);
    D* raw = d.get();
    return adopt(std::move(d)) ? raw : nullptr;
  }
  HWND AddDlgHandle(QD_WDIALOG& dialog);
  void DeleteDlgHandle(HWND hwnd);
  const std::vector<DlgEntry>& aDlgWnd() const { return registry_; }
  QD_WDIALOG* Dialog(HWND hwnd) const;
  // Whether the dialog still has its window (ISOBJWINDOW).
  bool ISOBJWINDOW(HWND hwnd) const { return Dialog(hwnd) != nullptr; }
  // A window was activated by the person (window message 6).
  void Activate(HWND hwnd);
  void SetActiveDlg(HWND hwnd);
  HWND GetActiveDlg() const { return hActive_; }
  HWND hActive() const { return hActive_; }
  // The active record-editing dialog, or nullptr.
  QD_WDIALOG* oActiveDlg() const;
  // The first record-editing dialog in an edit mode, or kNoWindow.
  HWND IsAnyDlgInEditModus();

  // --- Commands from the menu, the tool bar and the keyboard --------------
  // Both are refused (false) while the application is locked.
  bool Command(int id);
  // A record command (USR_...) for the active dialog.
  bool RecordCommand(int code, int64_t param = 0);

  // --- Closing ---------------------------------------------------------
  // The close request of the main window: kCloseDiscard cancels every edit
  // without asking, kCloseSaveSilently saves every edit without asking, 0
  // saves with the usual questions. Posted; every record-editing dialog is
  // finished in turn before the main window closes.
  void Close(int code = 0) { PostMessage(kMainWindow, WM_CLOSE, 0, code); }
  // Called by a dialog that finished for a close request: the request goes
  // on, with the code it was made with.
  void RepeatClose();
  bool lClose() const { return lClose_; }
  bool Destroyed() const { return destroyed_; }

  // --- Application lock ------------------------------------------------
  // Keeps the person out while a long run works: commands are refused, the
  // main window is disabled. Calls nest; AppLock does it for a scope.
  void _LockApplication(bool lock);
  bool lLockApplication() const { return lockDepth_ > 0; }

  // --- Status bar, notice, wait window ---------------------------------
  StatusBar& oStatusBar() { return statusBar_; }
  // Shows a hint in panel 1 and returns the previous one.
  std::string STATBAR(std::string text) { return statusBar_.SetText(1, std::move(text)); }
  QD_MSG& oMSG() { return msg_; }
  WaitWindow& oWait() { return wait_; }
  void BEGINWAIT(HWND parent, std::string text) { wait_.Begin(parent, std::move(text)); }
  void ENDWAIT() { wait_.End(); }
  void NotifyNoticeChanged();
  void NotifyWaitChanged();

  // --- Main window placement -------------------------------------------
  // SetWnd restores from the per-user store, GetWnd stores the placement the
  // window layer reported last (NoteMainPlacement).
  MainPlacement SetWnd(const Rect& screen, const std::string& suffix = {});
  Status GetWnd(const std::string& suffix = {});
  void NoteMainPlacement(const MainPlacement& p) { mainPlacement_ = p; }

  // --- Handlers of the main window (ZEVWAPP overrides them) ------------
  std::optional<int64_t> Dispatch(int msg, int64_t wParam, int64_t lParam) override;
  // Called for every message to the main window; the framework's handling
  // runs when a derived class calls QD_APP::HandleMessage.
  virtual std::optional<int64_t> HandleMessage(int msg, int64_t wParam, int64_t lParam);
  virtual void OnCommand(int id, int notifyCode) {}
  virtual void OnTimer(int id) {}
  // Closing: the main window's placement is saved.
  virtual void OnClose();
  virtual void OnDestroy() {}

 private:
  struct Posted {
    HWND hwnd;
    int msg;
    int64_t wParam, lParam;
  };

  bool adopt(std::unique_ptr<QD_WDIALOG> dialog);
  // A dialog finished OnInitDialog: its type is known, its window is built.
  void DialogReady(QD_WDIALOG& dialog);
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

  std::vector<std::unique_ptr<QD_WDIALOG>> owned_;
  std::vector<std::unique_ptr<QD_WDIALOG>> destroyedDialogs_;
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
  QD_MSG msg_;
  WaitWindow wait_;
  std::optional<MainPlacement> mainPlacement_;

  friend class QD_WDIALOG;
};

// Locks the application for a scope.
class AppLock {
 public:
  explicit AppLock(QD_APP& app) : app_(app) { app_._LockApplication(true); }
  ~AppLock() { app_._LockApplication(false); }
  AppLock(const AppLock&) = delete;
  AppLock& operator=(const AppLock&) = delete;

 private:
  QD_APP& app_;
};

}  // namespace zev::fw
