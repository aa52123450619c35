// A dBASE expression, compiled once and evaluated per record.
//
//   CompileOptions opt;
//   opt.area = &members;             // bare field names
//   opt.resolver = &environment;     // ALIAS->FIELD
//   auto e = Expression::compile("EMPTY(ENDEM) .AND. BTRG > 0", opt);
//   if (!e) show(e.status().message());          // "Unbekanntes Feld: ENDEM"
//   for (each record) { auto r = e->test(members); ... }
//
// Syntax: field names bare or ALIAS->FIELD (FIELD->NAME is the current
// area); literals "text", 'text', [text], 12, 12.50, .T. .F. .Y. .N.;
// operators by falling precedence: unary - +; ** ^; * / %; + -;
// = == != <> # < <= > >= $; .NOT. !; .AND.; .OR.; parentheses. Keywords
// and function names are case-insensitive. Text = compares the left side
// on the length of the right side (so "ABC" = "AB" and anything = ""),
// == compares exactly, < > order by the German CP850 collation. Division
// by zero gives 0. Types are checked when compiling: a type conflict or an
// unknown name is a compile error, whichever branch it sits in.
//
// Evaluation allocates nothing in the common cases: field values are read
// from the record bytes, text results live in buffers of the expression
// that are reused. An Expression is therefore evaluated by one thread at a
// time; compile one per thread when needed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/expr/CompileOptions.h"
#include "xbase/expr/EvalContext.h"
#include "xbase/expr/LogicMode.h"
#include "xbase/expr/Node.h"
#include "xbase/expr/Value.h"

namespace zev::xbase::expr {

class Expression {
 public:
  // Errors carry a description fit for a message title, e.g.
  // "Unbekanntes Feld: ENDEMX", "Typkonflikt bei .AND.",
  // "Syntaxfehler bei Position 7", "Klammer nicht geschlossen".
  static Result<Expression> compile(std::string_view source, const CompileOptions& options = {});

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  const std::string& source() const;
  ValueType type() const;
  // What the expression gives on a blank record (every field empty), which
  // is how dBASE sizes index keys: for text the length in bytes, for
  // numbers the STR() width and decimals, 8 for dates, 1 for logicals
  // (memos: 0).
  int width() const;
  int decimals() const;

  // The tree, for walking (see Node.h).
  const Node& root() const;
  // Aliases of the other work areas the expression reads, in upper case.
  std::vector<std::string> aliases() const;

  // Evaluation on the current record. Without arguments: the area and
  // resolver given when compiling (they must still be open). The value's
  // text stays valid until the next evaluation of this expression.
  Result<Value> evaluate() const;
  Result<Value> evaluate(const RecordSource& area) const;
  Result<Value> evaluate(const EvalContext& ctx) const;

  // A condition: the value must be logical.
  Result<bool> test() const;
  Result<bool> test(const RecordSource& area) const;
  Result<bool> test(const EvalContext& ctx) const;

  // Evaluation for checks: logicalMode decides how .AND./.OR. are read (see
  // LogicMode.h; EveryPart evaluates every part once, no short cuts).
  Result<Value> evaluateWith(const EvalContext& ctx, LogicMode logicalMode) const;

 private:
  struct Impl;
  explicit Expression(std::unique_ptr<Impl> impl);
  EvalContext complete(const EvalContext& ctx) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zev::xbase::expr
