// The search file handed to the document archive: a copy of the
// installation's template in which the value after "ZusWert1=" is the
// current member number. The value is replaced up to the end of its line,
// so a shorter or longer value never eats the line break or leaves a rest
// of the old value behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zev::app {

class ArchiveSearchFile {
 public:
  static constexpr std::string_view kKey = "ZusWert1=";
  // The template with the member number put in; nullopt when the template
  // has no "ZusWert1=" (it is then passed on unchanged).
  static std::optional<std::string> withMemberNumber(std::string_view templ, std::string_view memberNumber);
  // The name of the search file written beside the template: clerk code + "ARCHIV.FND".
  static std::string fileName(std::string_view clerkCode) { return std::string(clerkCode) + "ARCHIV.FND"; }
};

}  // namespace zev::app
