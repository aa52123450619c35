// Breaks text into lines that fit a width, and cuts single lines to a width.
#pragma once

#include <string>
#include <vector>

#include "report/TextMeasurer.h"

namespace zev::report {

class TextFitter {
 public:
  explicit TextFitter(TextMeasurer& m) : m_(m) {}
  // Lines of at most `width` mm. Line feeds begin new lines (an empty line
  // stays); lines break between words, a word longer than the width between
  // characters. Leading blanks of a paragraph are kept (letters indent with
  // them), blanks at a break are dropped.
  std::vector<std::string> wrap(const std::string& text, const FontSpec& font, double width);
  // The longest beginning of a single line that fits the width.
  std::string fit(const std::string& text, const FontSpec& font, double width);

 private:
  void wrapParagraph(std::string_view para, const FontSpec& font, double width, std::vector<std::string>& out);
  // Number of bytes of the longest prefix (whole characters, at least one)
  // that fits.
  size_t fittingPrefix(std::string_view s, const FontSpec& font, double width);

  TextMeasurer& m_;
};

}  // namespace zev::report
