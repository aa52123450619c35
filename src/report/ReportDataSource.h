// What the report engine needs from the data: a cursor over the records of
// the master table and an evaluator for the layout's expressions.
//
// The engine compiles every expression of a layout once before the first
// record and evaluates the compiled form on each record. The table-backed
// source joins a work area (master table with its related alias and the
// control parameters) to the dBASE expression language; tests use
// MemoryDataSource.
#pragma once

#include <cstdint>

#include "base/Status.h"
#include "report/ValueEvaluator.h"

namespace zev::report {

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
