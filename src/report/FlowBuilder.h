// Reads the records of a data source once and evaluates a layout on them:
// group changes, band conditions, field values, sums and counts. The result
// (ReportFlow) is then laid out on pages or exported.
#pragma once

#include <memory>
#include <vector>

#include "report/DecimalSum.h"
#include "report/Layout.h"
#include "report/ReportDataSource.h"
#include "report/ReportFlow.h"
#include "report/ReportRunOptions.h"

namespace zev::report {

class FlowBuilder {
 public:
  explicit FlowBuilder(const Layout& layout) : layout_(layout) {}
  Result<ReportFlow> build(ReportDataSource& source, const ReportRunOptions& options);

 private:
  struct ItemProgram {
    std::unique_ptr<CompiledValue> expression;
    std::unique_ptr<CompiledValue> condition;
    int accumulator = -1;  // sums and counts outside page bands
    int pageSum = -1;      // sums and counts in page bands: index in pageSumItems
  };
  struct BandProgram {
    std::unique_ptr<CompiledValue> condition;
    std::vector<ItemProgram> items;
  };
  struct Accumulator {
    const LayoutItem* item = nullptr;
    const ItemProgram* program = nullptr;
    DecimalSum sum;
  };

  Status compile(ValueEvaluator& ev);
  Status compileOne(ValueEvaluator& ev, const std::string& text, int line, std::unique_ptr<CompiledValue>& out);
  Result<ReportValue> eval(ValueEvaluator& ev, const CompiledValue& c, int line);
  // The amount a sum or count adds for the current record.
  Result<Decimal> sumInput(ValueEvaluator& ev, const LayoutItem& item, const ItemProgram& p);
  // Evaluates a band on the current record; sums and counts show their
  // accumulators' values.
  Status evalBand(ValueEvaluator& ev, size_t bandIndex, BandValues& out, bool withSums);
  void fillSums(size_t bandIndex, BandValues& out, int onlyLevel);
  Status emitBands(ValueEvaluator& ev, BandKind kind, int level, ReportFlow& flow, int64_t record);
  Status closeGroups(int fromLevel, ReportFlow& flow);
  Status cacheClosingBands(ValueEvaluator& ev);
  Status addPageFrame(ValueEvaluator& ev, ReportFlow& flow, bool forRecord);
  size_t indexOf(const LayoutBand* b) const { return static_cast<size_t>(b - layout_.bands.data()); }

  const Layout& layout_;
  std::vector<BandProgram> bands_;
  std::vector<std::unique_ptr<CompiledValue>> groupKeys_;
  std::vector<Accumulator> accumulators_;
  // Group header entries of the open groups (per level), patched with the
  // group totals when the group closes; the title's entries likewise.
  std::vector<std::vector<size_t>> openHeaders_;
  std::vector<size_t> titleEntries_;
  // Footer and summary values of the previous record, used when a group or
  // the report closes after it.
  std::vector<BandValues> closingCache_;
};

}  // namespace zev::report
