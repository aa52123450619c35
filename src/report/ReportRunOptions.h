// Settings of one report run that do not belong to the layout.
#pragma once

#include <cstdint>
#include <functional>

#include "base/Date.h"

namespace zev::report {

struct ReportRunOptions {
  zev::Date printDate;  // {date} in texts
  int labelSkip = -1;   // label positions left empty on the first sheet; -1: the layout's
  // Called every 100 records with the number read so far; answering false
  // stops the run (Cancelled).
  std::function<bool(int64_t)> progress;
  int maxPages = 20000;  // a run that would make more pages stops with a message
};

}  // namespace zev::report
