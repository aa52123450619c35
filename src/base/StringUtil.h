// Small text helpers used everywhere (ASCII case, trimming, splitting).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev {

std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);
std::string_view trimRight(std::string_view s);  // blanks and NULs
std::string_view trimLeft(std::string_view s);
std::string_view trim(std::string_view s);
std::vector<std::string> split(std::string_view s, char sep);
// Pads with blanks or cuts to exactly n bytes.
std::string padRight(std::string_view s, size_t n, char fill = ' ');
std::string padLeft(std::string_view s, size_t n, char fill = ' ');

}  // namespace zev
