// Paper size, orientation and margins of a layout.
#pragma once

#include <string>

namespace zev::report {

struct PageSetup {
  std::string sizeName = "A4";  // A4, A5, A3, Letter, Legal, or "" for a custom size
  double width = 210, height = 297;  // mm, already turned for landscape
  bool landscape = false;
  double left = 15, top = 15, right = 15, bottom = 15;  // margins, mm

  double bodyWidth() const { return width - left - right; }
  double bodyHeight() const { return height - top - bottom; }
};

}  // namespace zev::report
