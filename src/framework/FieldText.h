// How field values appear in plain controls, and how a control's value is
// converted into a field when it is saved.
//
// Numbers are shown the German way, grouped in thousands with "." and the
// decimals after "," ("1.234,50"), and read back by the same rule, so showing
// a record and saving it without an edit writes nothing.
#pragma once

#include <string>

#include "base/Status.h"
#include "framework/FieldSpec.h"
#include "framework/Value.h"

namespace zev::fw {

// Text of a value in a plain edit: texts without trailing blanks, numbers
// grouped with as many decimals as the value carries, dates "dd.mm.yyyy"
// (empty for the empty date), logicals "J"/"N", nothing "".
std::string displayText(const Value& v);

// "-1.234,50": the integer part grouped in thousands, decimal comma.
std::string groupedNumber(const Decimal& d);

// The value a field of type `spec` receives from a control's value:
// - C, M: the text without trailing blanks; longer than a C field: refused;
// - N: a German number ("1.234,50", "12,5", "-3") or a number value, rounded
//   to the field's decimals; text that is no number or a value too wide for
//   the field is refused;
// - D: "dd.mm.yyyy" or a shorter form (two-digit years by the century rule of
//   currentYear); blank is the empty date; an impossible date is refused;
// - L: a logical as is, a number other than 0 true, a text true when it is
//   one of "T", "J", "Y", "W" (any case).
// Refusals carry a German message naming the field.
Result<Value> toFieldValue(const Value& v, const FieldSpec& spec, int currentYear, const std::string& fieldName);

// The value of a field as it compares with another: text without trailing
// blanks, numbers by value. Used to tell whether a save changed a field.
bool sameFieldValue(const Value& a, const Value& b);

}  // namespace zev::fw
