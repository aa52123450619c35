// One index tag of a table in the data-set template.
#pragma once

#include <string>

namespace zev::data {

struct TagSpec {
  std::string name;        // at most 10 characters
  std::string expression;  // dBASE key expression over the table's fields
  bool unique = false;
  bool descending = false;
  std::string rdd;         // table driver, empty for the compound-index default
  int line = 0;
};

}  // namespace zev::data
