// Editing models count caret positions in characters, not bytes: they keep
// their text as UTF-32 and hand UTF-8 to everyone else.
#pragma once

#include <string>
#include <string_view>

namespace zev::fw {

std::u32string toU32(std::string_view utf8);
std::string toUtf8(std::u32string_view text);

}  // namespace zev::fw
