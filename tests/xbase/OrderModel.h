// The order an index should give, computed from the records alone: each
// record that passes the FOR condition contributes its key; text keys sort
// by the German CP850 weights, number and date keys by value; equal keys by
// record number. Unique orders keep the lowest record of each key. CDX
// descending orders are the ascending walk backwards; NTX descending files
// keep equal keys in ascending record order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Cp850Collation.h"

namespace zev::test {

struct ModelKey {
  std::string text;   // CP850, compared by the collation (when not numeric)
  double number = 0;  // compared by value
};

struct ModelOrder {
  std::string tag;
  bool numeric = false;
  bool unique = false;
  bool descending = false;
  bool ntx = false;
  // The key of record `recno` (1-based), or nullopt when the FOR condition
  // leaves it out.
  std::function<std::optional<ModelKey>(uint32_t recno)> keyOf;
};

inline int compareKeys(const ModelOrder& o, const ModelKey& a, const ModelKey& b) {
  if (o.numeric) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  return Cp850Collation::compare(a.text, b.text);
}

inline std::vector<uint32_t> expectedWalk(const ModelOrder& o, uint32_t recordCount) {
  struct Entry {
    ModelKey key;
    uint32_t recno;
  };
  std::vector<Entry> entries;
  for (uint32_t r = 1; r <= recordCount; ++r)
    if (auto k = o.keyOf(r)) entries.push_back({std::move(*k), r});
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Entry& a, const Entry& b) { return compareKeys(o, a.key, b.key) < 0; });
  if (o.unique) {
    std::vector<Entry> kept;
    for (auto& e : entries)
      if (kept.empty() || compareKeys(o, kept.back().key, e.key) != 0) kept.push_back(std::move(e));
    entries = std::move(kept);
  }
  if (o.descending && o.ntx) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return compareKeys(o, a.key, b.key) > 0; });
  } else if (o.descending) {
    std::reverse(entries.begin(), entries.end());
  }
  std::vector<uint32_t> walk;
  for (const auto& e : entries) walk.push_back(e.recno);
  return walk;
}

}  // namespace zev::test
