// JSON text pieces as the tool prints them: compact, UTF-8 kept as it is,
// control characters escaped.
#pragma once

#include <string>
#include <string_view>

namespace zev::tool {

class JsonText {
 public:
  static void appendString(std::string& out, std::string_view utf8);
  static std::string string(std::string_view utf8) {
    std::string s;
    appendString(s, utf8);
    return s;
  }
};

}  // namespace zev::tool
