#include "xbase/index/CdxTag.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "xbase/index/BuildMemory.h"
#include "xbase/index/SortedKeys.h"

namespace zev::xbase::idx {

namespace {

using bytes::le16;
using bytes::le32;
using bytes::putLe16;
using bytes::putLe32;

// Position in a tag's leaves; the leaf chain is followed for next/prev and
// checked on the way (a sibling must point back and continue the order), so
// a damaged chain gives an error instead of a loop.
class CdxIterator final : public TreeIterator {
 public:
  explicit CdxIterator(CdxTag& tag) : tag_(tag) {}

  Status first() override { return edge(false); }
  Status last() override { return edge(true); }

  Status seek(const KeyProbe& probe) override {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    return descend(probe);
  }

  Status next() override {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    if (!valid_) return Status::ok();
    bool displaced = false;
    ZEV_RETURN_IF_ERROR(revalidate(displaced));
    if (displaced || !valid_) return Status::ok();
    const std::string fromKey = key_;
    const uint32_t fromRecno = recno_;
    ++idx_;
    ZEV_RETURN_IF_ERROR(settleForward());
    if (!steppedInOrder(tag_.ordering(), fromKey, fromRecno, true)) return outOfOrder();
    return Status::ok();
  }

  Status prev() override {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    if (!valid_) return edge(true);
    bool displaced = false;
    ZEV_RETURN_IF_ERROR(revalidate(displaced));
    if (!valid_) return edge(true);
    const std::string fromKey = key_;
    const uint32_t fromRecno = recno_;
    ZEV_RETURN_IF_ERROR(stepBack());
    if (!steppedInOrder(tag_.ordering(), fromKey, fromRecno, false)) return outOfOrder();
    return Status::ok();
  }

  Status recheck(bool& displaced) override {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    displaced = false;
    if (!valid_) return Status::ok();
    return revalidate(displaced);
  }

  Result<uint64_t> rank() override {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    if (!valid_) return tag_.count();
    bool displaced = false;
    ZEV_RETURN_IF_ERROR(revalidate(displaced));
    if (!valid_) return tag_.count();
    KeyProbe probe = KeyProbe::at(key_, recno_);
    uint64_t total = 0;
    uint32_t off = tag_.root();
    for (int depth = 0;; ++depth) {
      if (depth > CdxTag::kMaxDepth) return tag_.corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto n, tag_.node(off));
      const TreeNode& node = *n;
      if (node.leaf) return total + lowerBound(node, tag_.ordering(), probe);
      size_t i = std::min(lowerBound(node, tag_.ordering(), probe), node.size() - 1);
      for (size_t j = 0; j < i; ++j) {
        ZEV_ASSIGN_OR_RETURN(auto c, tag_.subtreeCount(node.children[j], depth + 1));
        total += c;
      }
      off = node.children[i];
    }
  }

  Status seekRank(uint64_t r) override {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    uint32_t off = tag_.root();
    for (int depth = 0;; ++depth) {
      if (depth > CdxTag::kMaxDepth) return tag_.corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto n, tag_.node(off));
      const TreeNode& node = *n;
      if (node.leaf) {
        setLeaf(off, n, static_cast<size_t>(std::min<uint64_t>(r, node.size())));
        if (r >= node.size()) valid_ = false;
        else load();
        return Status::ok();
      }
      bool descended = false;
      for (size_t j = 0; j < node.size(); ++j) {
        ZEV_ASSIGN_OR_RETURN(auto c, tag_.subtreeCount(node.children[j], depth + 1));
        if (r < c) {
          off = node.children[j];
          descended = true;
          break;
        }
        r -= c;
      }
      if (!descended) {
        valid_ = false;
        return Status::ok();
      }
    }
  }

 private:
  Status outOfOrder() { return tag_.corruptTree("Schlüsselreihenfolge gestört"); }

