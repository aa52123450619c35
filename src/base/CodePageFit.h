// Text for a single-byte code page of the tables: a letter the page lacks
// is replaced by its closest Latin letter(s) where there is one (ł → l,
// ń → n, ş → s, š → s, œ → oe, „ → "), and what has none (an emoji, a
// Chinese character) is named, so that the person can be told before
// anything is stored instead of finding "?" later.
//
//   CodePageFit f = fitToCodePage("Wróbel-Łukasiewicz", CodePage::Cp850);
//   f.text      // "Wróbel-Lukasiewicz" (ó is in the code page)
//   f.replaced  // {"Ł → L"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/CodePage.h"

namespace zev {

struct CodePageFit {
  std::string text;                   // UTF-8, replacements made, refused characters kept
  std::vector<std::string> replaced;  // "ł → l", each once, in order of appearance
  std::vector<std::string> refused;   // characters without a replacement, each once
};

CodePageFit fitToCodePage(std::string_view utf8, CodePage cp);

// The closest Latin spelling of a character outside the code pages
// ("" when there is none).
std::string_view closestLatin(char32_t c);

// utf8ToCodePage without replacements: every character without a place is '?'.
std::string utf8ToCodePageStrict(std::string_view utf8, CodePage cp);

// Whether the code page holds the character.
bool codePageHolds(char32_t c, CodePage cp);

}  // namespace zev
