// Pack and zap: the table (and its memo file) is written anew under
// temporary names and swapped in with FileSwap, so that a crash leaves either
// the old or the new table, complete. Pack drops deleted records and copies
// the memos of the kept ones into a fresh, compact memo file; zap keeps only
// the header. Exclusive use only; the Table adopts the new files.
#pragma once

#include "base/Status.h"
#include "xbase/Table.h"

namespace zev::xbase {

class TableRewriter {
 public:
  static Status pack(Table& table);
  static Status zap(Table& table);

 private:
  static Status rewrite(Table& table, bool keepRecords);
};

}  // namespace zev::xbase