  void setLeaf(uint32_t off, std::shared_ptr<const TreeNode> leaf, size_t idx) {
    leafOff_ = off;
    leaf_ = std::move(leaf);
    idx_ = idx;
    gen_ = tag_.file().generation();
    mod_ = tag_.modCount();
  }
  void load() {
    valid_ = true;
    key_.assign(leaf_->key(idx_));
    recno_ = leaf_->recnos[idx_];
  }

  Status revalidate(bool& displaced) {
    displaced = false;
    if (gen_ == tag_.file().generation() && mod_ == tag_.modCount()) return Status::ok();
    std::string key = key_;
    uint32_t recno = recno_;
    ZEV_RETURN_IF_ERROR(descend(KeyProbe::at(key, recno)));
    displaced = !valid_ || key_ != key || recno_ != recno;
    return Status::ok();
  }

  Status descend(const KeyProbe& probe) {
    uint32_t off = tag_.root();
    for (int depth = 0;; ++depth) {
      if (depth > CdxTag::kMaxDepth) return tag_.corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto n, tag_.node(off));
      const TreeNode& node = *n;
      size_t i = lowerBound(node, tag_.ordering(), probe);
      if (node.leaf) {
        setLeaf(off, n, i);
        return settleForward();
      }
      off = node.children[std::min(i, node.size() - 1)];
    }
  }

  Status edge(bool last) {
    ReadLock lock(tag_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(tag_.refresh());
    uint32_t off = tag_.root();
    for (int depth = 0;; ++depth) {
      if (depth > CdxTag::kMaxDepth) return tag_.corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto n, tag_.node(off));
      const TreeNode& node = *n;
      if (node.leaf) {
        setLeaf(off, n, last ? node.size() : 0);
        return last ? stepBack() : settleForward();
      }
      off = last ? node.children.back() : node.children.front();
    }
  }

  Status hopTo(uint32_t off, bool rightwards, std::shared_ptr<const TreeNode>& out) {
    ZEV_ASSIGN_OR_RETURN(auto n, tag_.node(off));
    const TreeNode& node = *n;
    uint32_t back = rightwards ? node.left : node.right;
    if (!node.leaf || back != leafOff_)
      return tag_.corruptPage(off, "Geschwisterverweise passen nicht");
    out = n;
    return Status::ok();
  }

  // Moves right from idx_ == size() to the next entry, or to the end.
  Status settleForward() {
    std::string lastKey = leaf_->size() ? std::string(leaf_->key(leaf_->size() - 1)) : std::string();
    uint32_t lastRec = leaf_->size() ? leaf_->recnos.back() : 0;
    bool haveLast = leaf_->size() > 0;
    uint64_t hops = 0, limit = tag_.file().fileEnd() / CdxPage::kSize + 1;
    while (idx_ >= leaf_->size()) {
      if (leaf_->right == kNoPage) {
        valid_ = false;
        return Status::ok();
      }
      if (++hops > limit) return tag_.corruptTree("zyklische Geschwisterverweise");
      std::shared_ptr<const TreeNode> next;
      ZEV_RETURN_IF_ERROR(hopTo(leaf_->right, true, next));
      uint32_t off = leaf_->right;
      if (haveLast && next->size() &&
          tag_.ordering().compareEntry(next->key(0), next->recnos[0], KeyProbe::at(lastKey, lastRec)) <= 0)
        return outOfOrder();
      setLeaf(off, next, 0);
    }
    load();
    return Status::ok();
  }

  // Moves to the entry before idx_ (idx_ may be size()), or to the end.
  Status stepBack() {
    if (idx_ > 0) {
      --idx_;
      load();
      return Status::ok();
    }
    std::string firstKey = leaf_->size() ? std::string(leaf_->key(0)) : std::string();
    uint32_t firstRec = leaf_->size() ? leaf_->recnos[0] : 0;
    bool haveFirst = leaf_->size() > 0;
    uint64_t hops = 0, limit = tag_.file().fileEnd() / CdxPage::kSize + 1;
    for (;;) {
      if (leaf_->left == kNoPage) {
        valid_ = false;
        return Status::ok();
      }
      if (++hops > limit) return tag_.corruptTree("zyklische Geschwisterverweise");
      std::shared_ptr<const TreeNode> prev;
      ZEV_RETURN_IF_ERROR(hopTo(leaf_->left, false, prev));
      uint32_t off = leaf_->left;
      if (haveFirst && prev->size() &&
          tag_.ordering().compareEntry(prev->key(prev->size() - 1), prev->recnos.back(),
                                       KeyProbe::at(firstKey, firstRec)) >= 0)
        return outOfOrder();
      setLeaf(off, prev, prev->size());
      if (idx_ > 0) {
        --idx_;
        load();
        return Status::ok();
      }
    }
  }

  CdxTag& tag_;
  std::shared_ptr<const TreeNode> leaf_;
  uint32_t leafOff_ = 0;
  size_t idx_ = 0;
  uint64_t gen_ = 0;
  uint64_t mod_ = 0;
};

}  // namespace

