#include "lists/DataExportXml.h"

#include <algorithm>

namespace zev::lists {
namespace {

// The length of the UTF-8 sequence starting with `lead` (0: not a lead byte).
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::string xmlEscaped(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = sequenceLength(c);
    if (n == 0 || i + n > s.size()) {
      ++i;  // broken UTF-8 is left out
      continue;
    }
    if (n > 1) {
      bool whole = true;
      for (size_t k = 1; k < n; ++k) whole = whole && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      if (whole) out.append(s, i, n);
      i += whole ? n : 1;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
        break;
    }
    ++i;
  }
  return out;
}

std::string dataExportXml(const std::vector<std::string>& lines, const std::string& tableName) {
  size_t width = 1;
  for (const auto& l : lines) width = std::max(width, l.size());
  std::string x;
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  x += "<document>\r\n";
  x += "  <database name=\"" + xmlEscaped(tableName) + "\">\r\n";
  x += "    <structure>\r\n";
  x += "      <field name=\"expodaten\" type=\"C\" len=\"" + std::to_string(width) + "\" dec=\"0\"/>\r\n";
  x += "    </structure>\r\n";
  x += "    <records>\r\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    x += "      <record id=\"" + std::to_string(i + 1) + "\">\r\n";
    const std::string_view line = lines[i];
    const size_t end = line.find_last_not_of(' ');
    x += "        <expodaten>" + xmlEscaped(std::string(end == std::string_view::npos ? "" : line.substr(0, end + 1))) +
         "</expodaten>\r\n";
    x += "      </record>\r\n";
  }
  x += "    </records>\r\n";
  x += "  </database>\r\n";
  x += "</document>\r\n";
  return x;
}

}  // namespace zev::lists
