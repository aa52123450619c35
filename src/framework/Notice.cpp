#include "framework/Notice.h"

#include "framework/Application.h"
#include "framework/Dialog.h"

namespace zev::fw {

void Notice::init(std::string cText, HWND focusDialog, int focusControl, int nSeconds) {
  text_ = cText.empty() ? std::string(kNoText) : std::move(cText);
  secondsLeft_ = nSeconds > 0 ? nSeconds : 20;
  focusDialog_ = focusDialog;
  focusControl_ = focusControl;
  open_ = true;
  app_.setTimer(hwnd_, kTimerId, 1000);  // (re)starts the count
  app_.notifyNoticeChanged();
}

void Notice::ok() {
  if (open_) close();
}

void Notice::close() {
  open_ = false;
  app_.killTimer(hwnd_, kTimerId);
  app_.notifyNoticeChanged();
  if (Dialog* d = app_.dialog(focusDialog_); d && focusControl_ != 0) d->setFocus(focusControl_);
}

std::optional<int64_t> Notice::dispatch(int msg, int64_t wParam, int64_t) {
  if (msg == WM_TIMER && wParam == kTimerId && open_) {
    if (--secondsLeft_ <= 0) close();
    else app_.notifyNoticeChanged();
    return 0;
  }
  if (msg == WM_COMMAND && wParam == IDOK) {
    ok();
    return 0;
  }
  return std::nullopt;
}

}  // namespace zev::fw
