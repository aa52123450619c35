#include "members/MapSearchLink.h"

#include "base/StringUtil.h"

namespace zev::members {

std::string percentEncoded(std::string_view utf8) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : utf8) {
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<SafeLink> mapSearchLink(std::string_view street, std::string_view postcode, std::string_view town) {
  std::string place = std::string(trim(postcode));
  if (!trim(town).empty()) place += (place.empty() ? "" : " ") + std::string(trim(town));
  std::string query = std::string(trim(street));
  if (!place.empty()) query += (query.empty() ? "" : ", ") + place;
  if (query.empty()) return std::nullopt;
  return SafeLink::fromWord("https://www.openstreetmap.org/search?query=" + percentEncoded(query));
}

}  // namespace zev::members
