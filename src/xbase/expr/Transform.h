// TRANSFORM(): a value formatted by a picture ("@E 9,999.99", "@!", "@R 99-99").
//
// Function letters after "@" (up to the first blank): ! upper case, E German
// decimal comma and thousands point, Z blank when zero, B left-aligned,
// L leading zeros, R literal characters are inserted, ( negative numbers in
// parentheses, X " DB" after negative numbers, C " CR" after positive ones.
// Template characters: 9 # digits, * $ digits with that fill character,
// . decimal point, , thousands separator (only between digits); for texts
// 9 # A N X L Y take one character each, ! takes it in upper case, other
// characters are written as they stand (and replace a character of the
// text unless R is given).
#pragma once

#include <string>
#include <string_view>

#include "xbase/expr/Value.h"

namespace zev::xbase::expr {

// Writes the formatted value into out; false (with *error) when the result
// would be too long.
bool transformValue(const Value& v, std::string_view picture, std::string& out, std::string* error);

}  // namespace zev::xbase::expr
