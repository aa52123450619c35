// Where an evaluation reads from: the current work area (bare field names,
// RECNO(), EOF(), ...), the other work areas by alias, and the clock.
#pragma once

#include "base/Platform.h"
#include "xbase/RecordSource.h"

namespace zev::xbase::expr {

struct EvalContext {
  // The current area; nullptr means resolver->currentArea().
  const RecordSource* area = nullptr;
  // Finds the areas of ALIAS->FIELD references; may be nullptr when the
  // expression has none.
  AreaResolver* resolver = nullptr;
  // DATE(), TIME() and the century of two-digit years; nullptr means the
  // platform given at compile time.
  Platform* platform = nullptr;
};

}  // namespace zev::xbase::expr
