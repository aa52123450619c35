#include "framework/QD_MSG.h"

#include "framework/QD_APP.h"
#include "framework/QD_WDIALOG.h"

namespace zev::fw {

void QD_MSG::Init(std::string cText, HWND focusDialog, int focusControl, int nSeconds) {
  text_ = cText.empty() ? std::string(kNoText) : std::move(cText);
  secondsLeft_ = nSeconds > 0 ? nSeconds : 20;
  focusDialog_ = focusDialog;
  focusControl_ = focusControl;
  open_ = true;
  app_.SetTimer(hwnd_, kTimerId, 1000);  // (re)starts the count
  app_.NotifyNoticeChanged();
}

void QD_MSG::Ok() {
  if (open_) close();
}

void QD_MSG::close() {
  open_ = false;
  app_.KillTimer(hwnd_, kTimerId);
  app_.NotifyNoticeChanged();
  if (QD_WDIALOG* d = app_.Dialog(focusDialog_); d && focusControl_ != 0) d->SetFocus(focusControl_);
}

std::optional<int64_t> QD_MSG::Dispatch(int msg, int64_t wParam, int64_t) {
  if (msg == WM_TIMER && wParam == kTimerId && open_) {
    if (--secondsLeft_ <= 0) close();
    else app_.NotifyNoticeChanged();
    return 0;
  }
  if (msg == WM_COMMAND && wParam == IDOK) {
    Ok();
    return 0;
  }
  return std::nullopt;
}

}  // namespace zev::fw
