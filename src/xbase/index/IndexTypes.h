// Plain types shared by the index formats: key types, collations, the
// entries an index stores and the probes a search compares against.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zev::xbase::idx {

// Type of a tag's key expression. CDX keeps N and D keys as 8-byte sortable
// doubles and L keys as 'T'/'F'; NTX keeps every key as text.
enum class KeyType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

// How text keys compare: German code page 850 weights (the program's
// setting), or plain byte order.
enum class Collation { German850, Binary };

// "No page" in CDX sibling pointers.
inline constexpr uint32_t kNoPage = 0xFFFFFFFFu;

// One key with the record it belongs to.
struct IndexEntry {
  std::string key;
  uint32_t recno = 0;
};

// What a search compares entries with: key bytes (a shorter key matches as
// a prefix), and where the probe sits among entries with an equal key.
struct KeyProbe {
  enum class Tie { BeforeEqual, AtRecno, AfterEqual };
  std::string_view key;
  Tie tie = Tie::BeforeEqual;
  uint32_t recno = 0;

  static KeyProbe before(std::string_view k) { return {k, Tie::BeforeEqual, 0}; }
  static KeyProbe after(std::string_view k) { return {k, Tie::AfterEqual, 0}; }
  static KeyProbe at(std::string_view k, uint32_t r) { return {k, Tie::AtRecno, r}; }
};

// Progress and cancel for long builds: `progress(done, total)` is called now
// and then; a set `cancel` flag stops the build with a Cancelled status and
// leaves the index file as it was.
struct BuildOptions {
  std::function<void(uint64_t done, uint64_t total)> progress;
  const std::atomic<bool>* cancel = nullptr;
  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Description of a new tag.
struct TagSpec {
  std::string name;           // at most 10 characters, stored upper case
  std::string keyExpression;  // as written, CP850
  std::string forExpression;  // "" without FOR
  KeyType keyType = KeyType::Character;
  uint16_t keyLength = 0;     // CDX: N and D keys are 8 bytes
  uint16_t decimals = 0;      // NTX numeric keys
  bool unique = false;
  bool descending = false;
};

}  // namespace zev::xbase::idx
