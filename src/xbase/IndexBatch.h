// Bulk runs that append or change thousands of records of one table:
// between begin and end the key changes of the area's index files are
// written together, under one hold of each file's index lock, instead of
// once per record. Other workstations wait for that lock meanwhile, so a
// batch should cover a few hundred records. end(area, false) drops the
// batch's key changes (the records written meanwhile then lack their keys
// until the indexes are rebuilt); end(area) keeps them, also after an
// error of the run, as the records written so far stay in the table.
// Temporary index files are maintained record by record as before.
#pragma once

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::xbase {

class IndexBatch {
 public:
  static Status begin(WorkArea& area);
  static Status end(WorkArea& area, bool keep = true);
};

}  // namespace zev::xbase
