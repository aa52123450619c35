// The hot-key table HKHOTKEYS and its matcher (the hot-key object): every
// key-down of the program reaches examine() before the focused control. A
// key is examined only when the wait time has passed since the last examined
// key; Shift, Ctrl and Alt alone are never examined. The entry whose
// modifiers are exactly those held and whose key matches decides.
//
// Keys are Windows virtual-key codes, so the table reads as it always has:
// letters are their upper-case codes, F1 is 112, Enter 13, cursor up 38.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"

namespace zev::app {

namespace vk {
inline constexpr int Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Up = 38, Down = 40;
inline constexpr int F1 = 112;
constexpr int F(int n) { return F1 + n - 1; }
}  // namespace vk

// Modifier bits.
inline constexpr int kAlt = 1, kCtrl = 2, kShift = 4;

enum class HotKeyKind {
  Reaction,      // keyReaction(code); the key reaches the focused control too
  PostCommand,   // a menu command posted to the main window (Alt-F1: 703)
  DdeToggle,     // Ctrl-F12: the DDE link state of EMAIL/ADRESSE
  Help,          // F1 (framework): message 4126
  CycleDialogs,  // Ctrl-F6, Ctrl-Tab (framework): message 4112
  CloseActive,   // Ctrl-F4 (framework): close the active dialog
};

struct HotKeyEntry {
  int modifiers = 0;
  int key = 0;
  HotKeyKind kind = HotKeyKind::Reaction;
  int code = 0;  // the reaction code or the command
  // Whether the key is swallowed (not passed on to the focused control).
  bool swallows() const { return kind != HotKeyKind::Reaction; }
};

class HotKeys {
 public:
  static constexpr double kDefaultWaitSeconds = 0.4;

  // The application's table followed by the framework's four keys.
  static std::vector<HotKeyEntry> standardTable();
  // "Alt-F9", "Strg-W", "Enter" (for lists and tests).
  static std::string keyName(int modifiers, int key);

  HotKeys(Platform& platform, double waitSeconds = kDefaultWaitSeconds, std::vector<HotKeyEntry> table = standardTable());

  // A key went down; the entry to run, if any. Nothing when it came too soon
  // after the last examined key or is a modifier alone.
  std::optional<HotKeyEntry> examine(int key, bool alt, bool ctrl, bool shift);

  void setWaitTime(double seconds);
  double waitTime() const { return waitMillis_ / 1000.0; }
  const std::vector<HotKeyEntry>& entries() const { return table_; }

 private:
  Platform& platform_;
  int64_t waitMillis_;
  std::vector<HotKeyEntry> table_;
  std::optional<int64_t> lastExamined_;
};

// The wait time of [System] WaitTime ("0.4"; a comma counts as the decimal
// separator; nonsense or a negative value gives the default).
double parseWaitTime(const std::string& text);

}  // namespace zev::app
