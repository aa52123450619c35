#include "framework/QD_APP.h"

#include <algorithm>

#include "base/ErrorLog.h"
#include "base/StringUtil.h"
#include "framework/FrameworkTexts.h"
#include "framework/QD_WDIALOG.h"

namespace zev::fw {
namespace {

// A handler that keeps posting to itself must not hang the program.
constexpr int kMaxMessagesPerRun = 100000;
// wParam of a close request a dialog repeats after finishing.
constexpr int64_t kRepeatedClose = 1;

}  // namespace

QD_APP::QD_APP(Platform& platform, Ui& ui, SettingStore& settings)
    : platform_(platform),
      ui_(ui),
      settings_(settings),
      statusBar_([this] { notify(&AppObserver::statusBarChanged); }),
      msg_(*this, kNoticeWindow),
      wait_(*this, kWaitWindow) {}

QD_APP::~QD_APP() = default;

void QD_APP::SetEventLoop(EventLoop* loop) {
  loop_ = loop;
  scheduleTimers();
}

void QD_APP::AddObserver(AppObserver* o) { observers_.push_back(o); }
void QD_APP::RemoveObserver(AppObserver* o) { std::erase(observers_, o); }

void QD_APP::notify(void (AppObserver::*f)()) {
  for (auto* o : std::vector<AppObserver*>(observers_)) (o->*f)();
}

void QD_APP::NotifyNoticeChanged() { notify(&AppObserver::noticeChanged); }
void QD_APP::NotifyWaitChanged() { notify(&AppObserver::waitWindowChanged); }

void QD_APP::QD_ERRLOG(const std::string& text, const std::string& detail) {
  logged_.push_back(detail.empty() ? text : text + " , " + detail);
  if (errorLog_) errorLog_->log(text, detail);
}

int QD_APP::CurrentYear() { return platform_.today().year(); }

MaskedContext QD_APP::MaskedContextFor() {
  MaskedContext ctx;
  ctx.ui = &ui_;
  ctx.currentYear = [this] { return CurrentYear(); };
  ctx.developerNote = [this](const std::string& note) { QD_ERRLOG(note); };
  return ctx;
}

void QD_APP::SetCutTextMode(bool on) {
  cutTextMode_ = on;
  for (const auto& e : registry_) PostMessage(e.hwnd, WM_CUTTEXTMODE, on ? 1 : 0, 0);
}

int QD_APP::RemoveStaleTempFiles(const std::filesystem::path& tempDir) {
  auto names = platform_.listDirectory(tempDir);
  if (!names) return 0;
  int removed = 0;
  for (const std::string& name : *names) {
    std::string upper = toUpperAscii(name);
    bool stale = upper == "_DUMMY.BBB" ||
                 (upper.size() == 12 && upper[0] == '_' && (upper.ends_with(".DBF") || upper.ends_with(".NTX")));
    if (!stale) continue;
    std::filesystem::path path = tempDir / name;
    {
      // Only a file nobody has open can be had exclusively.
      auto file = platform_.open(path, OpenMode::ReadWrite);
      if (!file || !(*file)->shareLock(LockKind::Exclusive).isOk()) continue;
    }
    if (platform_.remove(path).isOk()) ++removed;
  }
  return removed;
}

// ---------------------------------------------------------------------------
// Messages

MessageTarget* QD_APP::target(HWND hwnd) const {
  if (hwnd == kMainWindow) return const_cast<QD_APP*>(this);
  if (hwnd == kNoticeWindow) return const_cast<QD_MSG*>(&msg_);
  if (hwnd == kWaitWindow) return const_cast<WaitWindow*>(&wait_);
  return Dialog(hwnd);
}

void QD_APP::PostMessage(HWND hwnd, int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return;
  queue_.push_back({hwnd, msg, wParam, lParam});
  if (loop_) loop_->wake();
}

std::optional<int64_t> QD_APP::deliver(HWND hwnd, int msg, int64_t wParam, int64_t lParam) {
  MessageTarget* t = target(hwnd);
  if (!t) return std::nullopt;  // the window is gone
  ++dispatchDepth_;
  auto result = t->Dispatch(msg, wParam, lParam);
  --dispatchDepth_;
  return result;
}

std::optional<int64_t> QD_APP::SendMessage(HWND hwnd, int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return std::nullopt;
  auto result = deliver(hwnd, msg, wParam, lParam);
  reap();
  return result;
}

void QD_APP::ProcessPosted() {
  int count = 0;
  while (!queue_.empty() && !destroyed_) {
    if (++count > kMaxMessagesPerRun) {
      QD_ERRLOG("Nachrichtenschleife: zu viele Nachrichten in einem Durchlauf",
                std::to_string(queue_.size()) + " verbleiben");
      break;
    }
    Posted p = queue_.front();
    queue_.pop_front();
    deliver(p.hwnd, p.msg, p.wParam, p.lParam);
  }
  reap();
}

void QD_APP::RunDueTimers() {
  if (destroyed_) return;
  for (auto [hwnd, id] : timers_.takeDue(platform_.monotonicMillis())) PostMessage(hwnd, WM_TIMER, id, 0);
  scheduleTimers();
}

void QD_APP::LocalExec(int nArea, bool lAll) {
  if (destroyed_) return;
  std::function<void()> restore = keeper_ ? keeper_->keep(nArea) : nullptr;
  RunDueTimers();
  if (loop_ && !inLocalExec_) {
    inLocalExec_ = true;
    loop_->processPendingEvents();
    inLocalExec_ = false;
  }
  if (lAll) {
    ProcessPosted();
  } else if (!queue_.empty()) {
    Posted p = queue_.front();
    queue_.pop_front();
    deliver(p.hwnd, p.msg, p.wParam, p.lParam);
    reap();
  }
  if (restore) restore();
}

int QD_APP::Exec() {
  if (loop_) return loop_->run();
  while (!destroyed_) {
    RunDueTimers();
    if (!queue_.empty()) {
      ProcessPosted();
      continue;
    }
    auto due = timers_.nextDue();
    if (!due) break;  // nothing can happen any more
    int64_t wait = *due - platform_.monotonicMillis();
    if (wait > 0) platform_.sleepMillis(static_cast<int>(std::min<int64_t>(wait, 1000)));
  }
  return 0;
}

void QD_APP::reap() {
  if (dispatchDepth_ == 0) destroyedDialogs_.clear();
}

// ---------------------------------------------------------------------------
// Timers

void QD_APP::SetTimer(HWND hwnd, int id, int intervalMs) {
  timers_.set(hwnd, id, intervalMs, platform_.monotonicMillis());
  scheduleTimers();
}

void QD_APP::KillTimer(HWND hwnd, int id) {
  timers_.kill(hwnd, id);
  scheduleTimers();
}

void QD_APP::scheduleTimers() {
  if (loop_) loop_->scheduleTimers(timers_.nextDue());
}

// ---------------------------------------------------------------------------
// Dialogs

bool QD_APP::adopt(std::unique_ptr<QD_WDIALOG> dialog) {
  QD_WDIALOG* raw = dialog.get();
  owned_.push_back(std::move(dialog));
  Status s = raw->Create();
  if (s.isOk()) return true;
  // Not created: no window, nothing registered; the application goes on.
  if (raw->hwnd() != kNoWindow) DeleteDlgHandle(raw->hwnd());
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == raw; });
  if (it != owned_.end()) {
    destroyedDialogs_.push_back(std::move(*it));
    owned_.erase(it);
  }
  reap();
  return false;
}

