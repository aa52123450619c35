// Shared amount routines.
#pragma once

#include <string>

#include "base/Money.h"

namespace zev::common {

// The amount with the picture "@E 99999.99", left-trimmed: 12.5 gives "12,50",
// -0.05 gives "-0,05". An amount too wide for the picture is written in full
// ("123456,78") instead of the picture's asterisks.
// Routine BETRAGSFORMAT.
std::string formatAmount(Money nAmount);

}  // namespace zev::common
