// Numbers as dBASE engines write and read them: rounding half away from
// zero, STR()/STRZERO() formatting, VAL() and the numeric field bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/expr/Value.h"

namespace zev::xbase::expr {

// v rounded to dec decimals (negative dec: to tens, hundreds, ...), half away
// from zero, judged on the value as written with 15 significant digits so
// that 1.005 rounds to 1.01. The result is the double nearest to the
// rounded decimal.
double roundHalfAway(double v, int dec);

// A double as a bounded integer: NaN gives 0, huge values are clamped to
// +-1e15, fractions are cut off. Use before any conversion to an integer.
int64_t clampToInt(double v);

// The length STR() gives a number without a length argument.
int defaultStrWidth(const Value& v);

// STR(v, width, dec) into out: right-aligned in width, rounded to dec
// decimals; width asterisks when the number does not fit.
void formatStr(double v, int width, int dec, std::string& out);
// STRZERO(): like STR() with leading zeros, the minus sign first ("-0005").
void formatStrZero(double v, int width, int dec, std::string& out);

// Reads the stored bytes of a numeric field (right-aligned ASCII); blanks or
// anything unreadable give 0.
double parseFieldNumber(const uint8_t* bytes, size_t len);

// VAL(): the number at the start of a text (blanks, sign, digits, point);
// the decimals are those written.
Value valOf(std::string_view text);

}  // namespace zev::xbase::expr
