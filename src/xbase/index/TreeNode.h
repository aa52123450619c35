// One decoded index page: its keys (fixed length, back to back), their
// record numbers and the child pages. CDX interior pages have one child per
// key (the key is the greatest of that child); NTX pages have one child more
// than keys (0 everywhere in a leaf); CDX leaves have none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/index/IndexTypes.h"

namespace zev::xbase::idx {

struct TreeNode {
  bool leaf = true;
  uint16_t attr = 0;          // CDX page attributes (1 root, 2 leaf)
  uint32_t left = kNoPage;    // CDX siblings
  uint32_t right = kNoPage;
  uint16_t keyLen = 0;
  std::string keys;
  std::vector<uint32_t> recnos;
  std::vector<uint32_t> children;

  size_t size() const { return recnos.size(); }
  std::string_view key(size_t i) const { return std::string_view(keys).substr(i * keyLen, keyLen); }
  void setKey(size_t i, std::string_view k) { keys.replace(i * keyLen, keyLen, k); }

  void insertEntry(size_t i, std::string_view k, uint32_t recno) {
    keys.insert(i * keyLen, k);
    recnos.insert(recnos.begin() + static_cast<std::ptrdiff_t>(i), recno);
  }
  void eraseEntry(size_t i) {
    keys.erase(i * keyLen, keyLen);
    recnos.erase(recnos.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Moves entries [from, size()) (and their children, CDX style) to `to`.
  void moveTail(size_t from, TreeNode& to, bool withChildren) {
    to.keys.append(keys, from * keyLen, std::string::npos);
    keys.resize(from * keyLen);
    to.recnos.insert(to.recnos.end(), recnos.begin() + static_cast<std::ptrdiff_t>(from), recnos.end());
    recnos.resize(from);
    if (withChildren) {
      to.children.insert(to.children.end(), children.begin() + static_cast<std::ptrdiff_t>(from), children.end());
      children.resize(from);
    }
  }
};

}  // namespace zev::xbase::idx
