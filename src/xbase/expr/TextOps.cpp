#include "xbase/expr/TextOps.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/Cp850Collation.h"

namespace zev::xbase::expr {
namespace {

// Backward searches of long texts use Knuth-Morris-Pratt over the whole text
// (the library's rfind can be quadratic); forward searches use memmem,
// which is linear.
constexpr size_t kShortSearch = 1u << 20;

size_t kmpFindLast(std::string_view hay, std::string_view needle) {
  std::vector<size_t> fail(needle.size(), 0);
  for (size_t i = 1, k = 0; i < needle.size(); ++i) {
    while (k > 0 && needle[i] != needle[k]) k = fail[k - 1];
    if (needle[i] == needle[k]) ++k;
    fail[i] = k;
  }
  size_t last = std::string_view::npos;
  for (size_t i = 0, k = 0; i < hay.size(); ++i) {
    while (k > 0 && hay[i] != needle[k]) k = fail[k - 1];
    if (hay[i] == needle[k]) ++k;
    if (k == needle.size()) {
      last = i + 1 - k;
      k = fail[k - 1];
    }
  }
  return last;
}

}  // namespace

int compareText(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t ra = Cp850Collation::rank(static_cast<uint8_t>(a[i]));
    uint8_t rb = Cp850Collation::rank(static_cast<uint8_t>(b[i]));
    if (ra != rb) return ra < rb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : 0;
}

size_t findText(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty() || from > hay.size() || needle.size() > hay.size() - from) return std::string_view::npos;
  const void* p = memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return p ? static_cast<size_t>(static_cast<const char*>(p) - hay.data()) : std::string_view::npos;
}

size_t findLastText(std::string_view hay, std::string_view needle) {
  if (needle.empty() || needle.size() > hay.size()) return std::string_view::npos;
  if (hay.size() / 8 * needle.size() <= kShortSearch) return hay.rfind(needle);
  return kmpFindLast(hay, needle);
}

bool isBlankText(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

uint8_t descendByte(uint8_t b) {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> byRank{}, t{};
    for (int i = 0; i < 256; ++i) byRank[Cp850Collation::rank(static_cast<uint8_t>(i))] = static_cast<uint8_t>(i);
    for (int i = 0; i < 256; ++i) t[i] = byRank[255 - Cp850Collation::rank(static_cast<uint8_t>(i))];
    return t;
  }();
  return table[b];
}

}  // namespace zev::xbase::expr
