// Hot keys: which entry a key press finds, and the wait between two keys.
#include <gtest/gtest.h>

#include "app/HotKeys.h"
#include "support/TestPlatform.h"

namespace zev::app {
namespace {

struct KeyCase {
  int key;
  bool alt, ctrl, shift;
  HotKeyKind kind;
  int code;  // -1: no entry
};

TEST(HotKeys, TableOfKeys) {
  const KeyCase cases[] = {
      {vk::F(2), false, false, false, HotKeyKind::Reaction, 1},
      {vk::F(3), false, false, false, HotKeyKind::Reaction, 3},
      {vk::F(12), false, false, false, HotKeyKind::Reaction, 12},
      {vk::F(2), true, false, false, HotKeyKind::Reaction, 2},
      {vk::F(9), true, false, false, HotKeyKind::Reaction, 16},
      {vk::F(10), true, false, false, HotKeyKind::Reaction, 14},
      {vk::F(12), true, false, false, HotKeyKind::Reaction, 15},
      {'U', true, false, false, HotKeyKind::Reaction, 85},
      {'V', true, false, false, HotKeyKind::Reaction, 86},
      {'W', true, false, false, HotKeyKind::Reaction, 87},
      {'W', false, true, false, HotKeyKind::Reaction, 88},
      {'T', false, true, false, HotKeyKind::Reaction, 84},
      {vk::Return, false, false, false, HotKeyKind::Reaction, 13},
      {vk::F(1), true, false, false, HotKeyKind::PostCommand, 703},
      {vk::F(12), false, true, false, HotKeyKind::DdeToggle, 0},
      {vk::Up, false, false, false, HotKeyKind::Reaction, 38},
      {vk::F(1), false, false, false, HotKeyKind::Help, 0},
      {vk::Tab, false, true, false, HotKeyKind::CycleDialogs, 0},
      {vk::F(6), false, true, false, HotKeyKind::CycleDialogs, 0},
      {vk::F(4), false, true, false, HotKeyKind::CloseActive, 0},
      // Exact modifiers: Ctrl+Alt (AltGr on German keyboards) is not Alt.
      {'E', true, true, false, HotKeyKind::Reaction, -1},
      {'U', false, false, false, HotKeyKind::Reaction, -1},
      {vk::F(2), false, false, true, HotKeyKind::Reaction, -1},
      {vk::Return, false, true, false, HotKeyKind::Reaction, -1},
  };
  test::ManualClockPlatform clock(500000);
  HotKeys keys(clock);
  for (const auto& c : cases) {
    clock.advanceMillis(1000);
    auto e = keys.examine(c.key, c.alt, c.ctrl, c.shift);
    std::string name = HotKeys::keyName((c.alt ? kAlt : 0) | (c.ctrl ? kCtrl : 0) | (c.shift ? kShift : 0), c.key);
    if (c.code < 0) {
      EXPECT_FALSE(e.has_value()) << name;
      continue;
    }
    ASSERT_TRUE(e.has_value()) << name;
    EXPECT_EQ(e->kind, c.kind) << name;
    EXPECT_EQ(e->code, c.code) << name;
    EXPECT_EQ(e->swallows(), c.kind != HotKeyKind::Reaction) << name;
  }
}

TEST(HotKeys, AKeyTooSoonAfterTheLastOneOnlyReachesTheControl) {
  test::ManualClockPlatform clock(500000);
  HotKeys keys(clock, 0.4);
  EXPECT_TRUE(keys.examine(vk::F(2), false, false, false));
  clock.advanceMillis(399);
  EXPECT_FALSE(keys.examine(vk::F(3), false, false, false)) << "within the wait time";
  clock.advanceMillis(1);
  EXPECT_TRUE(keys.examine(vk::F(3), false, false, false)) << "the key too soon did not restart the wait";
  clock.advanceMillis(100);
  EXPECT_FALSE(keys.examine(vk::Shift, false, false, true)) << "a modifier alone";
  clock.advanceMillis(300);
  EXPECT_TRUE(keys.examine(vk::Return, false, false, false));
}

TEST(HotKeys, WaitTimeSetting) {
  EXPECT_DOUBLE_EQ(parseWaitTime("0.4"), 0.4);
  EXPECT_DOUBLE_EQ(parseWaitTime("0,25"), 0.25);
  EXPECT_DOUBLE_EQ(parseWaitTime(" 1 "), 1.0);
  EXPECT_DOUBLE_EQ(parseWaitTime("0"), 0.0);
  EXPECT_DOUBLE_EQ(parseWaitTime("schnell"), 0.4);
  EXPECT_DOUBLE_EQ(parseWaitTime("-3"), 0.4);
  EXPECT_DOUBLE_EQ(parseWaitTime(""), 0.4);
}

TEST(HotKeys, KeyNames) {
  EXPECT_EQ(HotKeys::keyName(kAlt, vk::F(9)), "Alt-F9");
  EXPECT_EQ(HotKeys::keyName(kCtrl, 'W'), "Strg-W");
  EXPECT_EQ(HotKeys::keyName(0, vk::Return), "Enter");
}

}  // namespace
}  // namespace zev::app
