// A value to look for in an order: text (CP850 bytes, as the key holds
// them), number, date or logical. The order turns it into its own key bytes
// (CDX: IEEE double for N and D keys; NTX: text), so callers never need to
// know the key encoding of an index file.
#pragma once

#include <string>
#include <utility>

#include "base/Date.h"
#include "base/Decimal.h"

namespace zev::xbase {

struct SeekKey {
  enum class Type { Text, Number, Date, Logical };

  Type type = Type::Text;
  std::string text;  // CP850 bytes; a shorter text matches keys that start with it
  Decimal number;
  zev::Date date;
  bool logical = false;

  static SeekKey ofText(std::string cp850) { SeekKey k; k.type = Type::Text; k.text = std::move(cp850); return k; }
  static SeekKey ofNumber(Decimal n) { SeekKey k; k.type = Type::Number; k.number = n; return k; }
  static SeekKey ofDate(zev::Date d) { SeekKey k; k.type = Type::Date; k.date = d; return k; }
  static SeekKey ofLogical(bool b) { SeekKey k; k.type = Type::Logical; k.logical = b; return k; }
};

// How a seek positions: exact (the default) lands on the first key that
// matches; soft lands on the first key after the search key in the order's
// logical direction when nothing matches; last lands on the last of the
// matching keys.
struct SeekOptions {
  bool soft = false;
  bool last = false;
};

// Result of a seek: the record the order stands on (0 when the search ran
// behind the last key, i.e. end of file) and whether the key matched.
struct SeekResult {
  uint32_t recNo = 0;
  bool found = false;
};

}  // namespace zev::xbase
