#include "base/Cp850Collation.h"

namespace zev {

int Cp850Collation::compare(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t ra = kRank[static_cast<uint8_t>(a[i])], rb = kRank[static_cast<uint8_t>(b[i])];
    if (ra != rb) return ra < rb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string Cp850Collation::toUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(kUpper[static_cast<uint8_t>(c)]);
  return r;
}

std::string Cp850Collation::toLower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(kLower[static_cast<uint8_t>(c)]);
  return r;
}

}  // namespace zev
