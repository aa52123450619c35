#include "framework/WaitWindow.h"

#include "framework/FrameworkTexts.h"
#include "framework/QD_APP.h"

namespace zev::fw {

void WaitWindow::Begin(HWND parent, std::string text) {
  if (open_) End();
  open_ = true;
  parent_ = parent;
  text_ = std::move(text);
  app_.SetTimer(hwnd_, kTimerId, kIntervalMs);
  app_.NotifyWaitChanged();
}

void WaitWindow::End() {
  if (!open_) return;
  open_ = false;
  app_.KillTimer(hwnd_, kTimerId);
  app_.NotifyWaitChanged();
}

const std::string& WaitWindow::WaitText() const { return T2(108); }

std::optional<int64_t> WaitWindow::Dispatch(int msg, int64_t wParam, int64_t) {
  if (msg == WM_TIMER && wParam == kTimerId && open_) {
    app_.LocalExec();
    return 0;
  }
  return std::nullopt;
}

}  // namespace zev::fw
