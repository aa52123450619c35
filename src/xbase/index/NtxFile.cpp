#include "xbase/index/NtxFile.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "xbase/index/SortedKeys.h"

namespace zev::xbase::idx {

namespace {

using bytes::le16;
using bytes::le32;
using bytes::putLe16;
using bytes::putLe32;

std::string cString(const uint8_t* p, size_t max) {
  const char* c = reinterpret_cast<const char*>(p);
  return std::string(c, strnlen(c, max));
}

bool sameEntry(const TreeNode& n, size_t i, const KeyOrdering& o, std::string_view key, uint32_t recno) {
  return i < n.size() && n.recnos[i] == recno && o.compare(n.key(i), key) == 0;
}

// Position in the B-tree as the path from the root. The top frame's index
// is the current entry; every frame below it holds the child it went into.
class NtxIterator final : public TreeIterator {
 public:
  explicit NtxIterator(NtxFile& f) : f_(f) {}

  Status first() override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    path_.clear();
    ZEV_RETURN_IF_ERROR(down(f_.root(), false));
    return settleForward();
  }

  Status last() override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    path_.clear();
    ZEV_RETURN_IF_ERROR(down(f_.root(), true));
    return settleBackward();
  }

  Status seek(const KeyProbe& probe) override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    return descend(probe);
  }

  Status next() override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    if (!valid_) return Status::ok();
    bool displaced = false;
    ZEV_RETURN_IF_ERROR(revalidate(displaced));
    if (displaced || !valid_) return Status::ok();
    const std::string fromKey = key_;
    const uint32_t fromRecno = recno_;
    Frame& top = path_.back();
    if (!top.node->leaf) {
      ++top.idx;
      ZEV_RETURN_IF_ERROR(down(top.node->children[top.idx], false));
    } else {
      ++top.idx;
    }
    ZEV_RETURN_IF_ERROR(settleForward());
    if (!steppedInOrder(f_.ordering(), fromKey, fromRecno, true)) return outOfOrder();
    return Status::ok();
  }

  Status prev() override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    if (!valid_) return last();
    bool displaced = false;
    ZEV_RETURN_IF_ERROR(revalidate(displaced));
    if (!valid_) return last();
    const std::string fromKey = key_;
    const uint32_t fromRecno = recno_;
    Frame& top = path_.back();
    if (!top.node->leaf) ZEV_RETURN_IF_ERROR(down(top.node->children[top.idx], true));
    ZEV_RETURN_IF_ERROR(settleBackward());
    if (!steppedInOrder(f_.ordering(), fromKey, fromRecno, false)) return outOfOrder();
    return Status::ok();
  }

  Status recheck(bool& displaced) override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    displaced = false;
    if (!valid_) return Status::ok();
    return revalidate(displaced);
  }

  Result<uint64_t> rank() override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    if (!valid_) return f_.count();
    bool displaced = false;
    ZEV_RETURN_IF_ERROR(revalidate(displaced));
    if (!valid_) return f_.count();
    uint64_t total = 0;
    for (size_t level = 0; level < path_.size(); ++level) {
      const Frame& fr = path_[level];
      bool top = level + 1 == path_.size();
      size_t children = fr.node->leaf ? 0 : (top ? fr.idx + 1 : fr.idx);
      for (size_t j = 0; j < children; ++j) {
        ZEV_ASSIGN_OR_RETURN(auto c, f_.subtreeCount(fr.node->children[j], static_cast<int>(level) + 1));
        total += c;
      }
      total += fr.idx;
    }
    return total;
  }

  Status seekRank(uint64_t r) override {
    ReadLock lock(f_.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(f_.refresh());
    path_.clear();
    valid_ = false;
    uint32_t off = f_.root();
    for (int depth = 0; depth <= NtxFile::kMaxDepth; ++depth) {
      ZEV_ASSIGN_OR_RETURN(auto n, f_.node(off));
      const TreeNode& node = *n;
      if (node.leaf) {
        if (r >= node.size()) return Status::ok();
        path_.push_back({off, n, static_cast<size_t>(r)});
        return load();
      }
      bool descended = false;
      for (size_t j = 0; j <= node.size(); ++j) {
        ZEV_ASSIGN_OR_RETURN(auto c, f_.subtreeCount(node.children[j], depth + 1));
        if (r < c) {
          path_.push_back({off, n, j});
          off = node.children[j];
          descended = true;
          break;
        }
        r -= c;
        if (j < node.size()) {
          if (r == 0) {
            path_.push_back({off, n, j});
            return load();
          }
          --r;
        }
      }
      if (!descended) return Status::ok();
    }
    return f_.corruptTree("zyklische Seitenverweise");
  }

 private:
  Status outOfOrder() { return f_.corruptTree("Schlüsselreihenfolge gestört"); }

  struct Frame {
    uint32_t off;
    std::shared_ptr<const TreeNode> node;
    size_t idx;
  };

  Status load() {
    const Frame& top = path_.back();
    valid_ = true;
    key_.assign(top.node->key(top.idx));
    recno_ = top.node->recnos[top.idx];
    gen_ = f_.file().generation();
    mod_ = f_.modCount();
    return Status::ok();
  }

  // Pushes the path from `off` down to its first (or last) leaf.
  Status down(uint32_t off, bool rightmost) {
    for (;;) {
      if (path_.size() > NtxFile::kMaxDepth) return f_.corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto n, f_.node(off));
      size_t idx = rightmost ? n->size() : 0;
      path_.push_back({off, n, idx});
      if (n->leaf) return Status::ok();
      off = n->children[idx];
    }
  }

  Status descend(const KeyProbe& probe) {
    path_.clear();
    uint32_t off = f_.root();
    for (;;) {
      if (path_.size() > NtxFile::kMaxDepth) return f_.corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto n, f_.node(off));
      size_t i = lowerBound(*n, f_.ordering(), probe);
      path_.push_back({off, n, i});
      if (n->leaf) break;
      off = n->children[i];
    }
    return settleForward();
  }

  // The top frame points at an entry index that may be one past its keys.
  Status settleForward() {
    while (!path_.empty() && path_.back().idx >= path_.back().node->size()) path_.pop_back();
    if (path_.empty()) {
      valid_ = false;
      return Status::ok();
    }
    return load();
  }

  // The top frame (a leaf, or where a subtree was left) has its index just
  // after the entry wanted.
  Status settleBackward() {
    while (!path_.empty() && path_.back().idx == 0) path_.pop_back();
    if (path_.empty()) {
      valid_ = false;
      return Status::ok();
    }
    --path_.back().idx;
    return load();
  }

  Status revalidate(bool& displaced) {
    displaced = false;
    if (gen_ == f_.file().generation() && mod_ == f_.modCount()) return Status::ok();
    std::string key = key_;
    uint32_t recno = recno_;
    ZEV_RETURN_IF_ERROR(descend(KeyProbe::at(key, recno)));
    displaced = !valid_ || key_ != key || recno_ != recno;
    return Status::ok();
  }

  NtxFile& f_;
  std::vector<Frame> path_;
  uint64_t gen_ = 0;
  uint64_t mod_ = 0;
};

}  // namespace

