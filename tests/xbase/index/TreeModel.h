// An in-memory picture of what an index must hold: (key, record) pairs in
// the stored order of the tree, with the engine's rules for unique keys.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "xbase/index/KeyTree.h"
#include "xbase/index/OrderCursor.h"

namespace zev::test {

class TreeModel {
 public:
  TreeModel(const xbase::idx::KeyOrdering& ordering, uint16_t keyLength, bool unique, uint8_t fill)
      : ordering_(ordering), keyLength_(keyLength), unique_(unique), fill_(fill) {}

  void insert(const std::string& key, uint32_t recno);
  void remove(const std::string& key, uint32_t recno);
  void clear() { entries_.clear(); keys_.clear(); }
  size_t size() const { return entries_.size(); }

  // Compares the whole tree: stored order, logical walk both ways, count,
  // and positions. Reports mismatches through gtest.
  void expectMatches(xbase::idx::KeyTree& tree, const std::string& what) const;

  // All pairs, in stored order.
  std::vector<std::pair<std::string, uint32_t>> pairs() const;

 private:
  std::string padded(const std::string& key) const;
  std::string sortKey(const std::string& key) const;

  const xbase::idx::KeyOrdering ordering_;
  uint16_t keyLength_;
  bool unique_;
  uint8_t fill_;
  // sort bytes + recno -> key
  std::map<std::pair<std::string, uint32_t>, std::string> entries_;
  std::map<std::string, int> keys_;
};

}  // namespace zev::test
