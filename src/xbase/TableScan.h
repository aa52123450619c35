// Walks every record of a table in natural order, deleted ones included. An
// index uses it to build its tags (INDEX ON, reindex, after a pack) without
// knowing the work area behind it.
#pragma once

#include <functional>

#include "base/Status.h"
#include "xbase/RecordSource.h"

namespace zev::xbase {

class TableScan {
 public:
  virtual ~TableScan() = default;
  // Calls visit once per record 1..record count; `rec` stands on that record
  // (recNo(), recordBytes(), memoBytes() are valid during the call). A
  // failing visit stops the walk and its Status is returned.
  virtual Status scan(const std::function<Status(const RecordSource& rec)>& visit) = 0;
};

}  // namespace zev::xbase
