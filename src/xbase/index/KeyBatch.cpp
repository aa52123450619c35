#include "xbase/index/KeyBatch.h"

#include <algorithm>
#include <cstring>

namespace zev::xbase::idx {

void KeyBatch::add(std::string_view key, uint32_t recno) {
  size_t n = std::min<size_t>(key.size(), keyLen_);
  keys_.append(key.data(), n);
  keys_.append(keyLen_ - n, static_cast<char>(fill_));
  recnos_.push_back(recno);
}

uint32_t KeyBatch::maxRecno() const {
  uint32_t m = 0;
  for (uint32_t r : recnos_) m = std::max(m, r);
  return m;
}

std::vector<uint32_t> KeyBatch::sortedOrder(const KeyOrdering& ordering, bool unique) const {
  // Sort records: the key in its ordering's byte form and the record number
  // big-endian, so that one memcmp decides; the first 8 bytes ride along as
  // an integer to spare most of the memory lookups.
  size_t n = size();
  size_t width = keyLen_ + 4u;
  std::vector<uint8_t> rec(n * width);
  struct Item {
    uint64_t head;
    uint32_t pos;
  };
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* r = rec.data() + i * width;
    ordering.sortBytes(key(i), r);
    uint32_t v = recnos_[i];
    r[keyLen_] = static_cast<uint8_t>(v >> 24);
    r[keyLen_ + 1] = static_cast<uint8_t>(v >> 16);
    r[keyLen_ + 2] = static_cast<uint8_t>(v >> 8);
    r[keyLen_ + 3] = static_cast<uint8_t>(v);
    uint64_t h = 0;
    for (size_t b = 0; b < 8; ++b) h = (h << 8) | (b < width ? r[b] : 0);
    items[i] = {h, static_cast<uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    if (width <= 8) return false;
    return std::memcmp(rec.data() + a.pos * width + 8, rec.data() + b.pos * width + 8, width - 8) < 0;
  });
  std::vector<uint32_t> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (unique && !out.empty() &&
        std::memcmp(rec.data() + out.back() * width, rec.data() + items[i].pos * width, keyLen_) == 0)
      continue;
    out.push_back(items[i].pos);
  }
  return out;
}

}  // namespace zev::xbase::idx
