// The network user name as the program uses it, and the clerk code derived
// from it: the characters the association variant reads (two or three)
// taken from the start of the name. A dot is skipped once, an underscore is repeated in
// the next position, letters and digits are taken as they are; any other
// character, or a name too short for the code, gives the code "99".
#pragma once

#include <string>
#include <string_view>

namespace zev::common {

class ClerkCode {
 public:
  static constexpr const char* kUnknown = "99";

  // The user name cut at the first control character, at most 32 bytes.
  static std::string userName(std::string_view raw);
  // Code positions read for the association (AssociationVariant).
  static int positions(std::string_view cVnr);
  // The clerk code cSb: as many of the characters read as the association
  // keeps; "99" for an empty name or one that does not give a code.
  static std::string fromUserName(std::string_view userName, std::string_view cVnr);
};

}  // namespace zev::common
