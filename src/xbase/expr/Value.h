// A value of the dBASE expression language: text (CP850 bytes, as the
// tables hold them), number, date, logical, memo (text read from the memo
// file) or NIL.
//
// Values are views: the text of a value points into the record buffer of a
// work area or into a buffer of the compiled expression that produced it. It
// stays valid until that expression is evaluated again or the area moves.
// Copy it (std::string(v.text)) to keep it longer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace zev::xbase::expr {

enum class ValueType : uint8_t { Nil, Text, Number, Date, Logical, Memo };

// The dBASE type letter: 'U' (NIL), 'C', 'N', 'D', 'L', 'M'.
char typeLetter(ValueType t);
// German name of the type for messages ("Zeichen", "Zahl", ...).
const char* typeName(ValueType t);
// Text and memo values are interchangeable in operators and functions.
inline bool isTextType(ValueType t) { return t == ValueType::Text || t == ValueType::Memo; }

struct Value {
  ValueType type;
  bool logical;
  // Numbers: `width` is the length STR() gives without a length argument
  // (0 = the default rule: at least 10 digits, plus the decimals), `dec` the
  // decimals STR() shows. `approx` marks results of / and ** whose value is
  // not rounded to `dec` decimals.
  bool approx;
  uint8_t dec;
  uint16_t width;
  double number;
  zev::Date date;
  std::string_view text;  // Text, Memo: CP850 bytes

  // NIL.
  Value() : type(ValueType::Nil), logical(false), approx(false), dec(0), width(0), number(0) {}
  // A value to be filled by the evaluator: nothing is set (saves the
  // clearing on the per-record path).
  struct Unset {};
  explicit Value(Unset) {}

  static Value ofText(std::string_view cp850) { Value v; v.type = ValueType::Text; v.text = cp850; return v; }
  static Value ofMemo(std::string_view cp850) { Value v; v.type = ValueType::Memo; v.text = cp850; return v; }
  static Value ofNumber(double n, int width = 0, int dec = 0) {
    Value v;
    v.type = ValueType::Number;
    v.number = n;
    v.width = static_cast<uint16_t>(width < 0 ? 0 : width > 65535 ? 65535 : width);
    v.dec = static_cast<uint8_t>(dec < 0 ? 0 : dec > 15 ? 15 : dec);
    return v;
  }
  static Value ofDate(zev::Date d) { Value v; v.type = ValueType::Date; v.date = d; return v; }
  static Value ofLogical(bool b) { Value v; v.type = ValueType::Logical; v.logical = b; return v; }

  bool isText() const { return isTextType(type); }
};

// The value as the program shows it, in UTF-8: texts converted from CP850,
// numbers as STR() writes them without leading blanks, dates "dd.mm.yyyy",
// logicals ".T."/".F.", NIL as "NIL".
std::string displayText(const Value& v);

}  // namespace zev::xbase::expr
