// A group level of a layout: records with the same value of the group
// expression form one group.
#pragma once

#include <string>

namespace zev::report {

struct LayoutGroup {
  std::string name;
  std::string expression;
  int line = 0;
  bool newPage = false;    // every group after the first begins a new page
  bool repeat = false;     // the header is printed again at the top of a new page
  bool resetPage = false;  // page numbers and count start again with the group
};

}  // namespace zev::report