bool CdxTag::parseHeader(const uint8_t* b, Header& h, std::string* error) {
  h.root = le32(b);
  h.keyLength = le16(b + 12);
  h.options = b[14];
  h.descending = le16(b + 502) != 0;
  if (h.keyLength == 0 || h.keyLength > 240) {
    *error = "Schlüssellänge " + std::to_string(h.keyLength) + " nicht möglich";
    return false;
  }
  auto expr = [&](uint16_t pos, uint16_t len, std::string& out) {
    if (len == 0) {
      out.clear();
      return true;
    }
    if (pos + len > 512) return false;
    const char* p = reinterpret_cast<const char*>(b) + 512 + pos;
    out.assign(p, strnlen(p, len));
    return true;
  };
  if (!expr(le16(b + 508), le16(b + 510), h.keyExpression) || !expr(le16(b + 504), le16(b + 506), h.forExpression)) {
    *error = "Ausdruck liegt außerhalb des Tag-Kopfes";
    return false;
  }
  return true;
}

void CdxTag::formatHeader(const Header& h, bool fileHeader, uint8_t* out) {
  std::memset(out, 0, kHeaderSize);
  putLe32(out, h.root);
  putLe16(out + 12, h.keyLength);
  out[14] = h.options;
  out[15] = 0x01;
  putLe16(out + 16, kHeaderSize);
  putLe16(out + 18, CdxPage::kSize);
  if (fileHeader) std::memcpy(out + 20, "RCHB", 4);
  putLe16(out + 502, h.descending ? 1 : 0);
  size_t kl = h.keyExpression.size(), fl = h.forExpression.size();
  putLe16(out + 504, static_cast<uint16_t>(kl + 1));
  putLe16(out + 506, static_cast<uint16_t>(fl + 1));
  putLe16(out + 508, 0);
  putLe16(out + 510, static_cast<uint16_t>(kl + 1));
  std::memcpy(out + 512, h.keyExpression.data(), std::min<size_t>(kl, 510));
  if (kl + 1 + fl < 512) std::memcpy(out + 512 + kl + 1, h.forExpression.data(), fl);
}

CdxTag::CdxTag(PagedFile& file, uint32_t headerOffset, std::string name, Header header, KeyType type,
               Collation collation)
    : PageTree(kCachedPages),
      file_(file),
      headerOffset_(headerOffset),
      name_(std::move(name)),
      header_(std::move(header)),
      keyType_(type),
      ordering_(type == KeyType::Character, collation, false) {}

CdxTag::~CdxTag() = default;

void CdxTag::setKeyType(KeyType type, Collation collation) {
  keyType_ = type;
  ordering_ = KeyOrdering(type == KeyType::Character, collation, false);
  dropCache();
}

Result<uint32_t> CdxTag::readRoot() {
  uint8_t page[CdxPage::kSize];
  ZEV_RETURN_IF_ERROR(file_.readPage(headerOffset_, page));
  return le32(page);
}

