// How a work area gets its index files without the table engine knowing the
// index formats: the Environment holds an IndexOpener (installed by the
// program at start, or by tests) and calls it for the structural CDX of a
// table (table base name + ".CDX", found case-insensitively) and for every
// index file named when the table is opened. Without an opener, a table
// whose structural CDX exists opens for reading only; writing to it is
// refused, because its tags would fall behind.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/IndexBag.h"
#include "xbase/RecordSource.h"
#include "xbase/TableScan.h"

namespace zev::xbase {

struct IndexOpenRequest {
  std::filesystem::path file;   // the index file, exact name on disk
  RecordSource* area = nullptr;  // the work area the bag will serve
  AreaResolver* resolver = nullptr;  // for ALIAS->FIELD in key expressions
  Platform* platform = nullptr;  // all file access goes through it
  bool shared = true;            // open mode of the table
  bool readOnly = false;
  bool structural = false;       // the CDX with the table's base name
  // Every record of the table, apart from the area's record pointer: a
  // unique order looks here for the next record with a key value whose
  // holder changed. May be nullptr (the value then leaves the order).
  TableScan* records = nullptr;
};

using IndexOpener = std::function<Result<std::unique_ptr<IndexBag>>(const IndexOpenRequest& request)>;

}  // namespace zev::xbase
