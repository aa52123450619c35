#include "gui/KeyMapping.h"

#include <QKeyEvent>

namespace zev::gui {

std::vector<fw::KeyStroke> KeyMapping::strokes(const QKeyEvent& e) {
  using fw::Key;
  using fw::KeyStroke;
  bool shift = e.modifiers() & Qt::ShiftModifier;
  bool ctrl = e.modifiers() & Qt::ControlModifier;
  switch (e.key()) {
    case Qt::Key_Backspace: return {KeyStroke::of(Key::Backspace)};
    case Qt::Key_Delete: return {KeyStroke::of(Key::Delete)};
    case Qt::Key_Left: return {KeyStroke::of(Key::Left, shift)};
    case Qt::Key_Right: return {KeyStroke::of(Key::Right, shift)};
    case Qt::Key_Home: return {KeyStroke::of(Key::Home, shift)};
    case Qt::Key_End: return {KeyStroke::of(Key::End, shift)};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {KeyStroke::of(Key::Enter)};
    case Qt::Key_Escape: return {KeyStroke::of(Key::Escape)};
    case Qt::Key_Tab: return {KeyStroke::of(Key::Tab)};
    case Qt::Key_Backtab: return {KeyStroke::of(Key::BackTab)};
    case Qt::Key_Insert: return shift || ctrl ? std::vector<KeyStroke>{} : std::vector{KeyStroke::of(Key::Insert)};
    default: break;
  }
  if (ctrl) {
    if (e.key() == Qt::Key_Z) return {KeyStroke::of(Key::Undo)};
    if (e.key() == Qt::Key_A) return {KeyStroke::of(Key::SelectAll)};
    return {};
  }
  if (e.modifiers() & Qt::AltModifier) return {};
  std::vector<KeyStroke> out;
  for (char32_t c : e.text().toStdU32String())
    if (c >= 0x20 && c != 0x7F) out.push_back(KeyStroke::character(c));
  return out;
}

}  // namespace zev::gui
