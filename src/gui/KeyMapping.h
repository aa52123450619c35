// Qt key presses as the editing models understand them.
#pragma once

#include <optional>
#include <vector>

#include "framework/KeyStroke.h"

class QKeyEvent;

namespace zev::gui {

class KeyMapping {
 public:
  // The strokes a key press stands for (a printable key may carry several
  // characters); empty when the model has no use for it (Ctrl+C, arrows up
  // and down, function keys).
  static std::vector<fw::KeyStroke> strokes(const QKeyEvent& event);
};

}  // namespace zev::gui
