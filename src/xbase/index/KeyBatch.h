// Keys collected for a bulk build (INDEX ON, reindex): fixed-length keys
// back to back with their record numbers, sorted in one go.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/index/KeyOrdering.h"

namespace zev::xbase::idx {

class KeyBatch {
 public:
  explicit KeyBatch(uint16_t keyLength, uint8_t fill = ' ') : keyLen_(keyLength), fill_(fill) {}

  // Adds a key (cut or filled to the key length).
  void add(std::string_view key, uint32_t recno);
  void reserve(size_t n) {
    keys_.reserve(n * keyLen_);
    recnos_.reserve(n);
  }
  size_t size() const { return recnos_.size(); }
  uint16_t keyLength() const { return keyLen_; }
  std::string_view key(size_t i) const { return std::string_view(keys_).substr(i * keyLen_, keyLen_); }
  uint32_t recno(size_t i) const { return recnos_[i]; }
  uint32_t maxRecno() const;

  // Positions of the entries in (key, record) order; with `unique` only the
  // first record of every key.
  std::vector<uint32_t> sortedOrder(const KeyOrdering& ordering, bool unique) const;

 private:
  uint16_t keyLen_;
  uint8_t fill_;
  std::string keys_;
  std::vector<uint32_t> recnos_;
};

}  // namespace zev::xbase::idx
