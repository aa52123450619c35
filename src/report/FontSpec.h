// A font as a layout names it: family, size in points and style.
#pragma once

#include <string>

namespace zev::report {

struct FontSpec {
  std::string family = "DejaVu Sans";
  double size = 9.0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace zev::report
