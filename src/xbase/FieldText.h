// The text of a field without leading and trailing blanks; "" when the field
// cannot be read. For rules that compare or show field values.
#pragma once

#include <string>
#include <string_view>

#include "base/StringUtil.h"
#include "xbase/WorkArea.h"

namespace zev::xbase {

inline std::string fieldText(const WorkArea& a, std::string_view name) {
  return std::string(trim(a.getText(name).valueOr("")));
}

}  // namespace zev::xbase
