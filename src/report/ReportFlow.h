// The evaluated content of a report before it is laid out on pages: a
// sequence of band instances with their values, group openings and
// closings, and record marks. Exports read the detail values from here.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Decimal.h"
#include "report/BandValues.h"
#include "report/FlowEntry.h"
#include "report/Layout.h"

namespace zev::report {

// Values of the page header and footer bands for one record.
struct PageFrame {
  std::vector<BandValues> bands;  // one per page band, in layout order
  friend bool operator==(const PageFrame&, const PageFrame&) = default;
};

struct ReportFlow {
  const Layout* layout = nullptr;
  std::vector<FlowEntry> entries;
  int64_t records = 0;
  // Page band values: frames are shared by consecutive records with equal
  // values; recordFrame[r] is the frame of record r; emptyFrame is evaluated
  // after the last record (used when there is no record at all).
  std::vector<PageFrame> frames;
  std::vector<int> recordFrame;
  int emptyFrame = -1;
  // Inputs of the sums and counts in page bands, per record, in the order of
  // pageSumItems.
  std::vector<const LayoutItem*> pageSumItems;
  std::vector<std::vector<Decimal>> recordSumInputs;
};

}  // namespace zev::report
