// A text without leading and trailing blanks, as its own string.
#pragma once

#include <string>
#include <string_view>

#include "base/StringUtil.h"

namespace zev {

inline std::string trimmed(std::string_view s) { return std::string(trim(s)); }

}  // namespace zev
