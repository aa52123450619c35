// Walks the records of a table in natural order for an index build (see
// TableScan), independent of any work area's record pointer and buffer.
#pragma once

#include <string>

#include "xbase/Table.h"
#include "xbase/TableScan.h"

namespace zev::xbase {

class TableScanner final : public TableScan {
 public:
  TableScanner(Table& table, std::string alias) : table_(table), alias_(std::move(alias)) {}
  Status scan(const std::function<Status(const RecordSource& rec)>& visit) override;

 private:
  Table& table_;
  std::string alias_;
};

}  // namespace zev::xbase
