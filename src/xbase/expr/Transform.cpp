#include "xbase/expr/Transform.h"

#include <cmath>

#include "base/Cp850Collation.h"
#include "base/StringUtil.h"
#include "xbase/expr/Limits.h"
#include "xbase/expr/NumberFormat.h"

namespace zev::xbase::expr {
namespace {

struct Flags {
  bool upper = false, euro = false, zeroBlank = false, left = false, leadZero = false;
  bool insert = false, parens = false, db = false, cr = false;
};

Flags parseFlags(std::string_view f) {
  Flags r;
  for (char c : f) {
    switch (c) {
      case '!': r.upper = true; break;
      case 'E': case 'e': r.euro = true; break;
      case 'Z': case 'z': r.zeroBlank = true; break;
      case 'B': case 'b': r.left = true; break;
      case 'L': case 'l': case '0': r.leadZero = true; break;
      case 'R': case 'r': r.insert = true; break;
      case '(': r.parens = true; break;
      case 'X': case 'x': r.db = true; break;
      case 'C': case 'c': r.cr = true; break;
      default: break;
    }
  }
  return r;
}

bool isDigitSlot(char c) { return c == '9' || c == '#' || c == '*' || c == '$'; }

void leftAlign(std::string& s) {
  size_t lead = s.find_first_not_of(' ');
  if (lead == std::string::npos || lead == 0) return;
  s = s.substr(lead) + std::string(lead, ' ');
}

void numberWithoutTemplate(const Value& v, const Flags& f, std::string& out) {
  formatStr(v.number, defaultStrWidth(v), v.dec, out);
  if (f.euro)
    for (char& c : out)
      if (c == '.') c = ',';
  if (f.leadZero) {
    std::string z;
    formatStrZero(v.number, static_cast<int>(out.size()), v.dec, z);
    if (f.euro)
      for (char& c : z)
        if (c == '.') c = ',';
    out = z;
  }
}

void numberWithTemplate(double value, std::string_view tmpl, const Flags& f, std::string& out) {
  int intSlots = 0, decSlots = 0;
  size_t point = std::string_view::npos;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    if (c == '.' && point == std::string_view::npos) point = i;
    else if (isDigitSlot(c)) (point == std::string_view::npos ? intSlots : decSlots)++;
  }
  size_t intEnd = point == std::string_view::npos ? tmpl.size() : point;
  bool neg = roundHalfAway(value, decSlots) < 0;
  std::string digits;
  formatStr(std::fabs(value), 40, decSlots, digits);
  std::string_view d = trimLeft(digits);
  size_t dot = d.find('.');
  std::string_view intDigits = d.substr(0, dot);
  std::string_view fracDigits = dot == std::string_view::npos ? std::string_view() : d.substr(dot + 1);
  bool signInSlot = neg && !f.parens && !f.db;
  out.assign(tmpl);
  if (d.find('*') != std::string_view::npos ||
      static_cast<int>(intDigits.size() + (signInSlot ? 1 : 0)) > intSlots) {
    for (char& c : out)
      if (isDigitSlot(c)) c = '*';
    return;
  }
  // Integer part, from the point leftwards.
  size_t next = intDigits.size();  // digits still to place
  bool signPlaced = !signInSlot;
  for (size_t i = intEnd; i-- > 0;) {
    char c = tmpl[i];
    char fill = c == '*' ? '*' : c == '$' ? '$' : f.leadZero ? '0' : ' ';
    if (isDigitSlot(c)) {
      if (next > 0) out[i] = intDigits[--next];
      else if (!signPlaced && !f.leadZero) { out[i] = '-'; signPlaced = true; }
      else out[i] = fill;
    } else if (c == ',') {
      out[i] = next > 0 ? (f.euro ? '.' : ',') : (f.leadZero ? '0' : ' ');
    }
  }
  if (!signPlaced) {
    // Leading zeros fill the slots; the sign takes the first one.
    for (size_t i = 0; i < intEnd; ++i)
      if (isDigitSlot(tmpl[i])) { out[i] = '-'; break; }
  }
  // Decimal part.
  if (point != std::string_view::npos) {
    out[point] = f.euro ? ',' : '.';
    size_t k = 0;
    for (size_t i = point + 1; i < tmpl.size(); ++i) {
      char c = tmpl[i];
      if (isDigitSlot(c)) out[i] = k < fracDigits.size() ? fracDigits[k++] : '0';
      else if (c == ',') out[i] = f.euro ? '.' : ',';
    }
  }
  if (neg && f.parens) out = "(" + std::string(trimLeft(out)) + ")";
}

void textWithTemplate(std::string_view text, std::string_view tmpl, const Flags& f, std::string& out) {
  out.clear();
  size_t i = 0;
  for (char c : tmpl) {
    switch (c) {
      case '9': case '#': case 'A': case 'N': case 'X': case 'L': case 'Y': case '!':
      case 'a': case 'n': case 'x': case 'l': case 'y': {
        char ch = i < text.size() ? text[i++] : ' ';
        if (c == '!' || f.upper) ch = static_cast<char>(Cp850Collation::upper(static_cast<uint8_t>(ch)));
        out += ch;
        break;
      }
      default:
        out += c;
        if (!f.insert) ++i;
        break;
    }
  }
}

}  // namespace

bool transformValue(const Value& v, std::string_view picture, std::string& out, std::string* error) {
  std::string_view funcs, tmpl = picture;
  if (!picture.empty() && picture[0] == '@') {
    size_t blank = picture.find(' ');
    funcs = picture.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
    tmpl = blank == std::string_view::npos ? std::string_view() : picture.substr(blank + 1);
  }
  if (tmpl.size() > kMaxTextLength) {
    *error = "Zeichenkette zu lang bei TRANSFORM";
    return false;
  }
  Flags f = parseFlags(funcs);
  switch (v.type) {
    case ValueType::Number: {
      if (tmpl.empty()) numberWithoutTemplate(v, f, out);
      else numberWithTemplate(v.number, tmpl, f, out);
      double rounded = roundHalfAway(v.number, v.dec);
      if (f.db && rounded < 0) out += " DB";
      if (f.cr && rounded > 0) out += " CR";
      if (f.zeroBlank && rounded == 0) out.assign(out.size(), ' ');
      if (f.left) leftAlign(out);
      return true;
    }
    case ValueType::Text:
    case ValueType::Memo:
      if (tmpl.empty()) {
        out.assign(v.text);
        if (f.upper) out = Cp850Collation::toUpper(out);
      } else {
        textWithTemplate(v.text, tmpl, f, out);
      }
      return true;
    case ValueType::Date:
      out = v.date.toGerman();
      if (f.zeroBlank && v.date.isEmpty()) out.assign(out.size(), ' ');
      return true;
    case ValueType::Logical: {
      bool yesNo = tmpl.find_first_of("Yy") != std::string_view::npos;
      out = yesNo ? (v.logical ? "Y" : "N") : (v.logical ? "T" : "F");
      return true;
    }
    case ValueType::Nil: break;
  }
  out = "NIL";
  return true;
}

}  // namespace zev::xbase::expr