PagedFileLayout NtxFile::layout() {
  PagedFileLayout l;
  l.pageSize = NtxPage::kSize;
  l.lockOffset = 1000000000;
  l.freeHeadOffset = 8;
  l.counterOffset = 2;
  l.counterBytes = 2;
  l.counterBigEndian = false;
  l.counterSkipsZero = true;
  l.bumpWhenExclusive = true;
  l.stampOffset = 2;
  l.stampLength = 10;
  return l;
}

NtxHeaderCheck NtxFile::checkHeader(const uint8_t* b, size_t size) {
  NtxHeaderCheck r;
  auto fail = [&](NtxHeaderCheck::Outcome o, const char* why) {
    r.outcome = o;
    r.reason = why;
    return r;
  };
  if (size < kHeaderCheckSize) return fail(NtxHeaderCheck::Outcome::TooSmall, "Datei zu klein");
  r.keyExpression = cString(b + 22, 256);
  if (le16(b) < 1) return fail(NtxHeaderCheck::Outcome::BadSignature, "Kennzeichnungstyp falsch");
  if (le16(b + 2) < 1) return fail(NtxHeaderCheck::Outcome::BadVersion, "Versionsnummer falsch");
  if (le32(b + 4) < NtxPage::kSize)
    return fail(NtxHeaderCheck::Outcome::BadRootOffset, "Offset der ersten Indexseite nicht möglich");
  if (le16(b + 12) != le16(b + 14) + 8u) return fail(NtxHeaderCheck::Outcome::BadKeySize, "Schlüssellänge nicht möglich");
  return r;
}

