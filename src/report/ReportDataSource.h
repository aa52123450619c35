// What the report engine needs from the data: a cursor over the records of
// the master table and an evaluator for the layout's expressions.
//
// The engine compiles every expression of a layout once before the first
// record and evaluates the compiled form on each record. The table-backed
// source joins a work area (master table with its related alias and the
// control parameters) to the dBASE expression language; tests use
// MemoryDataSource.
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

class ReportDataSource {
 public:
  virtual ~ReportDataSource() = default;
  // Moves to the next record (the first one on the first call). Answers
  // false at the end.
  virtual Result<bool> next() = 0;
  // The evaluator working on the current record.
  virtual ValueEvaluator& evaluator() = 0;
  // The number of records, when known cheaply (for progress); -1 otherwise.
  virtual int64_t recordCountHint() { return -1; }
};

}  // namespace zev::report