HWND QD_APP::AddDlgHandle(QD_WDIALOG& dialog) {
  HWND hwnd = nextHandle_++;
  registry_.push_back({hwnd, 0, dialog.cDlgName(), false, &dialog});
  return hwnd;
}

void QD_APP::DialogReady(QD_WDIALOG& dialog) {
  for (auto& e : registry_)
    if (e.dialog == &dialog) e.type = dialog.nDlgType();
  for (auto* o : std::vector<AppObserver*>(observers_)) o->dialogCreated(dialog);
  Activate(dialog.hwnd());
}

void QD_APP::DeleteDlgHandle(HWND hwnd) {
  auto it = std::find_if(registry_.begin(), registry_.end(), [&](const DlgEntry& e) { return e.hwnd == hwnd; });
  if (it == registry_.end()) return;
  QD_WDIALOG* dialog = it->dialog;
  registry_.erase(it);
  timers_.killAll(hwnd);
  scheduleTimers();
  auto owned = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == dialog; });
  if (owned != owned_.end()) {
    destroyedDialogs_.push_back(std::move(*owned));
    owned_.erase(owned);
  }
  if (hActive_ == hwnd) hActive_ = kNoWindow;
  if (hGlobal_ == hwnd) hGlobal_ = kNoWindow;
  // With no dialog left the main window has the focus again.
  if (!registry_.empty() && hActive_ == kNoWindow) Activate(registry_.back().hwnd);
}

QD_WDIALOG* QD_APP::Dialog(HWND hwnd) const {
  for (const auto& e : registry_)
    if (e.hwnd == hwnd) return e.dialog;
  return nullptr;
}

void QD_APP::Activate(HWND hwnd) {
  QD_WDIALOG* d = Dialog(hwnd);
  if (!d) return;
  HWND previous = hActive_;
  hGlobal_ = hwnd;
  hActive_ = hwnd;
  if (previous != hwnd) {
    if (QD_WDIALOG* p = Dialog(previous)) p->OnActivate(false);
    d->OnActivate(true);
  }
  if (d->nDlgType() == 1) SetActiveDlg(hwnd);
}

void QD_APP::SetActiveDlg(HWND hwnd) {
  for (auto& e : registry_) e.active = e.hwnd == hwnd;
  hActive_ = hwnd;
  PostMessage(kMainWindow, WM_RECCHANGED, 0, 0);  // the tool bar follows the active dialog
}

QD_WDIALOG* QD_APP::oActiveDlg() const {
  for (const auto& e : registry_)
    if (e.hwnd == hActive_ && e.type == 1) return e.dialog;
  return nullptr;
}

