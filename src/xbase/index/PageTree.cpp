#include "xbase/index/PageTree.h"

#include <unordered_set>

namespace zev::xbase::idx {

size_t lowerBound(const TreeNode& n, const KeyOrdering& o, const KeyProbe& p) {
  size_t lo = 0, hi = n.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (o.compareEntry(n.key(mid), n.recnos[mid], p) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

Status PageTree::corruptPage(uint32_t off, const std::string& what) {
  return file().corrupt("Seite " + std::to_string(off) + treeName() + ": " + what);
}

Status PageTree::corruptTree(const std::string& what) { return file().corrupt(what + treeName()); }

Status PageTree::refresh() {
  if (cacheGen_ == file().generation()) return Status::ok();
  dropCache();
  ZEV_ASSIGN_OR_RETURN(root_, readRoot());
  if (!pageAllowed(root_)) return file().corrupt("die Wurzel" + treeName() + " liegt außerhalb der Datei");
  cacheGen_ = file().generation();
  return Status::ok();
}

Result<std::shared_ptr<const TreeNode>> PageTree::node(uint32_t off) {
  auto it = nodes_.find(off);
  if (it != nodes_.end()) return it->second;
  if (!pageAllowed(off))
    return file().corrupt("Seitenverweis " + std::to_string(off) + treeName() + " liegt außerhalb der Datei");
  std::vector<uint8_t> page(file().pageSize());
  ZEV_RETURN_IF_ERROR(file().readPage(off, page.data()));
  TreeNode n;
  std::string error;
  if (!decodePage(page.data(), n, &error)) return corruptPage(off, error);
  // Only the root of an empty tree is a page without keys; elsewhere a key
  // count of 0 would hide the keys the page held.
  if (n.size() == 0 && off != root_) return corruptPage(off, "Seite ohne Schlüssel");
  if (nodes_.size() > cacheLimit_) nodes_.clear();
  auto p = std::make_shared<const TreeNode>(std::move(n));
  nodes_[off] = p;
  return p;
}

void PageTree::remember(uint32_t off, TreeNode n) {
  nodes_[off] = std::make_shared<const TreeNode>(std::move(n));
  counts_.erase(off);
  ++modCount_;
}

void PageTree::forget(uint32_t off) {
  nodes_.erase(off);
  counts_.erase(off);
}

void PageTree::dropCache() {
  nodes_.clear();
  counts_.clear();
  ++modCount_;
}

Result<uint64_t> PageTree::subtreeCount(uint32_t off, int depth) {
  if (depth > kMaxDepth) return corruptTree("zyklische Seitenverweise");
  auto c = counts_.find(off);
  if (c != counts_.end()) return c->second;
  if (nodes_.find(off) == nodes_.end()) {
    // Leaves are counted from their page header where the format allows,
    // without decoding the keys.
    if (!pageAllowed(off))
      return file().corrupt("Seitenverweis " + std::to_string(off) + treeName() + " liegt außerhalb der Datei");
    std::vector<uint8_t> page(file().pageSize());
    ZEV_RETURN_IF_ERROR(file().readPage(off, page.data()));
    ZEV_ASSIGN_OR_RETURN(std::optional<uint64_t> leafCount, leafCountOfPage(off, page.data()));
    if (leafCount) {
      if (*leafCount == 0 && off != root_) return corruptPage(off, "Seite ohne Schlüssel");
      counts_[off] = *leafCount;
      return *leafCount;
    }
  }
  ZEV_ASSIGN_OR_RETURN(auto n, node(off));
  uint64_t total = n->leaf || interiorKeysAreEntries() ? n->size() : 0;
  if (!n->leaf) {
    for (uint32_t child : n->children) {
      ZEV_ASSIGN_OR_RETURN(uint64_t sub, subtreeCount(child, depth + 1));
      total += sub;
    }
  }
  counts_[off] = total;
  return total;
}

Result<uint64_t> PageTree::count() {
  ReadLock lock(file());
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(refresh());
  return subtreeCount(root_, 0);
}

Status PageTree::collectPages(std::vector<uint32_t>& out) {
  ReadLock lock(file());
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(refresh());
  std::unordered_set<uint32_t> seen;
  std::vector<uint32_t> level{root_};
  for (int depth = 0; !level.empty(); ++depth) {
    if (depth > kMaxDepth) return corruptTree("zyklische Seitenverweise");
    std::vector<uint32_t> next;
    for (uint32_t off : level) {
      if (!seen.insert(off).second) return corruptPage(off, "Seite wird mehrfach verwendet");
      out.push_back(off);
      ZEV_ASSIGN_OR_RETURN(auto n, node(off));
      if (!n->leaf) next.insert(next.end(), n->children.begin(), n->children.end());
    }
    level = std::move(next);
  }
  return Status::ok();
}

void PageTree::freeAllPages() {
  std::vector<uint32_t> pages;
  if (collectPages(pages)) {
    for (uint32_t p : pages) file().freePage(p);
  }
  dropCache();
}

}  // namespace zev::xbase::idx
