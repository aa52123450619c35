// The type of a record field as saveField converts into it: C text with a
// width, N number with width and decimals, D date, L logical, M memo.
#pragma once

#include <string>

namespace zev::fw {

struct FieldSpec {
  char type = 'C';
  int width = 0;     // characters of C fields, places of N fields (sign and point included)
  int decimals = 0;  // N fields

  static FieldSpec text(int width) { return {'C', width, 0}; }
  static FieldSpec number(int width, int decimals) { return {'N', width, decimals}; }
  static FieldSpec date() { return {'D', 8, 0}; }
  static FieldSpec logical() { return {'L', 1, 0}; }
  static FieldSpec memo() { return {'M', 10, 0}; }

  friend bool operator==(const FieldSpec&, const FieldSpec&) = default;
};

}  // namespace zev::fw
