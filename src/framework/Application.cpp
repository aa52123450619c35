#include "framework/Application.h"

#include <algorithm>

#include "base/ErrorLog.h"
#include "base/StringUtil.h"
#include "framework/Dialog.h"
#include "framework/FrameworkTexts.h"

namespace zev::fw {
namespace {

// A handler that keeps posting to itself must not hang the program.
constexpr int kMaxMessagesPerRun = 100000;
// wParam of a close request a dialog repeats after finishing.
constexpr int64_t kRepeatedClose = 1;

}  // namespace

Application::Application(Platform& platform, Ui& ui, SettingStore& settings)
    : platform_(platform),
      ui_(ui),
      settings_(settings),
      statusBar_([this] { notify(&AppObserver::statusBarChanged); }),
      msg_(*this, kNoticeWindow),
      wait_(*this, kWaitWindow) {}

Application::~Application() = default;

void Application::setEventLoop(EventLoop* loop) {
  loop_ = loop;
  scheduleTimers();
}

void Application::addObserver(AppObserver* o) { observers_.push_back(o); }
void Application::removeObserver(AppObserver* o) { std::erase(observers_, o); }

void Application::notify(void (AppObserver::*f)()) {
  for (auto* o : std::vector<AppObserver*>(observers_)) (o->*f)();
}

void Application::notifyNoticeChanged() { notify(&AppObserver::noticeChanged); }
void Application::notifyWaitChanged() { notify(&AppObserver::waitWindowChanged); }

void Application::logError(const std::string& text, const std::string& detail) {
  logged_.push_back(detail.empty() ? text : text + " , " + detail);
  if (errorLog_) errorLog_->log(text, detail);
}

int Application::currentYear() { return platform_.today().year(); }

MaskedContext Application::maskedContextFor() {
  MaskedContext ctx;
  ctx.ui = &ui_;
  ctx.currentYear = [this] { return currentYear(); };
  ctx.developerNote = [this](const std::string& note) { logError(note); };
  return ctx;
}

void Application::setCutTextMode(bool on) {
  cutTextMode_ = on;
  for (const auto& e : registry_) postMessage(e.hwnd, WM_CUTTEXTMODE, on ? 1 : 0, 0);
}

int Application::removeStaleTempFiles(const std::filesystem::path& tempDir) {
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

MessageTarget* Application::target(HWND hwnd) const {
  if (hwnd == kMainWindow) return const_cast<Application*>(this);
  if (hwnd == kNoticeWindow) return const_cast<Notice*>(&msg_);
  if (hwnd == kWaitWindow) return const_cast<WaitWindow*>(&wait_);
  return dialog(hwnd);
}

void Application::postMessage(HWND hwnd, int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return;
  queue_.push_back({hwnd, msg, wParam, lParam});
  if (loop_) loop_->wake();
}

std::optional<int64_t> Application::deliver(HWND hwnd, int msg, int64_t wParam, int64_t lParam) {
  MessageTarget* t = target(hwnd);
  if (!t) return std::nullopt;  // the window is gone
  ++dispatchDepth_;
  auto result = t->dispatch(msg, wParam, lParam);
  --dispatchDepth_;
  return result;
}

std::optional<int64_t> Application::sendMessage(HWND hwnd, int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return std::nullopt;
  auto result = deliver(hwnd, msg, wParam, lParam);
  reap();
  return result;
}

void Application::processPosted() {
  int count = 0;
  while (!queue_.empty() && !destroyed_) {
    if (++count > kMaxMessagesPerRun) {
      logError("Nachrichtenschleife: zu viele Nachrichten in einem Durchlauf",
                std::to_string(queue_.size()) + " verbleiben");
      break;
    }
    Posted p = queue_.front();
    queue_.pop_front();
    deliver(p.hwnd, p.msg, p.wParam, p.lParam);
  }
  reap();
}

void Application::runDueTimers() {
  if (destroyed_) return;
  for (auto [hwnd, id] : timers_.takeDue(platform_.monotonicMillis())) postMessage(hwnd, WM_TIMER, id, 0);
  scheduleTimers();
}

void Application::localExec(int nArea, bool lAll) {
  if (destroyed_) return;
  std::function<void()> restore = keeper_ ? keeper_->keep(nArea) : nullptr;
  runDueTimers();
  if (loop_ && !inLocalExec_) {
    inLocalExec_ = true;
    loop_->processPendingEvents();
    inLocalExec_ = false;
  }
  if (lAll) {
    processPosted();
  } else if (!queue_.empty()) {
    Posted p = queue_.front();
    queue_.pop_front();
    deliver(p.hwnd, p.msg, p.wParam, p.lParam);
    reap();
  }
  if (restore) restore();
}

int Application::exec() {
  if (loop_) return loop_->run();
  while (!destroyed_) {
    runDueTimers();
    if (!queue_.empty()) {
      processPosted();
      continue;
    }
    auto due = timers_.nextDue();
    if (!due) break;  // nothing can happen any more
    int64_t wait = *due - platform_.monotonicMillis();
    if (wait > 0) platform_.sleepMillis(static_cast<int>(std::min<int64_t>(wait, 1000)));
  }
  return 0;
}

void Application::reap() {
  if (dispatchDepth_ == 0) destroyedDialogs_.clear();
}

// ---------------------------------------------------------------------------
// Timers

void Application::setTimer(HWND hwnd, int id, int intervalMs) {
  timers_.set(hwnd, id, intervalMs, platform_.monotonicMillis());
  scheduleTimers();
}

void Application::killTimer(HWND hwnd, int id) {
  timers_.kill(hwnd, id);
  scheduleTimers();
}

void Application::scheduleTimers() {
  if (loop_) loop_->scheduleTimers(timers_.nextDue());
}

// ---------------------------------------------------------------------------
// Dialogs

bool Application::adopt(std::unique_ptr<Dialog> dialog) {
  Dialog* raw = dialog.get();
  owned_.push_back(std::move(dialog));
  Status s = raw->create();
  if (s.isOk()) return true;
  // Not created: no window, nothing registered; the application goes on.
  if (raw->hwnd() != kNoWindow) removeDialogHandle(raw->hwnd());
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == raw; });
  if (it != owned_.end()) {
    destroyedDialogs_.push_back(std::move(*it));
    owned_.erase(it);
  }
  reap();
  return false;
}

