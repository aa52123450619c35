#include "base/CodePageFit.h"

#include <algorithm>
#include <unordered_map>

namespace zev {

namespace {

// Letters of the Latin alphabets of Central and Eastern Europe, Turkey and
// the Baltic states, and typographic signs, that CP850 and CP1252 lack.
const std::unordered_map<char32_t, std::string_view>& latinTable() {
  static const std::unordered_map<char32_t, std::string_view> table = {
      {U'Ā', "A"}, {U'ā', "a"}, {U'Ă', "A"}, {U'ă', "a"}, {U'Ą', "A"}, {U'ą', "a"}, {U'Ć', "C"}, {U'ć', "c"},
      {U'Ĉ', "C"}, {U'ĉ', "c"}, {U'Ċ', "C"}, {U'ċ', "c"}, {U'Č', "C"}, {U'č', "c"}, {U'Ď', "D"}, {U'ď', "d"},
      {U'Đ', "D"}, {U'đ', "d"}, {U'Ē', "E"}, {U'ē', "e"}, {U'Ĕ', "E"}, {U'ĕ', "e"}, {U'Ė', "E"}, {U'ė', "e"},
      {U'Ę', "E"}, {U'ę', "e"}, {U'Ě', "E"}, {U'ě', "e"}, {U'Ĝ', "G"}, {U'ĝ', "g"}, {U'Ğ', "G"}, {U'ğ', "g"},
      {U'Ġ', "G"}, {U'ġ', "g"}, {U'Ģ', "G"}, {U'ģ', "g"}, {U'Ĥ', "H"}, {U'ĥ', "h"}, {U'Ħ', "H"}, {U'ħ', "h"},
      {U'Ĩ', "I"}, {U'ĩ', "i"}, {U'Ī', "I"}, {U'ī', "i"}, {U'Ĭ', "I"}, {U'ĭ', "i"}, {U'Į', "I"}, {U'į', "i"},
      {U'İ', "I"}, {U'ı', "i"}, {U'Ĳ', "IJ"}, {U'ĳ', "ij"}, {U'Ĵ', "J"}, {U'ĵ', "j"}, {U'Ķ', "K"}, {U'ķ', "k"},
      {U'Ĺ', "L"}, {U'ĺ', "l"}, {U'Ļ', "L"}, {U'ļ', "l"}, {U'Ľ', "L"}, {U'ľ', "l"}, {U'Ŀ', "L"}, {U'ŀ', "l"},
      {U'Ł', "L"}, {U'ł', "l"}, {U'Ń', "N"}, {U'ń', "n"}, {U'Ņ', "N"}, {U'ņ', "n"}, {U'Ň', "N"}, {U'ň', "n"},
      {U'Ō', "O"}, {U'ō', "o"}, {U'Ŏ', "O"}, {U'ŏ', "o"}, {U'Ő', "O"}, {U'ő', "o"}, {U'Œ', "OE"}, {U'œ', "oe"},
      {U'Ŕ', "R"}, {U'ŕ', "r"}, {U'Ŗ', "R"}, {U'ŗ', "r"}, {U'Ř', "R"}, {U'ř', "r"}, {U'Ś', "S"}, {U'ś', "s"},
      {U'Ŝ', "S"}, {U'ŝ', "s"}, {U'Ş', "S"}, {U'ş', "s"}, {U'Š', "S"}, {U'š', "s"}, {U'Ţ', "T"}, {U'ţ', "t"},
      {U'Ť', "T"}, {U'ť', "t"}, {U'Ŧ', "T"}, {U'ŧ', "t"}, {U'Ũ', "U"}, {U'ũ', "u"}, {U'Ū', "U"}, {U'ū', "u"},
      {U'Ŭ', "U"}, {U'ŭ', "u"}, {U'Ů', "U"}, {U'ů', "u"}, {U'Ű', "U"}, {U'ű', "u"}, {U'Ų', "U"}, {U'ų', "u"},
      {U'Ŵ', "W"}, {U'ŵ', "w"}, {U'Ŷ', "Y"}, {U'ŷ', "y"}, {U'Ÿ', "Y"}, {U'Ź', "Z"}, {U'ź', "z"}, {U'Ż', "Z"},
      {U'ż', "z"}, {U'Ž', "Z"}, {U'ž', "z"}, {U'Ș', "S"}, {U'ș', "s"}, {U'Ț', "T"}, {U'ț', "t"}, {U'ẞ', "SS"},
      {U'‘', "'"}, {U'’', "'"}, {U'‚', "'"}, {U'‛', "'"}, {U'“', "\""}, {U'”', "\""}, {U'„', "\""},
      {U'‟', "\""}, {U'–', "-"}, {U'—', "-"}, {U'‐', "-"}, {U'‑', "-"}, {U'…', "..."}, {U'\u00A0', " "},
      {U'\u2009', " "}, {U'\u202F', " "},
  };
  return table;
}

}  // namespace

std::string_view closestLatin(char32_t c) {
  const auto& t = latinTable();
  auto it = t.find(c);
  return it == t.end() ? std::string_view() : it->second;
}

bool codePageHolds(char32_t c, CodePage cp) {
  if (c < 0x80) return true;
  std::string one;
  appendUtf8(one, c);
  std::string back = codePageToUtf8(utf8ToCodePageStrict(one, cp), cp);
  return back == one;
}

CodePageFit fitToCodePage(std::string_view utf8, CodePage cp) {
  CodePageFit fit;
  fit.text.reserve(utf8.size());
  auto note = [](std::vector<std::string>& list, const std::string& s) {
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
  };
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    char32_t c = nextUtf8(utf8, i);
    std::string original(utf8.substr(start, i - start));
    if (c != 0xFFFD && codePageHolds(c, cp)) {
      fit.text += original;
      continue;
    }
    std::string_view latin = closestLatin(c);
    if (!latin.empty()) {
      fit.text += latin;
      note(fit.replaced, original + " → " + std::string(latin));
    } else {
      fit.text += original;
      note(fit.refused, original);
    }
  }
  return fit;
}

}  // namespace zev
