// What CDX tags and NTX files share as key trees of pages in a PagedFile:
// the cache of decoded pages (thrown away when another process changed the
// file), the key count of every subtree, the walk over all pages of the
// tree, and the bounds that keep a damaged file from leading a descent in
// circles. The formats say how a page is decoded and where the root is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Status.h"
#include "xbase/index/KeyTree.h"
#include "xbase/index/TreeNode.h"

namespace zev::xbase::idx {

// First entry of a node that is not smaller than the probe (binary search).
size_t lowerBound(const TreeNode& n, const KeyOrdering& o, const KeyProbe& p);

class PageTree : public KeyTree {
 public:
  // No tree of 512-byte pages is deeper than this; a deeper descent runs in
  // circles.
  static constexpr int kMaxDepth = 32;

  // Current root (after refresh()).
  uint32_t root() const { return root_; }
  // Grows with every change of a cached page; iterators compare it.
  uint64_t modCount() const { return modCount_; }

  // Reads the root anew and drops the cache when the file changed.
  Status refresh();
  // A decoded page; Corrupt (naming file, tree and page) when the offset
  // cannot be a page of the tree, the page does not decode, or a page
  // other than the root has no keys.
  Result<std::shared_ptr<const TreeNode>> node(uint32_t off);
  // Keys in the subtree below `off`, counted once and kept until the file
  // changes.
  Result<uint64_t> subtreeCount(uint32_t off, int depth);
  Result<uint64_t> count() override;
  // Offsets of all pages of the tree, level by level; Corrupt when a page
  // is reached twice or the levels do not end.
  Status collectPages(std::vector<uint32_t>& out);

  Status corruptPage(uint32_t off, const std::string& what);
  // Corrupt error for the tree as a whole ("zyklische Seitenverweise").
  Status corruptTree(const std::string& what);

 protected:
  explicit PageTree(size_t cacheLimit) : cacheLimit_(cacheLimit) {}

  // The format's part.
  virtual Result<uint32_t> readRoot() = 0;
  virtual bool decodePage(const uint8_t* page, TreeNode& out, std::string* error) = 0;
  // Whether an offset can be a page of this tree (not a header).
  virtual bool pageAllowed(uint32_t off) { return file().validPage(off); }
  // Whether the keys of interior pages are entries of the order (NTX) or
  // only separators repeating a key below (CDX).
  virtual bool interiorKeysAreEntries() const = 0;
  // The key count of a leaf read from its page without decoding the keys;
  // nullopt for interior pages (or formats that cannot tell).
  virtual Result<std::optional<uint64_t>> leafCountOfPage(uint32_t off, const uint8_t* page) {
    return std::optional<uint64_t>();
  }
  // " im Tag NAME" or "", for messages.
  virtual std::string treeName() const = 0;

  // A page this tree wrote (staged): into the cache, counts above it stale.
  void remember(uint32_t off, TreeNode n);
  // A page that left the tree.
  void forget(uint32_t off);
  // Everything cached is stale (a build, a new key type).
  void dropCache();
  // Frees every page of the tree (not the header); a tree that cannot be
  // walked keeps its pages (they are lost, never handed out twice).
  void freeAllPages();
  void stale(uint32_t off) { counts_.erase(off); }
  void changed() { ++modCount_; }

  uint32_t root_ = 0;

 private:
  size_t cacheLimit_;
  uint64_t cacheGen_ = 0;
  uint64_t modCount_ = 0;
  std::unordered_map<uint32_t, std::shared_ptr<const TreeNode>> nodes_;
  std::unordered_map<uint32_t, uint64_t> counts_;
};

}  // namespace zev::xbase::idx
