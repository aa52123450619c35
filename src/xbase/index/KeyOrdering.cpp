#include "xbase/index/KeyOrdering.h"

#include <algorithm>
#include <cstring>

#include "base/Cp850Collation.h"

namespace zev::xbase::idx {

KeyOrdering::KeyOrdering(bool textual, Collation collation, bool reversed) {
  bool german = textual && collation == Collation::German850;
  for (int b = 0; b < 256; ++b) {
    uint8_t w = german ? Cp850Collation::rank(static_cast<uint8_t>(b)) : static_cast<uint8_t>(b);
    map_[b] = reversed ? static_cast<uint8_t>(255 - w) : w;
  }
  identity_ = !german && !reversed;
}

int KeyOrdering::comparePrefix(std::string_view a, std::string_view probe) const {
  size_t n = std::min(a.size(), probe.size());
  if (identity_) {
    int c = n ? std::memcmp(a.data(), probe.data(), n) : 0;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const auto* x = reinterpret_cast<const uint8_t*>(a.data());
  const auto* y = reinterpret_cast<const uint8_t*>(probe.data());
  for (size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) {
      uint8_t wx = map_[x[i]], wy = map_[y[i]];
      if (wx != wy) return wx < wy ? -1 : 1;
    }
  }
  return 0;
}

int KeyOrdering::compare(std::string_view a, std::string_view b) const {
  int c = comparePrefix(a, b);
  if (c) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int KeyOrdering::compareEntry(std::string_view key, uint32_t recno, const KeyProbe& p) const {
  int c = comparePrefix(key, p.key);
  if (c) return c;
  switch (p.tie) {
    case KeyProbe::Tie::BeforeEqual: return 1;
    case KeyProbe::Tie::AfterEqual: return -1;
    case KeyProbe::Tie::AtRecno: break;
  }
  // A probe with a full key and a record number: compare the rest of the
  // key (when the probe is shorter) and then the record number.
  if (p.key.size() < key.size()) return 1;
  return recno < p.recno ? -1 : recno > p.recno ? 1 : 0;
}

void KeyOrdering::sortBytes(std::string_view key, uint8_t* out) const {
  const auto* x = reinterpret_cast<const uint8_t*>(key.data());
  if (identity_) {
    std::memcpy(out, x, key.size());
    return;
  }
  for (size_t i = 0; i < key.size(); ++i) out[i] = map_[x[i]];
}

}  // namespace zev::xbase::idx