HWND Application::addDialogHandle(Dialog& dialog) {
  HWND hwnd = nextHandle_++;
  registry_.push_back({hwnd, 0, dialog.dialogName(), false, &dialog});
  return hwnd;
}

void Application::dialogReady(Dialog& dialog) {
  for (auto& e : registry_)
    if (e.dialog == &dialog) e.type = dialog.dialogType();
  for (auto* o : std::vector<AppObserver*>(observers_)) o->dialogCreated(dialog);
  activate(dialog.hwnd());
}

void Application::removeDialogHandle(HWND hwnd) {
  auto it = std::find_if(registry_.begin(), registry_.end(), [&](const DlgEntry& e) { return e.hwnd == hwnd; });
  if (it == registry_.end()) return;
  Dialog* dialog = it->dialog;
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
  if (!registry_.empty() && hActive_ == kNoWindow) activate(registry_.back().hwnd);
}

Dialog* Application::dialog(HWND hwnd) const {
  for (const auto& e : registry_)
    if (e.hwnd == hwnd) return e.dialog;
  return nullptr;
}

void Application::activate(HWND hwnd) {
  Dialog* d = dialog(hwnd);
  if (!d) return;
  HWND previous = hActive_;
  hGlobal_ = hwnd;
  hActive_ = hwnd;
  if (previous != hwnd) {
    if (Dialog* p = dialog(previous)) p->onActivate(false);
    d->onActivate(true);
  }
  if (d->dialogType() == 1) setActiveDialog(hwnd);
}

void Application::setActiveDialog(HWND hwnd) {
  for (auto& e : registry_) e.active = e.hwnd == hwnd;
  hActive_ = hwnd;
  postMessage(kMainWindow, WM_RECCHANGED, 0, 0);  // the tool bar follows the active dialog
}

Dialog* Application::activeRecordDialog() const {
  for (const auto& e : registry_)
    if (e.hwnd == hActive_ && e.type == 1) return e.dialog;
  return nullptr;
}