HWND QD_APP::IsAnyDlgInEditModus() {
  std::vector<HWND> editing;
  for (const auto& e : registry_)
    if (e.type == 1) editing.push_back(e.hwnd);
  for (HWND h : editing)
    if (auto answer = SendMessage(h, WM_EDITMODEQUERY); answer && *answer != 0) return static_cast<HWND>(*answer);
  return kNoWindow;
}

// ---------------------------------------------------------------------------
// Commands

bool QD_APP::Command(int id) {
  if (lLockApplication() || destroyed_) {
    ui_.beep();
    return false;
  }
  PostMessage(kMainWindow, WM_COMMAND, id, BN_CLICKED);
  return true;
}

bool QD_APP::RecordCommand(int code, int64_t param) {
  if (lLockApplication() || destroyed_ || hActive_ == kNoWindow) {
    ui_.beep();
    return false;
  }
  PostMessage(hActive_, WM_DLGACTION, code, param);
  return true;
}

void QD_APP::_LockApplication(bool lock) {
  bool before = lLockApplication();
  lockDepth_ = std::max(0, lockDepth_ + (lock ? 1 : -1));
  if (before != lLockApplication()) {
    ui_.setWaitCursor(lLockApplication());
    for (auto* o : std::vector<AppObserver*>(observers_)) o->applicationLockChanged(lLockApplication());
  }
}

// ---------------------------------------------------------------------------
// Main window

std::optional<int64_t> QD_APP::Dispatch(int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return std::nullopt;
  return HandleMessage(msg, wParam, lParam);
}

std::optional<int64_t> QD_APP::HandleMessage(int msg, int64_t wParam, int64_t lParam) {
  switch (msg) {
    case WM_CLOSE:
      handleClose(static_cast<int>(lParam), wParam == kRepeatedClose);
      return 0;
    case WM_COMMAND:
      OnCommand(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_TIMER:
      OnTimer(static_cast<int>(wParam));
      return 0;
    case WM_SETACTIVEDLG:
      Activate(static_cast<HWND>(wParam));
      return 0;
    case WM_EDITMODEQUERY:
      return IsAnyDlgInEditModus();
    case WM_SHIFTDLG: {
      // The next dialog after the active one takes the focus.
      if (registry_.empty()) return 0;
      auto it = std::find_if(registry_.begin(), registry_.end(), [&](const DlgEntry& e) { return e.hwnd == hActive_; });
      size_t next = it == registry_.end() ? 0 : (static_cast<size_t>(it - registry_.begin()) + 1) % registry_.size();
      Activate(registry_[next].hwnd);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

void QD_APP::handleClose(int code, bool repeated) {
  if (lLockApplication()) {
    // A run holds the application; it is not closed under its feet.
    ui_.beep();
    return;
  }
  if (!repeated) lastCloseTarget_ = kNoWindow;
  closeCode_ = code;
  // Every record-editing dialog is finished first, one after the other: it
  // saves or discards, closes, and repeats the close request.
  for (const auto& e : registry_) {
    if (e.type != 1) continue;
    if (e.hwnd == lastCloseTarget_) {
      // It was asked already and is still open (the clerk chose to go on
      // editing, or the dialog refused): the main window stays.
      lastCloseTarget_ = kNoWindow;
      closeCode_.reset();
      return;
    }
    lastCloseTarget_ = e.hwnd;
    SetActiveDlg(e.hwnd);
    int command = code == kCloseDiscard ? USR_CANCEL : code == kCloseSaveSilently ? USR_SAVE_OK : USR_SAVE;
    PostMessage(e.hwnd, WM_DLGACTION, command, kCloseAndRepeat);
    return;
  }
  destroyMainWindow();
}

void QD_APP::RepeatClose() {
  if (!closeCode_) return;
  PostMessage(kMainWindow, WM_CLOSE, kRepeatedClose, *closeCode_);
}

void QD_APP::destroyMainWindow() {
  lClose_ = true;
  OnClose();
  std::vector<HWND> remaining;
  for (const auto& e : registry_) remaining.push_back(e.hwnd);
  for (HWND h : remaining)
    if (QD_WDIALOG* d = Dialog(h)) d->Destroy();
  msg_.Ok();
  wait_.End();
  OnDestroy();
  destroyed_ = true;
  queue_.clear();
  notify(&AppObserver::mainWindowDestroyed);
  if (loop_) loop_->quit(0);
  reap();
}

void QD_APP::OnClose() {
  if (Status s = GetWnd(); !s.isOk()) QD_ERRLOG("Fensterposition des Hauptfensters nicht gespeichert", s.message());
}

MainPlacement QD_APP::SetWnd(const Rect& screen, const std::string& suffix) {
  MainPlacement p = WindowPlacement::restoreMain(settings_, cClassName, suffix, screen);
  mainPlacement_ = p;
  return p;
}

Status QD_APP::GetWnd(const std::string& suffix) {
  if (!mainPlacement_) return Status::ok();
  return WindowPlacement::saveMain(settings_, cClassName, suffix, *mainPlacement_);
}

}  // namespace zev::fw
