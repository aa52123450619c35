#include "app/HotKeys.h"

#include <cstdlib>

#include "base/StringUtil.h"
#include "common/Commands.h"

namespace zev::app {

std::vector<HotKeyEntry> HotKeys::standardTable() {
  using K = HotKeyKind;
  std::vector<HotKeyEntry> t;
  // F2 ... F12: reactions 1, 3, 4, ..., 12.
  t.push_back({0, vk::F(2), K::Reaction, 1});
  for (int f = 3; f <= 12; ++f) t.push_back({0, vk::F(f), K::Reaction, f});
  t.push_back({kAlt, vk::F(2), K::Reaction, 2});
  t.push_back({kAlt, vk::F(9), K::Reaction, 16});
  t.push_back({kAlt, vk::F(10), K::Reaction, 14});
  t.push_back({kAlt, vk::F(12), K::Reaction, 15});
  for (char c : std::string("CDEKARSOUVW")) t.push_back({kAlt, c, K::Reaction, c});
  t.push_back({kCtrl, 'T', K::Reaction, 84});
  t.push_back({kCtrl, 'W', K::Reaction, 88});
  t.push_back({0, vk::Return, K::Reaction, 13});
  t.push_back({kCtrl, vk::F(12), K::DdeToggle, 0});
  t.push_back({kAlt, vk::F(1), K::PostCommand, cmd::kSystemInfo});
  t.push_back({0, vk::Up, K::Reaction, 38});
  t.push_back({0, vk::Down, K::Reaction, 40});
  // The framework's keys.
  t.push_back({0, vk::F(1), K::Help, 0});
  t.push_back({kCtrl, vk::F(6), K::CycleDialogs, 0});
  t.push_back({kCtrl, vk::Tab, K::CycleDialogs, 0});
  t.push_back({kCtrl, vk::F(4), K::CloseActive, 0});
  return t;
}

std::string HotKeys::keyName(int modifiers, int key) {
  std::string name;
  if (modifiers & kCtrl) name += "Strg-";
  if (modifiers & kAlt) name += "Alt-";
  if (modifiers & kShift) name += "Umschalt-";
  if (key >= vk::F1 && key <= vk::F(24)) return name + "F" + std::to_string(key - vk::F1 + 1);
  switch (key) {
    case vk::Return: return name + "Enter";
    case vk::Tab: return name + "Tab";
    case vk::Up: return name + "Pfeil oben";
    case vk::Down: return name + "Pfeil unten";
    default: break;
  }
  if (key >= 32 && key < 127) return name + static_cast<char>(key);
  return name + "#" + std::to_string(key);
}

HotKeys::HotKeys(Platform& platform, double waitSeconds, std::vector<HotKeyEntry> table)
    : platform_(platform), table_(std::move(table)) {
  setWaitTime(waitSeconds);
}

void HotKeys::setWaitTime(double seconds) {
  if (!(seconds >= 0)) seconds = kDefaultWaitSeconds;
  waitMillis_ = static_cast<int64_t>(seconds * 1000 + 0.5);
}

std::optional<HotKeyEntry> HotKeys::examine(int key, bool alt, bool ctrl, bool shift) {
  if (key == vk::Shift || key == vk::Control || key == vk::Menu) return std::nullopt;
  int64_t now = platform_.monotonicMillis();
  if (lastExamined_ && now - *lastExamined_ < waitMillis_) return std::nullopt;
  lastExamined_ = now;
  int held = (alt ? kAlt : 0) | (ctrl ? kCtrl : 0) | (shift ? kShift : 0);
  for (const auto& e : table_)
    if (e.modifiers == held && e.key == key) return e;
  return std::nullopt;
}

double parseWaitTime(const std::string& text) {
  std::string t(trim(text));
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return HotKeys::kDefaultWaitSeconds;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0' || !(v >= 0) || v > 10) return HotKeys::kDefaultWaitSeconds;
  return v;
}

}  // namespace zev::app
