// One key press as the editing models see it: a printable character or an
// editing key, with the Shift state for extending a selection.
#pragma once

namespace zev::fw {

enum class Key {
  Char,       // a printable character (KeyStroke::ch)
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Enter,
  Escape,
  Tab,
  BackTab,    // Shift+Tab
  Insert,     // toggles insert mode
  Undo,       // Ctrl+Z
  SelectAll,  // Ctrl+A
};

struct KeyStroke {
  Key key = Key::Char;
  char32_t ch = 0;
  bool shift = false;

  static KeyStroke character(char32_t c) { return {Key::Char, c, false}; }
  static KeyStroke of(Key k, bool shift = false) { return {k, 0, shift}; }
};

// What the field did with a key, and what the dialog is to do next.
enum class KeyOutcome {
  Handled,       // the field took it (its text or caret may have changed)
  Refused,       // not allowed here; nothing changed
  PressDefault,  // Enter: the dialog presses its default button
  PressCancel,   // Escape: the dialog presses Cancel (id 2)
  FocusNext,     // Tab
  FocusPrevious, // Shift+Tab
};

}  // namespace zev::fw
