#include "report/ValueFormatter.h"

#include <algorithm>
#include <cctype>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev::report {
namespace {

bool isDigitPlace(char c) { return c == '0' || c == '#'; }

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

}  // namespace

std::string ValueFormatter::cleanText(std::string_view text) {
  std::string s(trimRight(text));
  if (s.find('\\') != std::string::npos) {
    replaceAll(s, "\\E_RR\\", "€");
    replaceAll(s, "\\E\\", "€");
  }
  // The letters' marker for paper with a printed head is read by conditions
  // of the layout, never printed.
  for (size_t p = s.find("!noheader!"); p != std::string::npos; p = s.find("!noheader!", p)) s.erase(p, 10);
  // Memo texts end lines with CR LF; the report breaks at LF only.
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string ValueFormatter::plainNumber(const Decimal& value) { return formatDecimalComma(value); }

bool ValueFormatter::isPicture(std::string_view f) {
  return !f.empty() && (f.front() == '@' || f.find('9') != std::string_view::npos);
}

bool ValueFormatter::isNumberPattern(std::string_view f) {
  return f.find_first_of("0#") != std::string_view::npos && f.find('9') == std::string_view::npos;
}

bool ValueFormatter::isDatePattern(std::string_view f) {
  // Only the placeholders are letters; anything else is a separator.
  for (char c : f)
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'd' && c != 'M' && c != 'y') return false;
  return f.find_first_of("dMy") != std::string_view::npos && f.find_first_of("09#@") == std::string_view::npos;
}

bool ValueFormatter::isValidFormat(std::string_view f) {
  if (f.empty()) return true;
  if (f.find(';') != std::string_view::npos) return true;  // logical
  return isPicture(f) || isNumberPattern(f) || isDatePattern(f);
}

std::string ValueFormatter::formatNumberPattern(const Decimal& value, std::string_view pattern) {
  size_t first = pattern.find_first_of("0#");
  size_t last = pattern.find_last_of("0#");
  if (first == std::string_view::npos) return plainNumber(value);
  std::string_view prefix = pattern.substr(0, first);
  std::string_view body = pattern.substr(first, last - first + 1);
  std::string_view suffix = pattern.substr(last + 1);

  size_t comma = body.find(',');
  std::string_view intPart = body.substr(0, comma);
  std::string_view fracPart = comma == std::string_view::npos ? std::string_view() : body.substr(comma + 1);
  int decimals = 0;
  for (char c : fracPart)
    if (isDigitPlace(c)) ++decimals;
  int minInt = 0;
  for (char c : intPart)
    if (c == '0') ++minInt;
  bool grouping = intPart.find('.') != std::string_view::npos;

  Decimal r = value.rescaled(decimals);
  int64_t units = r.units();
  bool negative = units < 0;
  uint64_t mag = negative ? static_cast<uint64_t>(-(units + 1)) + 1 : static_cast<uint64_t>(units);
  std::string digits = std::to_string(mag);
  if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string intDigits = digits.substr(0, digits.size() - decimals);
  std::string fracDigits = digits.substr(digits.size() - decimals);
  // Leading zeros beyond the pattern's minimum go ("#.##0" shows 0, "#" shows nothing).
  while (intDigits.size() > 1 && intDigits.front() == '0') intDigits.erase(0, 1);
  if (intDigits == "0" && minInt == 0) intDigits.clear();
  while (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, 1, '0');
  if (grouping)
    for (int i = static_cast<int>(intDigits.size()) - 3; i > 0; i -= 3) intDigits.insert(i, 1, '.');

  std::string out(prefix);
  if (negative && mag != 0) out += '-';
  out += intDigits;
  if (decimals > 0) out += "," + fracDigits;
  out += suffix;
  return out;
}

std::string ValueFormatter::formatDatePattern(zev::Date d, std::string_view p) {
  if (d.isEmpty()) return {};
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string out;
  for (size_t i = 0; i < p.size();) {
    char c = p[i];
    size_t n = 1;
    while (i + n < p.size() && p[i + n] == c) ++n;
    if (c == 'd') {
      out += n >= 3 ? germanWeekdayName(d.dayOfWeek()) : n == 2 ? two(d.day()) : std::to_string(d.day());
    } else if (c == 'M') {
      out += n >= 3 ? germanMonthName(d.month()) : n == 2 ? two(d.month()) : std::to_string(d.month());
    } else if (c == 'y') {
      out += n >= 3 ? std::to_string(d.year()) : two(d.year() % 100);
    } else {
      out.append(n, c);
    }
    i += n;
  }
  return out;
}

std::string ValueFormatter::format(const ReportValue& v, std::string_view f) {
  switch (v.kind) {
    case ValueKind::Nil: return {};
    case ValueKind::Text: {
      std::string s = cleanText(v.text);
      if (f == "@!") {
        // Upper case of ASCII and the German umlauts.
        std::string up = toUpperAscii(s);
        replaceAll(up, "ä", "Ä");
        replaceAll(up, "ö", "Ö");
        replaceAll(up, "ü", "Ü");
        return up;
      }
      return s;
    }
    case ValueKind::Number:
      if (f.empty()) return plainNumber(v.number);
      if (isPicture(f)) return std::string(trim(formatPicture(v.number, f)));
      if (isNumberPattern(f)) return formatNumberPattern(v.number, f);
      return plainNumber(v.number);
    case ValueKind::Date:
      if (f.empty() || !isDatePattern(f)) return v.date.isEmpty() ? std::string() : v.date.toGerman();
      return formatDatePattern(v.date, f);
    case ValueKind::Logical: {
      size_t semi = f.find(';');
      if (semi == std::string_view::npos) return v.logical ? "J" : "N";
      return std::string(v.logical ? f.substr(0, semi) : f.substr(semi + 1));
    }
  }
  return {};
}

}  // namespace zev::report
