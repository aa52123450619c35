// Conversions between the program's UTF-8 text and the single-byte code pages
// of the data: CP850 in tables (with the euro sign at 0xD5 as in CP858) and
// CP1252 where files for Windows programs ask for it.
#pragma once

#include <string>
#include <string_view>

namespace zev {

enum class CodePage { Cp850, Cp1252, Latin1 };

// Characters without a place in the code page become their closest Latin
// letters where there are such (ł → l, see CodePageFit.h), else '?'.
std::string utf8ToCodePage(std::string_view utf8, CodePage cp);
std::string codePageToUtf8(std::string_view bytes, CodePage cp);

inline std::string utf8ToCp850(std::string_view s) { return utf8ToCodePage(s, CodePage::Cp850); }
inline std::string cp850ToUtf8(std::string_view s) { return codePageToUtf8(s, CodePage::Cp850); }

// The Unicode code point of one byte of the code page.
char32_t codePageChar(unsigned char byte, CodePage cp);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);
// Decodes the next code point of a UTF-8 text at pos (advancing pos); a broken
// sequence yields U+FFFD and advances by one byte.
char32_t nextUtf8(std::string_view s, size_t& pos);
// Number of code points.
size_t utf8Length(std::string_view s);

}  // namespace zev
