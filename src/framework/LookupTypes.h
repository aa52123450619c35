// The types of the general lookup table TABELLE (the TYP codes) and their
// window titles, and the codes whose maintenance needs password 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::fw {

class LookupTypes {
 public:
  struct Type {
    std::string code;
    std::string title;
  };
  static const std::vector<Type>& all();
  static bool isLookupCode(std::string_view code);
  // The window title of a code ("" for an unknown code).
  static std::string title(std::string_view code);
  // The window title of the password prompt for a protected code, or "".
  static std::string passwordTitle(std::string_view code);
};

}  // namespace zev::fw
