// Puts the detail bands of a label layout on sheets of n-up labels: one
// detail band per label, in rows (across) or columns (down), beginning after
// the positions already used on the first sheet.
#pragma once

#include "report/BandLayouter.h"
#include "report/ReportDocument.h"
#include "report/ReportFlow.h"

namespace zev::report {

class LabelPaginator {
 public:
  LabelPaginator(const ReportFlow& flow, BandLayouter& layouter, const ReportRunOptions& options)
      : flow_(flow), layouter_(layouter), options_(options) {}
  Result<ReportDocument> run();

 private:
  const ReportFlow& flow_;
  BandLayouter& layouter_;
  const ReportRunOptions& options_;
};

}  // namespace zev::report
