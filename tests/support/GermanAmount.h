// An amount as the printed lists show it: "12.345,67", "-0,05".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Money.h"

namespace zev::test {

// The amount in full with thousands points and a decimal comma, the sign
// right before the digits; worked out here, apart from the program's own
// picture formatting, so that the tests check that formatting too.
inline std::string germanAmount(Money m) {
  int64_t c = m.cents() < 0 ? -m.cents() : m.cents();
  std::string euros = std::to_string(c / 100);
  for (int i = static_cast<int>(euros.size()) - 3; i > 0; i -= 3) euros.insert(static_cast<size_t>(i), ".");
  char cents[4];
  std::snprintf(cents, sizeof cents, "%02d", static_cast<int>(c % 100));
  return (m.cents() < 0 ? "-" : "") + euros + "," + cents;
}

}  // namespace zev::test
