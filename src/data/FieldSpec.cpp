#include "data/FieldSpec.h"

#include <cctype>

#include <fmt/format.h>

namespace zev::data {
namespace {

// Characters of a UTF-8 text (continuation bytes do not count).
size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool isIsoDate(std::string_view v) {
  if (v.size() != 10 || v[4] != '-' || v[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  int month = (v[5] - '0') * 10 + (v[6] - '0');
  int day = (v[8] - '0') * 10 + (v[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::string FieldSpec::shapeText() const {
  switch (type) {
    case 'C': return fmt::format("C {}", width);
    case 'N': return decimals ? fmt::format("N {} {}", width, decimals) : fmt::format("N {}", width);
    default: return std::string(1, type);
  }
}

Status FieldSpec::checkValue(std::string_view value) const {
  if (value.empty()) return Status::ok();
  switch (type) {
    case 'C':
      if (utf8Length(value) > width)
        return Status::invalid(fmt::format("Wert \"{}\" ist länger als das Feld {} ({} Zeichen)", value, name, width));
      return Status::ok();
    case 'M':
      return Status::ok();
    case 'L':
      if (value == "T" || value == "F") return Status::ok();
      return Status::invalid(fmt::format("Wert \"{}\" für das logische Feld {}: erlaubt sind T und F", value, name));
    case 'D':
      if (isIsoDate(value)) return Status::ok();
      return Status::invalid(fmt::format("Wert \"{}\" für das Datumsfeld {}: erwartet JJJJ-MM-TT", value, name));
    case 'N': {
      size_t i = 0;
      if (value[0] == '-') i = 1;
      size_t intDigits = 0, decDigits = 0;
      bool point = false;
      for (; i < value.size(); ++i) {
        char c = value[i];
        if (c == '.' && !point) {
          point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
          (point ? decDigits : intDigits)++;
        } else {
          return Status::invalid(fmt::format("Wert \"{}\" für das Zahlenfeld {} ist keine Zahl", value, name));
        }
      }
      if (intDigits + decDigits == 0)
        return Status::invalid(fmt::format("Wert \"{}\" für das Zahlenfeld {} ist keine Zahl", value, name));
      if (decDigits > decimals)
        return Status::invalid(fmt::format("Wert \"{}\" hat mehr Nachkommastellen als das Feld {} ({})", value, name, decimals));
      size_t needed = (value[0] == '-' ? 1 : 0) + intDigits + (decimals ? decimals + 1 : 0);
      if (needed > width)
        return Status::invalid(fmt::format("Wert \"{}\" passt nicht in das Feld {} ({})", value, name, shapeText()));
      return Status::ok();
    }
    default:
      return Status::invalid(fmt::format("Feld {} hat den unbekannten Typ {}", name, type));
  }
}

}  // namespace zev::data
