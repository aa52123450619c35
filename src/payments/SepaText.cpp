#include "payments/SepaText.h"

#include <iterator>
#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::payments {
namespace {

struct Replacement {
  char32_t from;
  const char* to;
};

// Replaces every character of the table; `sharp` receives the output
// positions (in characters) where an "ss" from "ß" begins.
std::u32string replaceAll(std::string_view text, const Replacement* table, size_t n,
                          std::vector<size_t>* sharp = nullptr) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    char32_t c = nextUtf8(text, i);
    const Replacement* r = nullptr;
    for (size_t k = 0; k < n && !r; ++k)
      if (table[k].from == c) r = &table[k];
    if (!r) {
      out += c;
      continue;
    }
    if (sharp && c == U'ß') sharp->push_back(out.size());
    for (const char* p = r->to; *p; ++p) out += static_cast<char32_t>(static_cast<unsigned char>(*p));
  }
  return out;
}

std::string toUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) appendUtf8(out, c);
  return out;
}

bool isUpper(char32_t c) {
  return (c >= U'A' && c <= U'Z') || c == U'Ä' || c == U'Ö' || c == U'Ü' || (c >= U'À' && c <= U'Þ' && c != U'×');
}

}  // namespace

std::string firstNonSepaChar(std::string_view cText) {
  std::string_view text = trimRight(cText);
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    char32_t c = nextUtf8(text, i);
    if (c >= 0x80 || kSepaZeichen.find(static_cast<char>(c)) == std::string_view::npos)
      return std::string(text.substr(start, i - start));
  }
  return " ";
}

std::string replaceUmlauts(std::string_view cText) {
  static const Replacement kTable[] = {
      {U'ä', "ae"}, {U'ö', "oe"}, {U'ü', "ue"}, {U'Ä', "AE"}, {U'Ö', "OE"}, {U'Ü', "UE"},
      {U'ß', "ss"}, {U'á', "a"},  {U'à', "a"},  {U'&', "u"},  {U'É', "E"},  {U'\'', ""},
      {U'È', "E"},  {U'Ó', "O"},  {U'é', "e"},  {U'è', "e"},
  };
  std::vector<size_t> sharp;
  std::u32string out = replaceAll(cText, kTable, std::size(kTable), &sharp);
  for (size_t pos : sharp) {
    // pos is the zero-based place of the first "s"; place 2 is pos 1.
    bool afterUpper = pos + 2 < out.size() && isUpper(out[pos + 2]);
    bool beforeUpper = pos >= 1 && isUpper(out[pos - 1]);
    if ((pos == 1 && afterUpper) || beforeUpper) out[pos] = out[pos + 1] = U'S';
  }
  return toUtf8(out);
}

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F. The letters written
// with two characters come from twoLetters() first; '*' marks them here, and
// "×" "÷" ("x" ":" here) are no letters.
constexpr std::string_view kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo:ouuuuyty";
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

const char* twoLetters(char32_t c) {
  switch (c) {
    case U'Æ': return "AE";
    case U'æ': return "ae";
    case U'Þ': return "TH";
    case U'þ': return "th";
    case U'Ĳ': return "IJ";
    case U'ĳ': return "ij";
    case U'Œ': return "OE";
    case U'œ': return "oe";
    case U'ẞ': return "SS";
    case U'€': return "EUR";
    default: return nullptr;
  }
}

char nearestSign(char32_t c) {
  switch (c) {
    case U'"': case U'‘': case U'’': case U'‚': case U'“': case U'”': case U'„': case U'«': case U'»': case U'`':
    case U'´': return '\'';
    case U'_': case U'–': case U'—': case U'‐': case U'‑': return '-';
    case U';': return ',';
    case U'[': case U'{': case U'<': return '(';
    case U']': case U'}': case U'>': return ')';
    case U'!': return '.';
    default: return 0;
  }
}

}  // namespace

std::string toSepaText(std::string_view text) {
  std::string replaced = replaceUmlauts(text);
  std::string out;
  out.reserve(replaced.size());
  for (size_t i = 0; i < replaced.size();) {
    char32_t c = nextUtf8(replaced, i);
    if (c < 0x80 && kSepaZeichen.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (const char* two = twoLetters(c)) {
      out += two;
    } else if (c >= 0xC0 && c <= 0xFF && c != U'×' && c != U'÷') {
      out += kLatin1Letters[c - 0xC0];
    } else if (c >= 0x100 && c <= 0x17F && kLatinExtendedA[c - 0x100] != '*') {
      out += kLatinExtendedA[c - 0x100];
    } else if (c >= 0x300 && c <= 0x36F) {
      // A combining accent: the letter before it stays without it.
    } else if (char sign = nearestSign(c)) {
      out += sign;
    } else {
      out += ' ';
    }
  }
  return out;
}

bool isSepaText(std::string_view text) {
  for (char c : text)
    if (kSepaZeichen.find(c) == std::string_view::npos) return false;
  return true;
}

std::string replaceUmlautsForCheck(std::string_view cText) {
  static const Replacement kTable[] = {
      {U'ä', "AE"}, {U'ö', "OE"}, {U'ü', "UE"}, {U'Ä', "AE"}, {U'Ö', "OE"}, {U'Ü', "UE"},
      {U'ß', "SS"}, {U'é', "E"},  {U'á', "A"},  {U'è', "E"},  {U'à', "A"},  {U'&', "u"},
  };
  return toUtf8(replaceAll(cText, kTable, std::size(kTable)));
}

}  // namespace zev::payments
