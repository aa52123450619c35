// The wait window shown while a short blocking action runs: a text, the
// framework's request to wait below it, and a timer that keeps the program
// processing messages every 990 ms. Only one exists.
#pragma once

#include <string>

#include "framework/MessageTarget.h"
#include "framework/Messages.h"

namespace zev::fw {

class QD_APP;

class WaitWindow : public MessageTarget {
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kIntervalMs = 990;

  WaitWindow(QD_APP& app, HWND hwnd) : app_(app), hwnd_(hwnd) {}

  // BEGINWAIT: removes an open wait window and shows one with this text.
  void Begin(HWND parent, std::string text);
  // ENDWAIT: removes it; without a wait window nothing happens.
  void End();

  bool IsOpen() const { return open_; }
  const std::string& Text() const { return text_; }
  // The second line: the framework's request to wait.
  const std::string& WaitText() const;
  HWND Parent() const { return parent_; }

  std::optional<int64_t> Dispatch(int msg, int64_t wParam, int64_t lParam) override;

 private:
  QD_APP& app_;
  HWND hwnd_;
  bool open_ = false;
  std::string text_;
  HWND parent_ = kNoWindow;
};

}  // namespace zev::fw
