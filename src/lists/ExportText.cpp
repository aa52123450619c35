#include "lists/ExportText.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::lists {

std::string toAnsi(std::string_view utf8) { return utf8ToCodePage(utf8, CodePage::Cp1252); }

std::string fixedField(std::string_view utf8, size_t width) {
  std::string a = toAnsi(trimRight(utf8));
  if (a.size() > width) a.resize(width);
  return padRight(a, width);
}

std::string ddmmyyyy(Date d) {
  if (d.isEmpty()) return std::string(8, ' ');
  std::string s = d.toDtos();
  return s.substr(6, 2) + s.substr(4, 2) + s.substr(0, 4);
}

std::string dottedDate(Date d) { return d.isEmpty() ? std::string() : d.toGerman(); }

}  // namespace zev::lists
