// Colours of the dialog models are Windows colour values (red in the low
// byte); Qt wants QColor.
#pragma once

#include <QColor>

#include "framework/Control.h"

namespace zev::gui {

inline QColor toQColor(fw::Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace zev::gui
