// Text metrics in millimetres, so that the engine can wrap, cut and align
// text without knowing the output device.
#pragma once

#include <string_view>

#include "report/FontSpec.h"

namespace zev::report {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width of a single line of UTF-8 text.
  virtual double width(const FontSpec& font, std::string_view utf8) = 0;
  // Distance from one line to the next.
  virtual double lineHeight(const FontSpec& font) = 0;
};

}  // namespace zev::report
