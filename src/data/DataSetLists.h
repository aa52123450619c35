// The three fixed lists of table names: every table of a data set, the
// tables whose empty copies serve the report runtime in server mode, and the
// report tables whose contents are cleared.
#pragma once

#include <string>
#include <vector>

namespace zev::data {

class DataSetLists {
 public:
  // Every table of a data set.
  static const std::vector<std::string>& dataSetTables();
  // Tables copied empty for the report runtime in server mode.
  static const std::vector<std::string>& reportTables();
  // Report tables whose contents are cleared.
  static const std::vector<std::string>& emptiedReportTables();
};

}  // namespace zev::data
