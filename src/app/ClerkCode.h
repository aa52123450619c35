// The network user name as the program uses it, and the clerk code derived
// from it: two characters (three for associations "48" and "12") taken from
// the start of the name. A dot is skipped once, an underscore is repeated in
// the next position, letters and digits are taken as they are; any other
// character, or a name too short for the code, gives the code "99".
#pragma once

#include <string>
#include <string_view>

namespace zev::app {

class ClerkCode {
 public:
  static constexpr const char* kUnknown = "99";

  // The user name cut at the first control character, at most 32 bytes.
  static std::string userName(std::string_view raw);
  // Code positions read for the association: 3 for "48" and "12", else 2.
  static int positions(std::string_view cVnr);
  // The clerk code cSb: the first two characters read, plus the third for
  // association "48"; "99" for an empty name or one that does not give a code.
  static std::string fromUserName(std::string_view userName, std::string_view cVnr);
};

}  // namespace zev::app
