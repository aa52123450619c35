// Compiles the expressions of a layout once and evaluates them on the
// current record of a data source.
#pragma once

#include <memory>
#include <string_view>

#include "base/Status.h"
#include "report/ReportValue.h"

namespace zev::report {

// An expression after compilation; only its evaluator knows what is inside.
class CompiledValue {
 public:
  virtual ~CompiledValue() = default;
};

class ValueEvaluator {
 public:
  virtual ~ValueEvaluator() = default;
  // Compiles an expression once. A failure carries the evaluator's German
  // description of what is wrong; the engine adds the layout file and line.
  virtual Result<std::unique_ptr<CompiledValue>> compile(std::string_view expression) = 0;
  // Evaluates on the current record. After the last record (next() answered
  // false) fields evaluate to blank values, as a work area at its end does.
  virtual Result<ReportValue> evaluate(const CompiledValue& compiled) = 0;
};

}  // namespace zev::report
