#include "framework/TimerTable.h"

#include <algorithm>

namespace zev::fw {

void TimerTable::set(HWND hwnd, int id, int intervalMs, int64_t nowMs) {
  intervalMs = std::max(intervalMs, 1);
  for (auto& t : timers_) {
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = intervalMs;
      t.due = nowMs + intervalMs;
      return;
    }
  }
  timers_.push_back({hwnd, id, intervalMs, nowMs + intervalMs});
}

void TimerTable::kill(HWND hwnd, int id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

void TimerTable::killAll(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool TimerTable::has(HWND hwnd, int id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

std::vector<std::pair<HWND, int>> TimerTable::takeDue(int64_t nowMs) {
  std::vector<std::pair<HWND, int>> due;
  for (auto& t : timers_) {
    if (t.due > nowMs) continue;
    due.emplace_back(t.hwnd, t.id);
    t.due += t.interval;
    if (t.due <= nowMs) t.due = nowMs + t.interval;
  }
  return due;
}

std::optional<int64_t> TimerTable::nextDue() const {
  std::optional<int64_t> next;
  for (const auto& t : timers_)
    if (!next || t.due < *next) next = t.due;
  return next;
}

}  // namespace zev::fw
