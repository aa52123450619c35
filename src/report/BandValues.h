// The values of one band instance.
#pragma once

#include <cstdint>
#include <vector>

#include "report/LayoutBand.h"
#include "report/ReportValue.h"

namespace zev::report {

// One band's values on one occasion: one value and one visibility flag per
// item of the band (literal items keep a Nil value).
struct BandValues {
  const LayoutBand* band = nullptr;
  bool shown = true;
  std::vector<ReportValue> values;
  std::vector<uint8_t> visible;

  friend bool operator==(const BandValues&, const BandValues&) = default;
};

}  // namespace zev::report
