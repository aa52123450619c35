#include "framework/Utf32.h"

#include "base/CodePage.h"

namespace zev::fw {

std::u32string toU32(std::string_view utf8) {
  std::u32string out;
  size_t pos = 0;
  while (pos < utf8.size()) out += nextUtf8(utf8, pos);
  return out;
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

}  // namespace zev::fw
