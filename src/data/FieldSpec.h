// One field of a table in the data-set template: name, type, width, decimals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Status.h"

namespace zev::data {

struct FieldSpec {
  std::string name;   // upper case, at most 10 characters
  char type = 'C';    // C N D L M
  uint16_t width = 0; // bytes in the record (D 8, L 1, M 10)
  uint8_t decimals = 0;
  // Why this field keeps a type or width of its own although other tables
  // use the same name differently; empty for ordinary fields.
  std::string ownWidthReason;
  int line = 0;  // line of the template that declared it

  bool sameShape(const FieldSpec& other) const {
    return type == other.type && width == other.width && decimals == other.decimals;
  }
  // "C 12", "N 9 2", "D" for messages and documentation.
  std::string shapeText() const;
  // Checks that a starting value written in the template fits this field:
  // text not longer than the width (counted in characters), numbers with at
  // most `decimals` decimals that fit the width, dates as YYYY-MM-DD, logical
  // values as T or F. Empty values are always allowed.
  Status checkValue(std::string_view value) const;
};

}  // namespace zev::data
