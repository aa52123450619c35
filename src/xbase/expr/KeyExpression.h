// The key of an index order, computed from a record by its key expression.
//
// For the index layer (CDX and NTX):
//
//   auto key = KeyExpression::compile(tag.keyExpression, table, {.sourceIsCp850 = true});
//   if (!key) return key.status();                // "Unbekanntes Feld: NAMEX"
//   key->type();        // 'C', 'N', 'D' or 'L' (the tag's key type)
//   key->width();       // C: key length in bytes (the result length on a
//                       //    blank record, as dBASE sizes keys)
//                       // N: STR() width, decimals() its decimals (NTX keys)
//                       // D: 8, L: 1
//   KeyValue k;
//   Status s = key->keyFor(record, k);  // once per record; no allocation
//
// A KeyValue gives text keys as the CP850 bytes, blank-padded or cut to
// width(); numbers as their value (CDX: the double; NTX: STR(value, width,
// decimals), see formatStr() in NumberFormat.h); dates as the Date and its
// Julian day number (0 for the empty date) plus their DTOS() text; logicals
// as the value and "T"/"F". Encoding the bytes of a particular index file
// (IEEE order for CDX, digit inversion for NTX) is the index layer's.
//
// FOR conditions are ordinary Expressions (Expression::test()).
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/expr/Expression.h"

namespace zev::xbase::expr {

struct KeyValue {
  char type = 'C';
  // C: exactly width() bytes; D: "yyyymmdd" or eight blanks; L: "T" or "F";
  // N: empty. Valid until the next keyFor() of the same KeyExpression.
  std::string_view bytes;
  double number = 0;  // N: the value; D: the Julian day number, 0 when empty
  zev::Date date;     // D
  bool logical = false;
};

class KeyExpression {
 public:
  // Compiles a key expression over the fields of `table` (options.area is
  // replaced by it). Memo and NIL results and text keys of length 0 are
  // refused.
  static Result<KeyExpression> compile(std::string_view key, const RecordSource& table,
                                       const CompileOptions& options = {});

  char type() const { return type_; }
  int width() const { return expr_.width(); }
  int decimals() const { return expr_.decimals(); }
  const Expression& expression() const { return expr_; }

  // The key of the record `rec` stands on. rec must have the layout of the
  // table the expression was compiled for.
  Status keyFor(const RecordSource& rec, KeyValue& out) const;
  Status keyFor(const EvalContext& ctx, KeyValue& out) const;

 private:
  KeyExpression(Expression e, char type) : expr_(std::move(e)), type_(type) {}
  Expression expr_;
  char type_;
  mutable std::string buffer_;
};

}  // namespace zev::xbase::expr
