// Functions and pseudo-fields the program adds to the expression language at
// run time, e.g. SummeOBG() and the pseudo-field SUMOBG that stands for it.
//
//   FunctionRegistry reg;
//   reg.addFunction({.name = "SUMMEOBG", .result = ValueType::Number, .dec = 2,
//                    .fn = [](UserCall& c) { c.returnNumber(sum(c.area()), 0, 2); return Status::ok(); }});
//   reg.addPseudoField("", "SUMOBG", "SUMMEOBG");
//   reg.addPseudoField("MITGLIED", "SUMOBG", "SUMMEOBG");
//
// Compiled expressions keep what they use alive, so the registry may be
// changed or dropped afterwards. Built-in functions cannot be replaced.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/expr/EvalContext.h"
#include "xbase/expr/Value.h"

namespace zev::xbase::expr {

// One call of a registered function during an evaluation.
class UserCall {
 public:
  UserCall(std::span<const Value> args, const EvalContext& ctx, Value& out, std::string& buffer)
      : args_(args), ctx_(ctx), out_(out), buffer_(buffer) {}

  std::span<const Value> args() const { return args_; }
  // The current area of the evaluation (may be nullptr) and the resolver.
  const RecordSource* area() const { return ctx_.area; }
  AreaResolver* resolver() const { return ctx_.resolver; }
  Platform& platform() const { return *ctx_.platform; }

  // Exactly one of these sets the result; its type must be the declared one.
  void returnNumber(double v, int width = 0, int dec = 0) { out_ = Value::ofNumber(v, width, dec); }
  void returnText(std::string_view cp850) { buffer_.assign(cp850); out_ = Value::ofText(buffer_); }
  void returnDate(zev::Date d) { out_ = Value::ofDate(d); }
  void returnLogical(bool b) { out_ = Value::ofLogical(b); }

 private:
  std::span<const Value> args_;
  const EvalContext& ctx_;
  Value& out_;
  std::string& buffer_;
};

struct UserFunction {
  std::string name;                     // case-insensitive
  ValueType result = ValueType::Number;
  // Argument types in order (Nil accepts any type; Text also accepts memos).
  // minArgs < 0 means all of params are required.
  std::vector<ValueType> params;
  int minArgs = -1;
  // What a blank record gives, used for the width of the expression: text
  // length for text results, STR() width and decimals for numbers.
  int width = 0;
  int dec = 0;
  // Must not move the current area; may move other areas. A failed Status
  // ends the evaluation with its message.
  std::function<Status(UserCall&)> fn;
};

class FunctionRegistry {
 public:
  // Fails when the name is empty, not an identifier, or a built-in function.
  Status addFunction(UserFunction f);
  // [alias->]name compiles as a call of the registered function (without
  // arguments). alias "" is the bare name. Pseudo-fields take precedence over
  // fields of the same name.
  Status addPseudoField(std::string_view alias, std::string_view name, std::string_view functionName);

  std::shared_ptr<const UserFunction> function(std::string_view name) const;
  // The function name of a pseudo-field, or nullptr.
  const std::string* pseudoField(std::string_view alias, std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<const UserFunction>> functions_;
  std::map<std::string, std::string> pseudoFields_;  // "ALIAS->NAME" or "NAME"
};

}  // namespace zev::xbase::expr
