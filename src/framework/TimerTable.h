// The timers of the application's windows: an id per window, an interval,
// and the time each is next due on the monotonic clock. The application
// object posts WM_TIMER for every due timer; the Qt layer wakes it with one
// QTimer set to the earliest due time, tests move a fake clock on.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/Messages.h"

namespace zev::fw {

class TimerTable {
 public:
  // Starts or restarts a timer; an interval below 1 ms counts as 1 ms.
  void set(HWND hwnd, int id, int intervalMs, int64_t nowMs);
  void kill(HWND hwnd, int id);
  void killAll(HWND hwnd);
  bool has(HWND hwnd, int id) const;

  // The timers due at nowMs, each once, and their next due times moved on
  // (a timer that fell behind is not fired repeatedly to catch up).
  std::vector<std::pair<HWND, int>> takeDue(int64_t nowMs);
  std::optional<int64_t> nextDue() const;

 private:
  struct Timer {
    HWND hwnd;
    int id;
    int interval;
    int64_t due;
  };
  std::vector<Timer> timers_;
};

}  // namespace zev::fw