NtxHeaderCheck NtxFile::checkFile(Platform& platform, const std::filesystem::path& path) {
  auto f = platform.open(path, OpenMode::ReadOnly);
  if (!f) {
    NtxHeaderCheck r;
    r.outcome = NtxHeaderCheck::Outcome::CannotOpen;
    r.reason = f.status().message();
    return r;
  }
  uint8_t b[kHeaderCheckSize];
  size_t got = 0;
  Status s = (*f)->read(0, b, sizeof b, &got);
  if (!s) {
    NtxHeaderCheck r;
    r.outcome = NtxHeaderCheck::Outcome::CannotOpen;
    r.reason = s.message();
    return r;
  }
  return checkHeader(b, got);
}

bool NtxFile::parseHeader(const uint8_t* b, Header& h, std::string* error) {
  NtxHeaderCheck c = checkHeader(b, NtxPage::kSize);
  if (!c.ok()) {
    *error = c.reason;
    return false;
  }
  h.signature = le16(b);
  h.version = le16(b + 2);
  h.root = le32(b + 4);
  h.freeHead = le32(b + 8);
  h.itemSize = le16(b + 12);
  h.keyLength = le16(b + 14);
  h.decimals = le16(b + 16);
  h.maxItems = le16(b + 18);
  h.halfItems = le16(b + 20);
  h.keyExpression = cString(b + 22, 256);
  h.unique = b[278] != 0;
  h.descending = b[280] != 0;
  h.forExpression = cString(b + 282, 256);
  h.tagName = cString(b + 538, 12);
  if (h.keyLength == 0 || h.maxItems < 2 ||
      2u + (h.maxItems + 1u) * 2u + (h.maxItems + 1u) * h.itemSize > NtxPage::kSize) {
    *error = "Schlüssellänge nicht möglich";
    return false;
  }
  return true;
}

void NtxFile::formatHeader(const Header& h, uint8_t* out) {
  std::memset(out, 0, NtxPage::kSize);
  putLe16(out, h.signature);
  putLe16(out + 2, h.version);
  putLe32(out + 4, h.root);
  putLe32(out + 8, h.freeHead);
  putLe16(out + 12, h.itemSize);
  putLe16(out + 14, h.keyLength);
  putLe16(out + 16, h.decimals);
  putLe16(out + 18, h.maxItems);
  putLe16(out + 20, h.halfItems);
  std::memcpy(out + 22, h.keyExpression.data(), std::min<size_t>(h.keyExpression.size(), 255));
  out[278] = h.unique ? 1 : 0;
  out[280] = h.descending ? 1 : 0;
  std::memcpy(out + 282, h.forExpression.data(), std::min<size_t>(h.forExpression.size(), 255));
  std::memcpy(out + 538, h.tagName.data(), std::min<size_t>(h.tagName.size(), 11));
}

NtxFile::NtxFile(std::unique_ptr<PagedFile> file, Header header, const NtxOpenOptions& options)
    : PageTree(kCachedPages),
      file_(std::move(file)),
      header_(std::move(header)),
      keyType_(options.keyType),
      ordering_(true, options.collation, header_.descending) {}

NtxFile::~NtxFile() = default;

