// How the output code opens the small tables it reads or makes by itself:
// control tables, answers, batch and member tables (no index files).
#pragma once

#include "xbase/OpenOptions.h"

namespace zev::output {

inline xbase::OpenOptions readOnlyTable(bool withIndex = false) {
  xbase::OpenOptions o;
  o.readOnly = true;
  o.openStructuralIndex = withIndex;
  return o;
}

inline xbase::OpenOptions exclusiveTable() {
  xbase::OpenOptions o;
  o.exclusive = true;
  o.openStructuralIndex = false;
  return o;
}

}  // namespace zev::output
