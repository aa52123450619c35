#include "xbase/FieldListParser.h"

#include <charconv>

#include "base/StringUtil.h"
#include "xbase/DbfHeader.h"

namespace zev::xbase {
namespace {

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

bool number(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0 && out <= 65535;
}

}  // namespace

Result<std::vector<FieldDef>> FieldListParser::parse(std::string_view text) {
  std::vector<FieldDef> fields;
  for (const auto& part : split(text, ',')) {
    auto w = words(part);
    if (w.empty()) {
      if (trim(part).empty() && fields.empty() && trim(text).empty()) break;
      return Status::invalid("Leere Feldangabe in \"" + std::string(text) + "\".");
    }
    std::string item = std::string(trim(part));
    FieldDef f;
    f.name = toUpperAscii(w[0]);
    if (w.size() < 2 || w[1].size() != 1) {
      return Status::invalid("Feldangabe \"" + item + "\": erwartet NAME TYP [LÄNGE [NACHKOMMA]].");
    }
    f.type = toUpperAscii(w[1])[0];
    int len = 0, dec = 0;
    switch (f.type) {
      case 'D': len = 8; break;
      case 'L': len = 1; break;
      case 'M': len = 10; break;
      case 'C':
      case 'N':
        if (w.size() < 3 || !number(w[2], len)) {
          return Status::invalid("Feldangabe \"" + item + "\": die Länge fehlt oder ist keine Zahl.");
        }
        if (w.size() >= 4 && (f.type != 'N' || !number(w[3], dec))) {
          return Status::invalid("Feldangabe \"" + item + "\": ungültige Nachkommastellen.");
        }
        break;
      default:
        return Status::invalid("Feldangabe \"" + item + "\": unbekannter Feldtyp " + w[1] + " (erlaubt: C N D L M).");
    }
    size_t maxWords = f.type == 'N' ? 4 : f.type == 'C' ? 3 : 2;
    if (w.size() > maxWords) return Status::invalid("Feldangabe \"" + item + "\": zu viele Angaben.");
    if (dec > 255) return Status::invalid("Feldangabe \"" + item + "\": ungültige Nachkommastellen.");
    f.len = static_cast<uint16_t>(len);
    f.dec = static_cast<uint8_t>(dec);
    fields.push_back(std::move(f));
  }
  ZEV_RETURN_IF_ERROR(DbfHeader::validateFields(fields));
  return fields;
}

}  // namespace zev::xbase