std::string NtxFile::tagName() const {
  if (!header_.tagName.empty()) return header_.tagName;
  std::string s = file_->path().stem().string();
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

Result<std::unique_ptr<NtxFile>> NtxFile::open(Platform& platform, const std::filesystem::path& path,
                                               const NtxOpenOptions& options) {
  ZEV_ASSIGN_OR_RETURN(auto pf, PagedFile::open(platform, path, layout(), options));
  uint8_t head[NtxPage::kSize];
  {
    ReadLock lock(*pf);
    ZEV_RETURN_IF_ERROR(lock.status());
    ZEV_RETURN_IF_ERROR(pf->read(0, head, sizeof head));
  }
  Header h;
  std::string error;
  if (!parseHeader(head, h, &error)) return pf->corrupt(error);
  std::unique_ptr<NtxFile> f(new NtxFile(std::move(pf), h, options));
  ReadLock lock(*f->file_);
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(f->refresh());
  return f;
}

Result<std::unique_ptr<NtxFile>> NtxFile::create(Platform& platform, const std::filesystem::path& path,
                                                 const TagSpec& spec, const NtxOpenOptions& options) {
  if (spec.keyLength == 0 || NtxPage::maxItems(spec.keyLength) < 2)
    return Status::invalid("Die Schlüssellänge " + std::to_string(spec.keyLength) + " ist für NTX nicht möglich.");
  if (spec.keyExpression.size() > 255 || spec.forExpression.size() > 255)
    return Status::invalid("Der Schlüsselausdruck ist für NTX zu lang.");
  Header h;
  h.signature = static_cast<uint16_t>(0x0006 | (spec.forExpression.empty() ? 0 : 0x0001));
  h.version = 1;
  h.root = NtxPage::kSize;
  h.itemSize = static_cast<uint16_t>(spec.keyLength + 8);
  h.keyLength = spec.keyLength;
  h.decimals = spec.decimals;
  h.maxItems = NtxPage::maxItems(spec.keyLength);
  h.halfItems = static_cast<uint16_t>(h.maxItems / 2);
  h.keyExpression = spec.keyExpression;
  h.unique = spec.unique;
  h.descending = spec.descending;
  h.forExpression = spec.forExpression;
  std::string stem = path.stem().string();
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::string name = spec.name;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!name.empty() && name != stem) h.tagName = name;
  std::vector<uint8_t> bytes(2 * NtxPage::kSize);
  formatHeader(h, bytes.data());
  TreeNode empty;
  empty.keyLen = spec.keyLength;
  empty.children.push_back(0);
  NtxPage::encode(empty, h.maxItems, bytes.data() + NtxPage::kSize);
  ZEV_ASSIGN_OR_RETURN(auto pf, PagedFile::create(platform, path, layout(), options, bytes));
  NtxOpenOptions o = options;
  o.keyType = spec.keyType;
  std::unique_ptr<NtxFile> f(new NtxFile(std::move(pf), h, o));
  ReadLock lock(*f->file_);
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(f->refresh());
  return f;
}

Status NtxFile::remove(Platform& platform, const std::filesystem::path& path) {
  Status s = platform.remove(path);
  if (!s && s.code() != StatusCode::NotFound)
    return Status(s.code(), "Die Indexdatei " + path.filename().string() + " lässt sich nicht löschen. " + s.message());
  return s;
}

Result<uint32_t> NtxFile::readRoot() {
  uint8_t page[NtxPage::kSize];
  ZEV_RETURN_IF_ERROR(file_->readPage(0, page));
  return le32(page + 4);
}

bool NtxFile::decodePage(const uint8_t* page, TreeNode& out, std::string* error) {
  return NtxPage::decode(page, header_.keyLength, header_.maxItems, out, error);
}

Status NtxFile::store(uint32_t off, TreeNode n) {
  if (n.size() > header_.maxItems) return corruptPage(off, "Seite läuft über");
  if (n.leaf) n.children.assign(n.size() + 1, 0);
  uint8_t page[NtxPage::kSize];
  NtxPage::encode(n, header_.maxItems, page);
  file_->stage(off, page, sizeof page);
  remember(off, std::move(n));
  return Status::ok();
}

Status NtxFile::setRoot(uint32_t off) {
  root_ = off;
  header_.root = off;
  uint8_t page[NtxPage::kSize];
  ZEV_RETURN_IF_ERROR(file_->readPage(0, page));
  putLe32(page + 4, off);
  file_->stage(0, page, sizeof page);
  changed();
  return Status::ok();
}

std::unique_ptr<TreeIterator> NtxFile::iterator() { return std::make_unique<NtxIterator>(*this); }

Result<bool> NtxFile::containsKey(std::string_view key) {
  NtxIterator it(*this);
  ZEV_RETURN_IF_ERROR(it.seek(KeyProbe::before(key)));
  return it.valid() && ordering_.compare(it.key(), key) == 0;
}