bool CdxTag::decodePage(const uint8_t* page, TreeNode& out, std::string* error) {
  return CdxPage::decode(page, header_.keyLength, fillByte(), out, error);
}

Result<std::optional<uint64_t>> CdxTag::leafCountOfPage(uint32_t off, const uint8_t* page) {
  if (!(le16(page) & CdxPage::kLeaf)) return std::optional<uint64_t>();
  uint64_t keys = le16(page + 2);
  if (keys * 3 > CdxPage::kLeafSpace) return corruptPage(off, "Schlüsselanzahl passt nicht in die Seite");
  return std::optional<uint64_t>(keys);
}

bool CdxTag::fits(const TreeNode& n) const {
  if (n.leaf) return CdxPage::leafBytes(n, fillByte(), 0, n.size()) <= CdxPage::kLeafSpace;
  return n.size() <= CdxPage::interiorCapacity(header_.keyLength);
}

Status CdxTag::store(uint32_t off, TreeNode n) {
  n.attr = static_cast<uint16_t>((n.leaf ? CdxPage::kLeaf : 0) | (off == root_ ? CdxPage::kRoot : 0));
  uint8_t page[CdxPage::kSize];
  if (n.leaf) {
    if (!CdxPage::encodeLeaf(n, fillByte(), page)) return corruptPage(off, "Blattseite läuft über");
  } else {
    if (n.size() > CdxPage::interiorCapacity(header_.keyLength)) return corruptPage(off, "innere Seite läuft über");
    CdxPage::encodeInterior(n, page);
  }
  file_.stage(off, page, sizeof page);
  remember(off, std::move(n));
  return Status::ok();
}

Status CdxTag::setRoot(uint32_t off) {
  root_ = off;
  uint8_t page[CdxPage::kSize];
  ZEV_RETURN_IF_ERROR(file_.readPage(headerOffset_, page));
  putLe32(page, off);
  file_.stage(headerOffset_, page, sizeof page);
  header_.root = off;
  changed();
  return Status::ok();
}

size_t CdxTag::childFor(const TreeNode& n, const KeyProbe& probe) const {
  return std::min(lowerBound(n, ordering_, probe), n.size() - 1);
}

std::unique_ptr<TreeIterator> CdxTag::iterator() { return std::make_unique<CdxIterator>(*this); }

Result<bool> CdxTag::containsKey(std::string_view key) {
  CdxIterator it(*this);
  ZEV_RETURN_IF_ERROR(it.seek(KeyProbe::before(key)));
  return it.valid() && ordering_.compare(it.key(), key) == 0;
}

