#include "common/ClerkCode.h"

#include "data/AssociationVariant.h"

namespace zev::common {
namespace {

bool letterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string ClerkCode::userName(std::string_view raw) {
  std::string name;
  for (char c : raw) {
    if (static_cast<unsigned char>(c) < 32) break;
    if (name.size() == 32) break;
    name += c;
  }
  return name;
}

int ClerkCode::positions(std::string_view cVnr) { return data::AssociationVariant(cVnr).clerkCodePositions(); }

std::string ClerkCode::fromUserName(std::string_view userName, std::string_view cVnr) {
  if (userName.empty()) return kUnknown;
  const int n = positions(cVnr);
  std::string code;
  size_t p = 0;
  for (int i = 0; i < n; ++i) {
    if (p < userName.size() && userName[p] == '.') ++p;  // a dot is skipped once
    if (p >= userName.size()) return kUnknown;
    char c = userName[p];
    if (c == '_') {
      code += c;  // kept: stored again at the next position
    } else if (letterOrDigit(c)) {
      code += c;
      ++p;
    } else {
      return kUnknown;
    }
  }
  return code.substr(0, static_cast<size_t>(data::AssociationVariant(cVnr).clerkCodeLength()));
}

}  // namespace zev::common
