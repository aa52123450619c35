// The order in which an index keeps its keys: text keys by the German CP850
// weights (or by bytes), N/D/L keys of a CDX by their bytes; optionally with
// the key order reversed (NTX descending files store their keys that way).
// Equal keys are always ordered by ascending record number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/index/IndexTypes.h"

namespace zev::xbase::idx {

class KeyOrdering {
 public:
  KeyOrdering() : KeyOrdering(false, Collation::Binary, false) {}
  // `textual`: the key bytes are text that the collation applies to.
  KeyOrdering(bool textual, Collation collation, bool reversed);

  // Compares full keys of equal length.
  int compare(std::string_view a, std::string_view b) const;
  // Compares the first probe.size() bytes of an entry's key with the probe
  // (the probe is cut to the key length first).
  int comparePrefix(std::string_view entryKey, std::string_view probe) const;
  // Entry (key, recno) against a probe.
  int compareEntry(std::string_view key, uint32_t recno, const KeyProbe& probe) const;
  // Bytes whose plain byte order is this ordering (for sorting in bulk).
  void sortBytes(std::string_view key, uint8_t* out) const;

  bool identity() const { return identity_; }

 private:
  uint8_t map_[256];
  bool identity_ = true;
};

}  // namespace zev::xbase::idx
