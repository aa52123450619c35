#include "framework/FieldText.h"

#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev::fw {
namespace {

std::string withoutTrailingBlanks(const std::string& s) { return std::string(trimRight(s)); }

// Integer digits a number field of this type can hold, leaving room for the
// point and, for negative values, the sign.
bool fitsNumberField(const Decimal& v, const FieldSpec& spec) {
  if (spec.width <= 0) return true;
  std::string digits = v.rescaled(spec.decimals).toString();  // "-123.45"
  return static_cast<int>(digits.size()) <= spec.width;
}

Status refused(const std::string& fieldName, const std::string& what) {
  return Status::invalid("Feld " + fieldName + ": " + what);
}

}  // namespace

std::string groupedNumber(const Decimal& d) {
  std::string plain = d.toString();  // "-1234.50"
  bool negative = !plain.empty() && plain[0] == '-';
  if (negative) plain.erase(0, 1);
  size_t point = plain.find('.');
  std::string intPart = plain.substr(0, point);
  std::string fracPart = point == std::string::npos ? "" : plain.substr(point + 1);
  std::string grouped;
  for (size_t i = 0; i < intPart.size(); ++i) {
    if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += '.';
    grouped += intPart[i];
  }
  std::string out = negative ? "-" + grouped : grouped;
  if (!fracPart.empty()) out += "," + fracPart;
  return out;
}

std::string displayText(const Value& v) {
  if (v.isText()) return withoutTrailingBlanks(v.text());
  if (v.isNumber()) return groupedNumber(v.number());
  if (v.isDate()) return v.date().isEmpty() ? std::string() : v.date().toGerman();
  if (v.isLogical()) return v.logical() ? "J" : "N";
  return {};
}

Result<Value> toFieldValue(const Value& v, const FieldSpec& spec, int currentYear, const std::string& fieldName) {
  if (v.isNil()) return v;
  switch (spec.type) {
    case 'C':
    case 'M': {
      std::string t = v.isText() ? withoutTrailingBlanks(v.text()) : displayText(v);
      if (spec.type == 'C' && spec.width > 0 && utf8Length(t) > static_cast<size_t>(spec.width))
        return refused(fieldName, "Der Text ist länger als " + std::to_string(spec.width) + " Zeichen.");
      return Value(t);
    }
    case 'N': {
      Decimal n;
      if (v.isNumber()) {
        n = v.number();
      } else if (v.isLogical()) {
        n = Decimal::fromInt(v.logical() ? 1 : 0);
      } else {
        std::string t = v.isText() ? v.text() : displayText(v);
        auto parsed = parseGermanDecimal(t);
        if (!parsed) return refused(fieldName, "\"" + std::string(trim(t)) + "\" ist keine gültige Zahl (Beispiel: 1.234,50).");
        n = *parsed;
      }
      n = n.rescaled(spec.decimals);
      if (!fitsNumberField(n, spec)) return refused(fieldName, kAmountOutOfRange);
      return Value(n);
    }
    case 'D': {
      if (v.isDate()) return v;
      if (!v.isText()) return refused(fieldName, "Kein Datum.");
      auto d = parseGermanDate(v.text(), currentYear);
      if (!d) return refused(fieldName, d.status().message());
      return Value(*d);
    }
    case 'L': {
      if (v.isLogical()) return v;
      if (v.isNumber()) return Value(!v.number().isZero());
      if (v.isText()) {
        std::string u = toUpperAscii(trim(v.text()));
        return Value(u == "T" || u == "J" || u == "Y" || u == "W");
      }
      return Value(false);
    }
    default:
      return Status::unsupported("Feld " + fieldName + ": Feldtyp " + std::string(1, spec.type) +
                                 " kann nicht gespeichert werden.");
  }
}

bool sameFieldValue(const Value& a, const Value& b) {
  if (a.isText() && b.isText()) return trimRight(a.text()) == trimRight(b.text());
  return a == b;
}

}  // namespace zev::fw
