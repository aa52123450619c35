// Line handling shared by the parsers of the data-set template: numbered
// lines without comments, quoted texts, and error messages that name the
// file and the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace zev::data {

struct TemplateLine {
  int number = 0;     // 1-based line number in the file
  std::string text;   // without line end and surrounding blanks; never empty
};

class TemplateText {
 public:
  // The meaningful lines of a template file: blank lines and lines whose
  // first non-blank character is "#" are left out.
  static std::vector<TemplateLine> lines(std::string_view fileText);

  // "tables.schema, Zeile 12: <message>" as an InvalidArgument status.
  static Status lineError(const std::string& fileName, int line, const std::string& message);

  // Reads a text in double quotes at the start of `rest` ("" stands for one
  // quote) and removes it with the blanks after it. InvalidArgument (without
  // file and line) when the text does not start with a quote or is not closed.
  static Result<std::string> takeQuoted(std::string_view& rest);

  // The next blank-separated word of `rest`, removed from it; empty at the end.
  static std::string takeWord(std::string_view& rest);

  // Upper-case letters, digits and "_", starting with a letter, 1..maxLength long.
  static bool isName(std::string_view s, size_t maxLength);
};

}  // namespace zev::data
