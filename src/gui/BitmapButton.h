// A bitmap button (ImageButton): a small tool button whose picture is drawn
// for the bitmap's name (the picker's three dots, the colour choice), greyed
// while the button is disabled.
#pragma once

#include <QToolButton>

namespace zev::gui {

class BitmapButton : public QToolButton {
 public:
  explicit BitmapButton(QWidget* parent = nullptr) : QToolButton(parent) {}
  // The picture for a bitmap name ("BUTT_BR1_U", "BU_FARBE_U", ...).
  static QIcon iconFor(const std::string& bitmapName, int size);
  void setBitmaps(const std::string& up, const std::string& pressed);
};

}  // namespace zev::gui
