// A data source over rows held in memory: sample data for a layout's test
// print, and the stand-in for tables in tests and benchmarks. Expressions are
// column names, literals ("text", 'text', numbers, .T., .F.) or expression
// texts given a function with define().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "report/ReportDataSource.h"

namespace zev::report {

class MemoryDataSource : public ReportDataSource, private ValueEvaluator {
 public:
  explicit MemoryDataSource(std::vector<std::string> columns);

  // Appends a row; values in column order (missing ones are blank).
  void addRow(std::vector<ReportValue> row);
  size_t rowCount() const { return rows_.size(); }
  // Computes the expression text with a function of the current record.
  using Function = std::function<ReportValue(const MemoryDataSource&)>;
  void define(const std::string& expression, Function f);
  // The field of the current record; a blank value before the first and
  // after the last record or for an unknown name.
  const ReportValue& field(std::string_view name) const;
  // Starts again before the first record.
  void rewind() { pos_ = -1; }

  Result<bool> next() override;
  ValueEvaluator& evaluator() override { return *this; }
  int64_t recordCountHint() override { return static_cast<int64_t>(rows_.size()); }

 private:
  Result<std::unique_ptr<CompiledValue>> compile(std::string_view expression) override;
  Result<ReportValue> evaluate(const CompiledValue& compiled) override;

  std::vector<std::string> columns_;
  std::vector<std::vector<ReportValue>> rows_;
  std::map<std::string, Function> functions_;
  int64_t pos_ = -1;
};

}  // namespace zev::report
