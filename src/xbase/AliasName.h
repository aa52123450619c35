// Work-area aliases derived from table file names: the part after the last
// path separator, blanks turned into "_", the part after a drive colon and
// before the first ".", "~" turned into "1", upper case; a leading digit 1-9
// becomes a letter (1 -> B, 2 -> C, ...). When an alias is taken, the next
// candidate raises its last character by one (MITGLIED -> MITGLIEE).
#pragma once

#include <string>
#include <string_view>

namespace zev::xbase {

class AliasName {
 public:
  static std::string fromFileName(std::string_view fileName);
  static std::string next(std::string_view alias);
};

}  // namespace zev::xbase
