// Class QD_MSG, the notice window: a small topmost window with a text and an OK button
// that closes itself after a number of seconds. Only one exists: a new notice
// replaces the text of the open one and starts its count again. When it
// closes, the focus goes to the control named when it was opened.
#pragma once

#include <string>

#include "framework/Messages.h"
#include "framework/MessageTarget.h"

namespace zev::fw {

class Application;

class Notice : public MessageTarget {
 public:
  static constexpr int kTimerId = 1;  // the one-second count
  static constexpr const char* kNoText = "Kein Meldungstext angegeben";

  explicit Notice(Application& app, HWND hwnd) : app_(app), hwnd_(hwnd) {}

  // Shows the notice (or replaces the open one's text) for nSeconds.
  void init(std::string cText = {}, HWND focusDialog = kNoWindow, int focusControl = 0, int nSeconds = 20);
  // The OK button: closes the notice.
  void ok();

  bool isOpen() const { return open_; }
  const std::string& text() const { return text_; }
  int secondsLeft() const { return secondsLeft_; }
  HWND hwnd() const { return hwnd_; }
  // The dialog the keyboard goes back to when the notice closes (kNoWindow:
  // a notice that only informs, beside the clerk's work).
  HWND focusDialog() const { return focusDialog_; }

  std::optional<int64_t> dispatch(int msg, int64_t wParam, int64_t lParam) override;

 private:
  void close();

  Application& app_;
  HWND hwnd_;
  bool open_ = false;
  std::string text_;
  int secondsLeft_ = 0;
  HWND focusDialog_ = kNoWindow;
  int focusControl_ = 0;
};

}  // namespace zev::fw
