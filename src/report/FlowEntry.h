// One step of a collected report: a band instance, a group opening or
// closing, or the beginning of a record.
#pragma once

#include <cstdint>

#include "report/BandValues.h"

namespace zev::report {

struct FlowEntry {
  enum class Type {
    Band,        // a band instance to print
    OpenGroup,   // a group begins (level)
    CloseGroup,  // a group ends (level)
    Record,      // the next record begins (record)
  };
  Type type = Type::Band;
  BandValues band;
  int level = 0;
  int64_t record = -1;     // Record; Band: the record a detail belongs to
  bool newPage = false;    // Band, OpenGroup: begin on a new page
  bool newSection = false; // OpenGroup: page numbers start again
};

}  // namespace zev::report
