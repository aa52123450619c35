// What an expression is compiled against.
#pragma once

#include "base/Platform.h"
#include "xbase/RecordSource.h"

namespace zev::xbase::expr {

class FunctionRegistry;

struct CompileOptions {
  // The area whose fields bare names (and FIELD->NAME) denote; nullptr means
  // resolver->currentArea(). Only its field list is read while compiling;
  // evaluate() without an area reads this one later.
  const RecordSource* area = nullptr;
  // Areas of ALIAS->FIELD references; they must be open while compiling
  // (their field lists give the types). May be nullptr.
  AreaResolver* resolver = nullptr;
  // Functions and pseudo-fields registered by the program; may be nullptr.
  const FunctionRegistry* functions = nullptr;
  // Clock for DATE(), TIME() and the century of two-digit years in CTOD();
  // nullptr means Platform::system().
  Platform* platform = nullptr;
  // The source text is CP850 (as stored in tables) rather than UTF-8; string
  // literals are then taken as they stand.
  bool sourceIsCp850 = false;
};

}  // namespace zev::xbase::expr
