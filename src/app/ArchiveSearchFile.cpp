#include "app/ArchiveSearchFile.h"

#include "base/StringUtil.h"

namespace zev::app {

std::optional<std::string> ArchiveSearchFile::withMemberNumber(std::string_view templ, std::string_view memberNumber) {
  size_t at = templ.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  size_t start = at + kKey.size();
  size_t end = templ.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = templ.size();
  std::string out;
  out.reserve(templ.size() + memberNumber.size());
  out.append(templ.substr(0, start));
  out.append(trim(memberNumber));
  out.append(templ.substr(end));
  return out;
}

}  // namespace zev::app
