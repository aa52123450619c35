#include "framework/WaitWindow.h"

#include "framework/Application.h"
#include "framework/FrameworkTexts.h"

namespace zev::fw {

void WaitWindow::begin(HWND parent, std::string text) {
  if (open_) end();
  open_ = true;
  parent_ = parent;
  text_ = std::move(text);
  app_.setTimer(hwnd_, kTimerId, kIntervalMs);
  app_.notifyWaitChanged();
}

void WaitWindow::end() {
  if (!open_) return;
  open_ = false;
  app_.killTimer(hwnd_, kTimerId);
  app_.notifyWaitChanged();
}

const std::string& WaitWindow::waitText() const { return frameworkText(kTextPleaseWait); }

std::optional<int64_t> WaitWindow::dispatch(int msg, int64_t wParam, int64_t) {
  if (msg == WM_TIMER && wParam == kTimerId && open_) {
    app_.localExec();
    return 0;
  }
  return std::nullopt;
}

}  // namespace zev::fw
