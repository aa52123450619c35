#include "lists/StreetSplit.h"

#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::lists {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

std::string join(const std::vector<std::string>& w, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? " " : "") + w[i];
  return out;
}

}  // namespace

StreetParts splitStreet(std::string_view street, bool zeroPad) {
  StreetParts whole{std::string(trim(street)), "", ""};
  std::vector<std::string> w = words(street);
  if (w.size() < 2) {
    // A lone word is a street name, a lone number a house number.
    if (w.size() == 1 && isDigit(w[0][0])) {
      whole.street.clear();
      w.insert(w.begin(), "");
    } else {
      return whole;
    }
  }
  size_t numberWord = w.size() - 1;
  std::string suffix;
  if (!isDigit(w.back()[0])) {
    // "5 B": the last word is the suffix, the number stands before it.
    if (w.size() < 3 || w[w.size() - 2].empty() || !isDigit(w[w.size() - 2][0])) return whole;
    numberWord = w.size() - 2;
    suffix = w.back();
  }
  const std::string& nw = w[numberWord];
  size_t digits = 0;
  while (digits < nw.size() && isDigit(nw[digits])) ++digits;
  std::string number = nw.substr(0, digits);
  std::string rest = nw.substr(digits);
  if (!rest.empty()) suffix = suffix.empty() ? rest : rest + " " + suffix;
  if (number.size() > kHouseNumberPlaces || utf8Length(suffix) > kHouseNumberPlaces) return whole;
  if (zeroPad) number = padLeft(number, kHouseNumberPlaces, '0');
  StreetParts p;
  p.street = std::string(trim(join(w, numberWord)));
  p.number = number;
  p.suffix = suffix;
  return p;
}

}  // namespace zev::lists
