// The wait window shown while a short blocking action runs: a text, the
// framework's request to wait below it, and a timer that keeps the program
// processing messages every 990 ms. Only one exists.
#pragma once

#include <string>

#include "framework/Messages.h"
#include "framework/MessageTarget.h"

namespace zev::fw {

class Application;

class WaitWindow : public MessageTarget {
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kIntervalMs = 990;

  WaitWindow(Application& app, HWND hwnd) : app_(app), hwnd_(hwnd) {}

  // BEGINWAIT: removes an open wait window and shows one with this text.
  void begin(HWND parent, std::string text);
  // ENDWAIT: removes it; without a wait window nothing happens.
  void end();

  bool isOpen() const { return open_; }
  const std::string& text() const { return text_; }
  // The second line: the framework's request to wait.
  const std::string& waitText() const;
  HWND parent() const { return parent_; }

  std::optional<int64_t> dispatch(int msg, int64_t wParam, int64_t lParam) override;

 private:
  Application& app_;
  HWND hwnd_;
  bool open_ = false;
  std::string text_;
  HWND parent_ = kNoWindow;
};

}  // namespace zev::fw