Result<bool> CdxTag::insert(std::string_view keyIn, uint32_t recno) {
  std::string key(keyIn.substr(0, header_.keyLength));
  key.resize(header_.keyLength, static_cast<char>(fillByte()));
  WriteTxn txn(file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  if (unique()) {
    ZEV_ASSIGN_OR_RETURN(auto has, containsKey(key));
    if (has) {
      ZEV_RETURN_IF_ERROR(txn.commit());
      return false;
    }
  }
  Change c;
  ZEV_RETURN_IF_ERROR(insertInto(root_, 0, key, recno, c));
  if (c.split) return corruptPage(root_, "Wurzel wurde nicht geteilt");
  ZEV_RETURN_IF_ERROR(txn.commit());
  return c.found;
}

Status CdxTag::insertInto(uint32_t off, int depth, std::string_view key, uint32_t recno, Change& out) {
  if (depth > kMaxDepth) return corruptTree("zyklische Seitenverweise");
  ZEV_ASSIGN_OR_RETURN(auto np, node(off));
  TreeNode n = *np;
  stale(off);
  KeyProbe probe = KeyProbe::at(key, recno);
  bool appending = false;
  if (n.leaf) {
    size_t pos = lowerBound(n, ordering_, probe);
    if (pos < n.size() && n.recnos[pos] == recno && ordering_.compare(n.key(pos), key) == 0) {
      out.found = false;
      return Status::ok();
    }
    n.insertEntry(pos, key, recno);
    appending = pos + 1 == n.size() && n.right == kNoPage;
  } else {
    size_t i = childFor(n, probe);
    Change c;
    ZEV_RETURN_IF_ERROR(insertInto(n.children[i], depth + 1, key, recno, c));
    if (!c.found) {
      out.found = false;
      return Status::ok();
    }
    bool changed = false;
    if (n.key(i) != c.maxKey || n.recnos[i] != c.maxRecno) {
      n.setKey(i, c.maxKey);
      n.recnos[i] = c.maxRecno;
      changed = true;
    }
    if (c.split) {
      n.insertEntry(i + 1, c.rightMaxKey, c.rightMaxRecno);
      n.children.insert(n.children.begin() + static_cast<std::ptrdiff_t>(i + 1), c.rightOff);
      appending = i + 2 == n.size() && n.right == kNoPage;
      changed = true;
    }
    if (!changed) {
      out.maxKey.assign(n.key(n.size() - 1));
      out.maxRecno = n.recnos.back();
      return Status::ok();
    }
  }
  if (fits(n)) {
    out.maxKey.assign(n.key(n.size() - 1));
    out.maxRecno = n.recnos.back();
    return store(off, std::move(n));
  }
  return splitNode(off, n, appending, out);
}

Status CdxTag::splitNode(uint32_t off, TreeNode& n, bool appending, Change& out) {
  size_t count = n.size();
  size_t s = count / 2;
  if (appending) {
    s = count - 1;
  } else if (n.leaf) {
    // Split where both halves take about the same bytes: stored lengths
    // after the previous key, or as the first key of a page, with prefix
    // sums and the greatest record number on either side.
    const uint8_t fill = fillByte();
    std::vector<size_t> follow(count), first(count), sum(count + 1, 0);
    std::vector<uint32_t> maxLeft(count + 1, 0), maxRight(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
      first[i] = CdxPage::storedLength(std::string_view(), n.key(i), fill);
      follow[i] = i ? CdxPage::storedLength(n.key(i - 1), n.key(i), fill) : first[i];
      sum[i + 1] = sum[i] + follow[i];
      maxLeft[i + 1] = std::max(maxLeft[i], n.recnos[i]);
    }
    for (size_t i = count; i-- > 0;) maxRight[i] = std::max(maxRight[i + 1], n.recnos[i]);
    size_t best = SIZE_MAX;
    for (size_t cand = 1; cand < count; ++cand) {
      size_t a = sum[cand] + cand * static_cast<size_t>(CdxPage::bytesPerEntry(n.keyLen, maxLeft[cand]));
      size_t b = first[cand] + sum[count] - sum[cand + 1] +
                 (count - cand) * static_cast<size_t>(CdxPage::bytesPerEntry(n.keyLen, maxRight[cand]));
      if (a > CdxPage::kLeafSpace || b > CdxPage::kLeafSpace) continue;
      size_t diff = a > b ? a - b : b - a;
      if (diff < best) {
        best = diff;
        s = cand;
      }
    }
  }
  ZEV_ASSIGN_OR_RETURN(auto newOff, file_.allocatePage());
  TreeNode right;
  right.leaf = n.leaf;
  right.keyLen = n.keyLen;
  n.moveTail(s, right, !n.leaf);
  right.left = off;
  right.right = n.right;
  n.right = newOff;
  if (right.right != kNoPage) {
    ZEV_ASSIGN_OR_RETURN(auto nb, node(right.right));
    if (nb->left != off) return corruptPage(right.right, "Geschwisterverweis passt nicht");
    TreeNode neighbour = *nb;
    neighbour.left = newOff;
    ZEV_RETURN_IF_ERROR(store(right.right, std::move(neighbour)));
  }
  std::string leftMax(n.key(n.size() - 1)), rightMax(right.key(right.size() - 1));
  uint32_t leftRec = n.recnos.back(), rightRec = right.recnos.back();
  if (off == root_) {
    ZEV_ASSIGN_OR_RETURN(auto rootOff, file_.allocatePage());
    TreeNode r;
    r.leaf = false;
    r.keyLen = n.keyLen;
    r.insertEntry(0, leftMax, leftRec);
    r.children.push_back(off);
    r.insertEntry(1, rightMax, rightRec);
    r.children.push_back(newOff);
    ZEV_RETURN_IF_ERROR(setRoot(rootOff));
    ZEV_RETURN_IF_ERROR(store(off, std::move(n)));
    ZEV_RETURN_IF_ERROR(store(newOff, std::move(right)));
    ZEV_RETURN_IF_ERROR(store(rootOff, std::move(r)));
    out.maxKey = rightMax;
    out.maxRecno = rightRec;
    return Status::ok();
  }
  ZEV_RETURN_IF_ERROR(store(off, std::move(n)));
  ZEV_RETURN_IF_ERROR(store(newOff, std::move(right)));
  out.maxKey = leftMax;
  out.maxRecno = leftRec;
  out.split = true;
  out.rightOff = newOff;
  out.rightMaxKey = rightMax;
  out.rightMaxRecno = rightRec;
  return Status::ok();
}

Result<bool> CdxTag::remove(std::string_view keyIn, uint32_t recno) {
  std::string key(keyIn.substr(0, header_.keyLength));
  key.resize(header_.keyLength, static_cast<char>(fillByte()));
  WriteTxn txn(file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  Change c;
  ZEV_RETURN_IF_ERROR(removeFrom(root_, 0, key, recno, c));
  if (c.found) ZEV_RETURN_IF_ERROR(collapseRoot());
  ZEV_RETURN_IF_ERROR(txn.commit());
  return c.found;
}

Status CdxTag::unlinkPage(const TreeNode& n) {
  if (n.left != kNoPage) {
    ZEV_ASSIGN_OR_RETURN(auto l, node(n.left));
    TreeNode left = *l;
    left.right = n.right;
    ZEV_RETURN_IF_ERROR(store(n.left, std::move(left)));
  }
  if (n.right != kNoPage) {
    ZEV_ASSIGN_OR_RETURN(auto r, node(n.right));
    TreeNode right = *r;
    right.left = n.left;
    ZEV_RETURN_IF_ERROR(store(n.right, std::move(right)));
  }
  return Status::ok();
}

Status CdxTag::removeFrom(uint32_t off, int depth, std::string_view key, uint32_t recno, Change& out) {
  if (depth > kMaxDepth) return corruptTree("zyklische Seitenverweise");
  ZEV_ASSIGN_OR_RETURN(auto np, node(off));
  TreeNode n = *np;
  KeyProbe probe = KeyProbe::at(key, recno);
  if (n.leaf) {
    size_t pos = lowerBound(n, ordering_, probe);
    if (pos == n.size() || n.recnos[pos] != recno || ordering_.compare(n.key(pos), key) != 0) {
      out.found = false;
      return Status::ok();
    }
    n.eraseEntry(pos);
  } else {
    size_t i = childFor(n, probe);
    Change c;
    ZEV_RETURN_IF_ERROR(removeFrom(n.children[i], depth + 1, key, recno, c));
    if (!c.found) {
      out.found = false;
      return Status::ok();
    }
    if (c.empty) {
      n.eraseEntry(i);
      n.children.erase(n.children.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      n.setKey(i, c.maxKey);
      n.recnos[i] = c.maxRecno;
      ZEV_RETURN_IF_ERROR(tryMerge(n, i));
    }
  }
  stale(off);
  if (n.size() == 0 && off != root_) {
    ZEV_RETURN_IF_ERROR(unlinkPage(n));
    forget(off);
    file_.freePage(off);
    changed();
    out.empty = true;
    return Status::ok();
  }
  if (n.size() == 0) {
    n.leaf = true;  // an emptied root becomes an empty leaf
    n.children.clear();
  } else {
    out.maxKey.assign(n.key(n.size() - 1));
    out.maxRecno = n.recnos.back();
  }
  return store(off, std::move(n));
}

Status CdxTag::tryMerge(TreeNode& parent, size_t i) {
  size_t j;
  if (i + 1 < parent.size()) j = i + 1;
  else if (i > 0) j = i - 1;
  else return Status::ok();
  size_t a = std::min(i, j), b = std::max(i, j);
  uint32_t offA = parent.children[a], offB = parent.children[b];
  ZEV_ASSIGN_OR_RETURN(auto na, node(offA));
  ZEV_ASSIGN_OR_RETURN(auto nb, node(offB));
  if (na->right != offB || nb->left != offA || na->leaf != nb->leaf) return Status::ok();
  TreeNode merged = *na;
  const TreeNode& right = *nb;
  merged.keys += right.keys;
  merged.recnos.insert(merged.recnos.end(), right.recnos.begin(), right.recnos.end());
  merged.children.insert(merged.children.end(), right.children.begin(), right.children.end());
  if (!fits(merged)) return Status::ok();
  merged.right = right.right;
  if (right.right != kNoPage) {
    ZEV_ASSIGN_OR_RETURN(auto far, node(right.right));
    TreeNode f = *far;
    f.left = offA;
    ZEV_RETURN_IF_ERROR(store(right.right, std::move(f)));
  }
  ZEV_RETURN_IF_ERROR(store(offA, std::move(merged)));
  forget(offB);
  file_.freePage(offB);
  parent.setKey(a, parent.key(b));
  parent.recnos[a] = parent.recnos[b];
  parent.eraseEntry(b);
  parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(b));
  return Status::ok();
}

Status CdxTag::collapseRoot() {
  for (int guard = 0; guard < kMaxDepth; ++guard) {
    ZEV_ASSIGN_OR_RETURN(auto r, node(root_));
    if (r->leaf || r->size() != 1) return Status::ok();
    uint32_t old = root_, child = r->children[0];
    ZEV_ASSIGN_OR_RETURN(auto c, node(child));
    TreeNode n = *c;
    n.left = n.right = kNoPage;
    ZEV_RETURN_IF_ERROR(setRoot(child));
    ZEV_RETURN_IF_ERROR(store(child, std::move(n)));
    forget(old);
    file_.freePage(old);
  }
  return Status::ok();
}

Status CdxTag::clear() {
  WriteTxn txn(file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  freeTree();
  ZEV_ASSIGN_OR_RETURN(auto off, file_.allocatePage());
  ZEV_RETURN_IF_ERROR(setRoot(off));
  TreeNode empty;
  empty.keyLen = header_.keyLength;
  ZEV_RETURN_IF_ERROR(store(off, std::move(empty)));
  return txn.commit();
}

Status CdxTag::build(const KeyBatch& batch, const BuildOptions& options) {
  WriteTxn txn(file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  if (batch.keyLength() != header_.keyLength) return Status::invalid("Schlüssellänge passt nicht zum Tag " + name_);
  ZEV_RETURN_IF_ERROR(batch.status());
  SortedKeys sorted = batch.sorted(ordering_, unique());
  if (options.cancelled()) return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
  freeTree();

  const uint8_t fill = fillByte();
  const uint16_t kl = header_.keyLength;
  const int bpe = CdxPage::bytesPerEntry(kl, batch.maxRecno());
  const size_t pagesKept = std::max<size_t>(16, BuildMemory::limit() / 8 / CdxPage::kSize);
  const size_t capacity = CdxPage::interiorCapacity(kl);
  struct Level {
    TreeNode node;
    uint32_t off = 0;
    size_t used = 0;
  };
  std::vector<Level> levels;
  uint8_t page[CdxPage::kSize];

  auto write = [&](TreeNode& n, uint32_t off, bool root) -> Status {
    n.attr = static_cast<uint16_t>((n.leaf ? CdxPage::kLeaf : 0) | (root ? CdxPage::kRoot : 0));
    if (n.leaf) {
      if (!CdxPage::encodeLeaf(n, fill, page, bpe)) return corruptPage(off, "Blattseite läuft über");
    } else {
      CdxPage::encodeInterior(n, page);
    }
    file_.stage(off, page, sizeof page);
    // Full pages go to the file when they take an eighth of the memory
    // limit, instead of waiting in memory for the commit.
    if (file_.stagedPages() >= pagesKept) return file_.writeGrowingPages();
    return Status::ok();
  };
  auto fresh = [&](size_t lv, uint32_t left) -> Status {
    auto off = file_.allocatePage();
    if (!off) return off.status();
    Level& L = levels[lv];
    L.node = TreeNode{};
    L.node.leaf = lv == 0;
    L.node.keyLen = kl;
    L.node.left = left;
    L.off = *off;
    L.used = 0;
    return Status::ok();
  };
  // Appends an entry to a level, closing its page first when it is full.
  std::function<Status(size_t, std::string_view, uint32_t, uint32_t)> emit =
      [&](size_t lv, std::string_view key, uint32_t recno, uint32_t child) -> Status {
    if (levels.size() <= lv) {
      levels.emplace_back();
      ZEV_RETURN_IF_ERROR(fresh(lv, kNoPage));
    }
    bool leaf = lv == 0;
    auto need = [&]() {
      const TreeNode& n = levels[lv].node;
      return bpe + CdxPage::storedLength(n.size() ? n.key(n.size() - 1) : std::string_view(), key, fill);
    };
    bool full = leaf ? levels[lv].used + need() > CdxPage::kLeafSpace : levels[lv].node.size() >= capacity;
    if (full) {
      uint32_t oldOff = levels[lv].off;
      TreeNode done = std::move(levels[lv].node);
      ZEV_RETURN_IF_ERROR(fresh(lv, oldOff));
      done.right = levels[lv].off;
      ZEV_RETURN_IF_ERROR(write(done, oldOff, false));
      std::string maxKey(done.key(done.size() - 1));
      ZEV_RETURN_IF_ERROR(emit(lv + 1, maxKey, done.recnos.back(), oldOff));
    }
    Level& L = levels[lv];
    if (leaf) L.used += need();
    L.node.insertEntry(L.node.size(), key, recno);
    if (!leaf) L.node.children.push_back(child);
    return Status::ok();
  };

  uint64_t total = batch.size(), done = 0;
  while (sorted.next()) {
    ZEV_RETURN_IF_ERROR(emit(0, sorted.key(), sorted.recno(), 0));
    if (++done % 4096 == 0) {
      if (options.cancelled()) return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
      if (options.progress) options.progress(done, total);
    }
  }
  ZEV_RETURN_IF_ERROR(sorted.status());
  uint32_t rootOff;
  if (levels.empty()) {
    ZEV_ASSIGN_OR_RETURN(auto off, file_.allocatePage());
    TreeNode empty;
    empty.keyLen = kl;
    ZEV_RETURN_IF_ERROR(write(empty, off, true));
    rootOff = off;
  } else {
    for (size_t lv = 0;; ++lv) {
      bool top = lv + 1 == levels.size();
      TreeNode n = std::move(levels[lv].node);
      uint32_t off = levels[lv].off;
      n.right = kNoPage;
      ZEV_RETURN_IF_ERROR(write(n, off, top));
      if (top) {
        rootOff = off;
        break;
      }
      std::string maxKey(n.key(n.size() - 1));
      ZEV_RETURN_IF_ERROR(emit(lv + 1, maxKey, n.recnos.back(), off));
    }
  }
  ZEV_RETURN_IF_ERROR(setRoot(rootOff));
  dropCache();
  if (options.progress) options.progress(total, total);
  return txn.commit();
}

}  // namespace zev::xbase::idx
