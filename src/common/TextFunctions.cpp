#include "common/TextFunctions.h"

#include <vector>

#include "base/CodePage.h"
#include "base/GermanFormat.h"

namespace zev::common {
namespace {

std::u32string decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out += nextUtf8(s, i);
  return out;
}

std::string encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) appendUtf8(out, c);
  return out;
}

char32_t upperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ except ÷
  return c;
}

// The upper-case letters LETTER_TO_LOW turns to lower case.
bool isNameCapital(char32_t c) { return (c >= 'A' && c <= 'Z') || c == U'Ä' || c == U'Ö' || c == U'Ü' || c == U'É'; }

}  // namespace

std::string zeroPadded(const Decimal& n, int nLen, int nDec) {
  std::string s = formatStr(n, nLen, nDec);
  if (s.empty() || s.front() == '*') return s;
  bool negative = false;
  std::string digits;
  for (char c : s) {
    if (c == '-') negative = true;
    else if (c != ' ') digits += c;
  }
  size_t width = static_cast<size_t>(nLen) - (negative ? 1 : 0);
  return (negative ? "-" : "") + std::string(width - digits.size(), '0') + digits;
}

std::string keepChars(std::string_view cAllowed, std::string_view cText) {
  std::u32string allowed = decode(cAllowed), text = decode(cText), out;
  size_t b = text.find_first_not_of(U' '), e = text.find_last_not_of(U' ');
  if (b == std::u32string::npos) return {};
  for (size_t i = b; i <= e; ++i)
    if (allowed.find(text[i]) != std::u32string::npos) out += text[i];
  return encode(out);
}

std::string removeChars(std::string_view cChars, std::string_view cText) {
  std::u32string remove = decode(cChars), out;
  for (char32_t c : decode(cText))
    if (remove.find(c) == std::u32string::npos) out += c;
  return encode(out);
}

std::string mixedCaseName(std::string_view cName) {
  std::u32string in = decode(cName);
  if (in.empty()) return std::string(cName);
  std::u32string out(1, in[0]);
  size_t i = 1;
  while (i < in.size()) {
    char32_t c = in[i++];
    if (isNameCapital(c)) {
      out += c == U'É' ? U'é' : c + 0x20;  // A-Z and Ä Ö Ü lie 0x20 below their small letters
      continue;
    }
    out += c;
    if (c == U'ß') continue;
    // After any other character a new word begins at the next capital, which stays.
    while (i < in.size() && !isNameCapital(in[i])) out += in[i++];
    if (i < in.size()) out += in[i++];
  }
  std::string name = encode(out);

  static const std::pair<std::string_view, std::string_view> kFixes[] = {
      {"Von ", "von "}, {"Dem ", "dem "}, {"Und ", "und "}, {"Hbv-", "HBV-"},   {"In ", "in "},
      {"Van ", "van "}, {"Der ", "der "}, {"De ", "de "},   {"Spd ", "SPD "},   {"Cdu ", "CDU "},
      {"C/O", "c/o"},   {"Den ", "den "}, {"Gmbh", "GmbH"}, {"Zur ", "zur "},   {"E.V.", "e.V."},
      {"-Van-", "-van-"}, {"-Von-", "-von-"}, {"Nrw", "NRW"}, {"Dgb", "DGB"}};
  for (const auto& [from, to] : kFixes) {
    size_t at = name.find(from);
    if (at == std::string::npos) continue;
    // A name may begin with these words ("Der SPD GmbH"); then they stay.
    if (at == 0 && (from == "In " || from == "Der " || from == "Zur ")) continue;
    name.replace(at, from.size(), to);
  }
  return name;
}

std::string upperSpelledOut(std::string_view cText) {
  std::string out;
  for (char32_t c : decode(cText)) {
    switch (c) {
      case U'ä': case U'Ä': out += "AE"; break;
      case U'ö': case U'Ö': out += "OE"; break;
      case U'ü': case U'Ü': out += "UE"; break;
      case U'ß': out += "SS"; break;
      case U'é': case U'è': out += "E"; break;
      case U'á': case U'à': out += "A"; break;
      case U'&': out += "u"; break;
      default: appendUtf8(out, upperOf(c));
    }
  }
  return out;
}

std::string repairUmlauts(std::string_view cText) {
  std::u32string in = decode(cText), out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'Ã' && i + 1 < in.size()) {
      char32_t letter = 0;
      switch (in[i + 1]) {
        case 0xA4: letter = U'ä'; break;
        case 0xB6: letter = U'ö'; break;
        case 0xBC: letter = U'ü'; break;
        case 0x201E: case 0x84: letter = U'Ä'; break;  // byte 0x84 read as Windows text / as Latin-1
        case 0x2013: case 0x96: letter = U'Ö'; break;
        case 0x0153: case 0x9C: letter = U'Ü'; break;
        case 0x0178: case 0x9F: letter = U'ß'; break;
        default: break;
      }
      if (letter) {
        out += letter;
        ++i;
        continue;
      }
    }
    out += in[i];
  }
  return encode(out);
}

std::string toUpperText(std::string_view text) {
  std::string out;
  for (char32_t c : decode(text)) appendUtf8(out, upperOf(c));
  return out;
}

}  // namespace zev::common
