// How a record dialog or a grid moves through its table: in an index order
// (0: the order the table has), within an optional key range. A range runs
// from the first key that begins with `first` to the last key that begins
// with `last`; either end may be open (an empty text or nothing). Text keys
// compare over the length of the bound, numeric and date keys by value.
#pragma once

#include "framework/Value.h"

namespace zev::fw {

enum class NavStep { First, Last, Next, Previous };

struct KeyRange {
  Value first;  // cnFirstKey
  Value last;   // cnLastKey

  static bool open(const Value& bound) { return bound.isNil() || (bound.isText() && bound.text().empty()); }
  bool hasFirst() const { return !open(first); }
  bool hasLast() const { return !open(last); }
  bool any() const { return hasFirst() || hasLast(); }
};

struct Navigation {
  int order = 0;  // nIndOrder; 0 keeps the table's current order
  KeyRange range;
};

}  // namespace zev::fw