Result<bool> NtxFile::insert(std::string_view keyIn, uint32_t recno) {
  std::string key(keyIn.substr(0, header_.keyLength));
  key.resize(header_.keyLength, ' ');
  WriteTxn txn(*file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  if (unique()) {
    ZEV_ASSIGN_OR_RETURN(auto has, containsKey(key));
    if (has) {
      ZEV_RETURN_IF_ERROR(txn.commit());
      return false;
    }
  }
  Split s;
  ZEV_RETURN_IF_ERROR(insertInto(root_, 0, key, recno, s));
  ZEV_RETURN_IF_ERROR(txn.commit());
  return s.found;
}

Status NtxFile::insertInto(uint32_t off, int depth, std::string_view key, uint32_t recno, Split& out) {
  if (depth > kMaxDepth) return corruptTree("zyklische Seitenverweise");
  ZEV_ASSIGN_OR_RETURN(auto np, node(off));
  TreeNode n = *np;
  size_t pos = lowerBound(n, ordering_, KeyProbe::at(key, recno));
  if (sameEntry(n, pos, ordering_, key, recno)) {
    out.found = false;
    return Status::ok();
  }
  if (n.leaf) {
    n.insertEntry(pos, key, recno);
    n.children.assign(n.size() + 1, 0);
  } else {
    Split sub;
    ZEV_RETURN_IF_ERROR(insertInto(n.children[pos], depth + 1, key, recno, sub));
    stale(off);
    if (!sub.found) {
      out.found = false;
      return Status::ok();
    }
    if (!sub.split) return Status::ok();
    n.insertEntry(pos, sub.key, sub.recno);
    n.children.insert(n.children.begin() + static_cast<std::ptrdiff_t>(pos + 1), sub.rightOff);
  }
  if (n.size() <= header_.maxItems) return store(off, std::move(n));

  // Split around the middle key, which moves up.
  size_t mid = n.size() / 2;
  TreeNode right;
  right.leaf = n.leaf;
  right.keyLen = n.keyLen;
  right.keys.assign(n.keys, (mid + 1) * n.keyLen, std::string::npos);
  right.recnos.assign(n.recnos.begin() + static_cast<std::ptrdiff_t>(mid + 1), n.recnos.end());
  right.children.assign(n.children.begin() + static_cast<std::ptrdiff_t>(mid + 1), n.children.end());
  std::string midKey(n.key(mid));
  uint32_t midRec = n.recnos[mid];
  n.keys.resize(mid * n.keyLen);
  n.recnos.resize(mid);
  n.children.resize(mid + 1);
  auto rightOff = file_->allocatePage();
  if (!rightOff) return rightOff.status();
  ZEV_RETURN_IF_ERROR(store(off, std::move(n)));
  ZEV_RETURN_IF_ERROR(store(*rightOff, std::move(right)));
  if (off == root_) {
    ZEV_ASSIGN_OR_RETURN(auto rootOff, file_->allocatePage());
    TreeNode r;
    r.leaf = false;
    r.keyLen = header_.keyLength;
    r.insertEntry(0, midKey, midRec);
    r.children = {off, *rightOff};
    ZEV_RETURN_IF_ERROR(store(rootOff, std::move(r)));
    return setRoot(rootOff);
  }
  out.split = true;
  out.key = midKey;
  out.recno = midRec;
  out.rightOff = *rightOff;
  return Status::ok();
}

Result<bool> NtxFile::remove(std::string_view keyIn, uint32_t recno) {
  std::string key(keyIn.substr(0, header_.keyLength));
  key.resize(header_.keyLength, ' ');
  WriteTxn txn(*file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  bool found = false;
  ZEV_RETURN_IF_ERROR(removeFrom(root_, 0, key, recno, found));
  if (found) {
    // A root without keys hands the tree to its only child.
    for (int guard = 0; guard < kMaxDepth; ++guard) {
      ZEV_ASSIGN_OR_RETURN(auto r, node(root_));
      if (r->leaf || r->size() > 0) break;
      uint32_t old = root_;
      ZEV_RETURN_IF_ERROR(setRoot(r->children[0]));
      forget(old);
      file_->freePage(old);
    }
  }
  ZEV_RETURN_IF_ERROR(txn.commit());
  return found;
}

Status NtxFile::removeFrom(uint32_t off, int depth, std::string_view key, uint32_t recno, bool& found) {
  if (depth > kMaxDepth) return corruptTree("zyklische Seitenverweise");
  ZEV_ASSIGN_OR_RETURN(auto np, node(off));
  TreeNode n = *np;
  size_t pos = lowerBound(n, ordering_, KeyProbe::at(key, recno));
  if (sameEntry(n, pos, ordering_, key, recno)) {
    found = true;
    if (n.leaf) {
      n.eraseEntry(pos);
      n.children.assign(n.size() + 1, 0);
      return store(off, std::move(n));
    }
    // Replace by the greatest entry of the left subtree, then remove that one.
    uint32_t sub = n.children[pos];
    std::string predKey;
    uint32_t predRec = 0;
    for (int d = depth + 1;; ++d) {
      if (d > kMaxDepth) return corruptTree("zyklische Seitenverweise");
      ZEV_ASSIGN_OR_RETURN(auto c, node(sub));
      if (c->leaf) {
        if (c->size() == 0) return corruptPage(sub, "leere Blattseite");
        predKey.assign(c->key(c->size() - 1));
        predRec = c->recnos.back();
        break;
      }
      sub = c->children.back();
    }
    n.setKey(pos, predKey);
    n.recnos[pos] = predRec;
    bool removed = false;
    ZEV_RETURN_IF_ERROR(removeFrom(n.children[pos], depth + 1, predKey, predRec, removed));
    if (!removed) return corruptPage(off, "Vorgänger nicht gefunden");
  } else {
    if (n.leaf) return Status::ok();
    ZEV_RETURN_IF_ERROR(removeFrom(n.children[pos], depth + 1, key, recno, found));
    if (!found) return Status::ok();
  }
  stale(off);
  ZEV_RETURN_IF_ERROR(rebalance(n, pos));
  return store(off, std::move(n));
}

// Refills child i of `parent` when it fell below half a page: borrow a key
// through the parent from a sibling that can spare one, else merge with it.
Status NtxFile::rebalance(TreeNode& parent, size_t i) {
  uint32_t childOff = parent.children[i];
  ZEV_ASSIGN_OR_RETURN(auto cp, node(childOff));
  if (cp->size() >= header_.halfItems) return Status::ok();
  TreeNode child = *cp;
  if (i > 0) {
    uint32_t leftOff = parent.children[i - 1];
    ZEV_ASSIGN_OR_RETURN(auto lp, node(leftOff));
    TreeNode left = *lp;
    if (left.size() > header_.halfItems) {
      child.insertEntry(0, parent.key(i - 1), parent.recnos[i - 1]);
      child.children.insert(child.children.begin(), left.children.back());
      parent.setKey(i - 1, left.key(left.size() - 1));
      parent.recnos[i - 1] = left.recnos.back();
      left.eraseEntry(left.size() - 1);
      left.children.pop_back();
      ZEV_RETURN_IF_ERROR(store(leftOff, std::move(left)));
      return store(childOff, std::move(child));
    }
  }
  if (i < parent.size()) {
    uint32_t rightOff = parent.children[i + 1];
    ZEV_ASSIGN_OR_RETURN(auto rp, node(rightOff));
    TreeNode right = *rp;
    if (right.size() > header_.halfItems) {
      child.insertEntry(child.size(), parent.key(i), parent.recnos[i]);
      child.children.push_back(right.children.front());
      parent.setKey(i, right.key(0));
      parent.recnos[i] = right.recnos[0];
      right.eraseEntry(0);
      right.children.erase(right.children.begin());
      ZEV_RETURN_IF_ERROR(store(rightOff, std::move(right)));
      return store(childOff, std::move(child));
    }
  }
  // Merge: left part + separator + right part into the left page.
  size_t sep = i > 0 ? i - 1 : i;
  if (sep >= parent.size()) return Status::ok();  // no sibling at all
  uint32_t aOff = parent.children[sep], bOff = parent.children[sep + 1];
  ZEV_ASSIGN_OR_RETURN(auto ap, node(aOff));
  ZEV_ASSIGN_OR_RETURN(auto bp, node(bOff));
  if (ap->size() + bp->size() + 1 > header_.maxItems) return Status::ok();
  TreeNode a = *ap;
  const TreeNode& b = *bp;
  a.insertEntry(a.size(), parent.key(sep), parent.recnos[sep]);
  a.keys += b.keys;
  a.recnos.insert(a.recnos.end(), b.recnos.begin(), b.recnos.end());
  a.children.insert(a.children.end(), b.children.begin(), b.children.end());
  parent.eraseEntry(sep);
  parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(sep + 1));
  forget(bOff);
  file_->freePage(bOff);
  return store(aOff, std::move(a));
}

Status NtxFile::clear() {
  KeyBatch empty(header_.keyLength);
  return build(empty, {});
}

Status NtxFile::build(const KeyBatch& batch, const BuildOptions& options) {
  WriteTxn txn(*file_);
  ZEV_RETURN_IF_ERROR(txn.status());
  ZEV_RETURN_IF_ERROR(refresh());
  if (batch.keyLength() != header_.keyLength) return Status::invalid("Schlüssellänge passt nicht zur Indexdatei");
  ZEV_RETURN_IF_ERROR(batch.status());
  // The tree's shape needs the number of keys first: a unique file counts
  // them in a pass of their own.
  uint64_t keyCount = batch.size();
  if (unique()) {
    SortedKeys counting = batch.sorted(ordering_, true);
    keyCount = 0;
    while (counting.next()) ++keyCount;
    ZEV_RETURN_IF_ERROR(counting.status());
  }
  SortedKeys sorted = batch.sorted(ordering_, unique());
  if (options.cancelled()) return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
  freeAllPages();
  // Keys are taken in order: the subtrees are written left to right.
  auto take = [&](TreeNode& n) -> Status {
    if (!sorted.next()) {
      ZEV_RETURN_IF_ERROR(sorted.status());
      return Status::invalid("Beim Indexaufbau fehlen Schlüssel.");
    }
    n.insertEntry(n.size(), sorted.key(), sorted.recno());
    return Status::ok();
  };

  const uint64_t m = header_.maxItems;
  // Height: the least with room for every key; capacity(h) = (m+1)^h - 1.
  std::vector<uint64_t> capacity{0, m};
  while (capacity.back() < keyCount) capacity.push_back((m + 1) * capacity.back() + m);
  uint64_t done = 0;
  uint8_t page[NtxPage::kSize];

  // Keys [lo, hi) into a subtree of height h, children before parents.
  std::function<Result<uint32_t>(size_t, size_t, size_t)> build = [&](size_t lo, size_t hi, size_t h) -> Result<uint32_t> {
    TreeNode n;
    n.keyLen = header_.keyLength;
    if (h == 1) {
      for (size_t i = lo; i < hi; ++i) ZEV_RETURN_IF_ERROR(take(n));
      n.children.assign(n.size() + 1, 0);
      done += hi - lo;
    } else {
      n.leaf = false;
      uint64_t count = hi - lo, sub = capacity[h - 1];
      uint64_t children = std::max<uint64_t>(1, (count + 1 + sub) / (sub + 1));
      uint64_t inChildren = count - (children - 1);
      size_t pos = lo;
      for (uint64_t j = 0; j < children; ++j) {
        size_t size = static_cast<size_t>(inChildren / children + (j < inChildren % children ? 1 : 0));
        ZEV_ASSIGN_OR_RETURN(auto child, build(pos, pos + size, h - 1));
        n.children.push_back(child);
        pos += size;
        if (j + 1 < children) {
          ZEV_RETURN_IF_ERROR(take(n));
          ++pos;
          ++done;
        }
      }
    }
    if (options.cancelled()) return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
    if (options.progress) options.progress(done, keyCount);
    ZEV_ASSIGN_OR_RETURN(auto off, file_->allocatePage());
    NtxPage::encode(n, header_.maxItems, page);
    file_->stage(off, page, sizeof page);
    return off;
  };
  ZEV_ASSIGN_OR_RETURN(auto rootOff, build(0, static_cast<size_t>(keyCount), capacity.size() - 1 == 0 ? 1 : std::max<size_t>(1, capacity.size() - 1)));
  ZEV_RETURN_IF_ERROR(setRoot(rootOff));
  dropCache();
  return txn.commit();
}

}  // namespace zev::xbase::idx
