#include "xbase/AliasName.h"

#include "base/StringUtil.h"

namespace zev::xbase {

std::string AliasName::fromFileName(std::string_view fileName) {
  std::string s(fileName);
  size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  for (char& c : s)
    if (c == ' ') c = '_';
  size_t colon = s.find(':');
  if (colon != std::string::npos) s = s.substr(colon + 1);
  size_t dot = s.find('.');
  if (dot != std::string::npos) s = s.substr(0, dot);
  for (char& c : s)
    if (c == '~') c = '1';
  s = toUpperAscii(s);
  if (!s.empty() && s[0] >= '1' && s[0] <= '9') s[0] = static_cast<char>(s[0] + 17);
  if (s.empty()) s = "A";
  return s;
}

std::string AliasName::next(std::string_view alias) {
  std::string s(alias);
  if (s.empty()) return "A";
  s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
  return s;
}

}  // namespace zev::xbase
