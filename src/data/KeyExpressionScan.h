// A light look at a dBASE key expression: the names it refers to as fields.
// Function names (a name followed by "("), texts in quotes or brackets and
// the dotted words .T., .F., .AND., .OR., .NOT. are left out. Numbers are
// not names. Enough to check catalogue keys against their table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::data {

class KeyExpressionScan {
 public:
  // Field names in order of appearance, upper case, each once.
  static std::vector<std::string> fieldNames(std::string_view expression);
  // The field names that begin the key: the leading run of names joined by
  // "+", looking through one function call (DTOS(BUDAT) counts as BUDAT).
  static std::vector<std::string> leadingFields(std::string_view expression);
};

}  // namespace zev::data
