// The built-in functions: names, argument counts and types, result types.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/expr/Node.h"

namespace zev::xbase::expr {

struct BuiltinSpec {
  const char* name;
  Builtin id;
  int minArgs, maxArgs;
  // One letter per argument: C text or memo, N, D, L, * any type but NIL,
  // X text, memo, number, date or logical (converted to text).
  const char* params;
  // C N D L, or '?' when the argument types decide (IIF, MIN, MAX, DESCEND).
  char result;
  // Depends only on its arguments, so calls with constant arguments are
  // evaluated once when compiling.
  bool pure;
};

// nullptr when the name (upper case) is no built-in function.
const BuiltinSpec* findBuiltin(std::string_view upperName);
const BuiltinSpec& builtinSpec(Builtin id);

// Checks count and types of the arguments of a call. On success *result is
// the type of the call; otherwise the message names the function.
bool checkBuiltinCall(const BuiltinSpec& spec, const std::vector<std::unique_ptr<Node>>& args,
                      ValueType* result, std::string* message);

}  // namespace zev::xbase::expr