HWND Application::dialogInEditMode() {
  std::vector<HWND> editing;
  for (const auto& e : registry_)
    if (e.type == 1) editing.push_back(e.hwnd);
  for (HWND h : editing)
    if (auto answer = sendMessage(h, WM_EDITMODEQUERY); answer && *answer != 0) return static_cast<HWND>(*answer);
  return kNoWindow;
}

// ---------------------------------------------------------------------------
// Commands

bool Application::command(int id) {
  if (isLocked() || destroyed_) {
    ui_.beep();
    return false;
  }
  postMessage(kMainWindow, WM_COMMAND, id, BN_CLICKED);
  return true;
}

bool Application::recordCommand(int code, int64_t param) {
  if (isLocked() || destroyed_ || hActive_ == kNoWindow) {
    ui_.beep();
    return false;
  }
  postMessage(hActive_, WM_DLGACTION, code, param);
  return true;
}

void Application::lockApplication(bool lock) {
  bool before = isLocked();
  lockDepth_ = std::max(0, lockDepth_ + (lock ? 1 : -1));
  if (before != isLocked()) {
    ui_.setWaitCursor(isLocked());
    for (auto* o : std::vector<AppObserver*>(observers_)) o->applicationLockChanged(isLocked());
  }
}

// ---------------------------------------------------------------------------
// Main window

std::optional<int64_t> Application::dispatch(int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return std::nullopt;
  return handleMessage(msg, wParam, lParam);
}

std::optional<int64_t> Application::handleMessage(int msg, int64_t wParam, int64_t lParam) {
  switch (msg) {
    case WM_CLOSE:
      handleClose(static_cast<int>(lParam), wParam == kRepeatedClose);
      return 0;
    case WM_COMMAND:
      onCommand(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_TIMER:
      onTimer(static_cast<int>(wParam));
      return 0;
    case WM_SETACTIVEDLG:
      activate(static_cast<HWND>(wParam));
      return 0;
    case WM_EDITMODEQUERY:
      return dialogInEditMode();
    case WM_SHIFTDLG: {
      // The next dialog after the active one takes the focus.
      if (registry_.empty()) return 0;
      auto it = std::find_if(registry_.begin(), registry_.end(), [&](const DlgEntry& e) { return e.hwnd == hActive_; });
      size_t next = it == registry_.end() ? 0 : (static_cast<size_t>(it - registry_.begin()) + 1) % registry_.size();
      activate(registry_[next].hwnd);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

void Application::handleClose(int code, bool repeated) {
  if (isLocked()) {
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
    setActiveDialog(e.hwnd);
    int command = code == kCloseDiscard ? USR_CANCEL : code == kCloseSaveSilently ? USR_SAVE_OK : USR_SAVE;
    postMessage(e.hwnd, WM_DLGACTION, command, kCloseAndRepeat);
    return;
  }
  destroyMainWindow();
}

void Application::repeatClose() {
  if (!closeCode_) return;
  postMessage(kMainWindow, WM_CLOSE, kRepeatedClose, *closeCode_);
}

void Application::destroyMainWindow() {
  lClose_ = true;
  onClose();
  std::vector<HWND> remaining;
  for (const auto& e : registry_) remaining.push_back(e.hwnd);
  for (HWND h : remaining)
    if (Dialog* d = dialog(h)) d->destroy();
  msg_.ok();
  wait_.end();
  onDestroy();
  destroyed_ = true;
  queue_.clear();
  notify(&AppObserver::mainWindowDestroyed);
  if (loop_) loop_->quit(0);
  reap();
}

void Application::onClose() {
  if (Status s = getWnd(); !s.isOk()) logError("Fensterposition des Hauptfensters nicht gespeichert", s.message());
}

MainPlacement Application::setWnd(const Rect& screen, const std::string& suffix) {
  MainPlacement p = WindowPlacement::restoreMain(settings_, cClassName, suffix, screen);
  mainPlacement_ = p;
  return p;
}

Status Application::getWnd(const std::string& suffix) {
  if (!mainPlacement_) return Status::ok();
  return WindowPlacement::saveMain(settings_, cClassName, suffix, *mainPlacement_);
}

}  // namespace zev::fw
