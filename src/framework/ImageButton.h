// Class QD_OD_BUTTON: a push button drawn with a bitmap pair ("up" and "pressed"): the picker
// buttons beside entry fields, the colour button. The bitmaps are named; the
// window layer draws them, greyed while the button is disabled.
#pragma once

#include <string>

namespace zev::fw {

class ImageButton {
 public:
  ImageButton(std::string cBmpUp, std::string cBmpPressed)
      : up_(std::move(cBmpUp)), pressed_(std::move(cBmpPressed)) {}

  void changeBitmaps(std::string cBmpUp, std::string cBmpPressed) {
    up_ = std::move(cBmpUp);
    pressed_ = std::move(cBmpPressed);
  }
  const std::string& upBitmap() const { return up_; }
  const std::string& pressedBitmap() const { return pressed_; }
  // The bitmap to draw: "pressed" while the button is held down.
  const std::string& bitmapFor(bool pressed) const { return pressed ? pressed_ : up_; }

 private:
  std::string up_;
  std::string pressed_;
};

}  // namespace zev::fw
