#include "xbase/index/IndexVerifier.h"

#include <functional>
#include <optional>
#include <set>

#include "base/ByteOrder.h"

namespace zev::xbase::idx {

namespace {

using bytes::le16;
using bytes::le32;

struct Entry {
  std::string key;
  uint32_t recno;
};

int compare(const KeyOrdering& o, const Entry& a, std::string_view key, uint32_t recno) {
  int c = o.compare(a.key, key);
  if (c) return c;
  return a.recno < recno ? -1 : a.recno > recno ? 1 : 0;
}

class Claims {
 public:
  explicit Claims(PagedFile& f) : f_(f) {}
  Status claim(uint32_t off, const std::string& owner) {
    if (!used_.insert(off).second)
      return f_.corrupt("Seite " + std::to_string(off) + " (" + owner + ") wird mehrfach verwendet");
    return Status::ok();
  }
  Status walkFreeList(VerifyReport& report) {
    uint32_t off = f_.freeHead();
    std::vector<uint8_t> page(f_.pageSize());
    while (off != 0) {
      if (!f_.validPage(off)) return f_.corrupt("die Liste freier Seiten zeigt aus der Datei (" + std::to_string(off) + ")");
      ZEV_RETURN_IF_ERROR(claim(off, "Liste freier Seiten"));
      ++report.freePages;
      ZEV_RETURN_IF_ERROR(f_.readPage(off, page.data()));
      off = le32(page.data());
    }
    uint64_t total = f_.fileEnd() / f_.pageSize();
    report.unusedPages = static_cast<uint32_t>(total - std::min<uint64_t>(total, used_.size()));
    return Status::ok();
  }

 private:
  PagedFile& f_;
  std::set<uint32_t> used_;
};

Status verifyCdxTree(CdxTag& tag, Claims& claims, VerifyReport& report) {
  PagedFile& f = tag.file();
  ZEV_RETURN_IF_ERROR(tag.refresh());
  const std::string who = tag.name().empty() ? std::string("Tag-Verzeichnis") : "Tag " + tag.name();
  auto bad = [&](uint32_t off, const std::string& what) {
    return f.corrupt(who + ", Seite " + std::to_string(off) + ": " + what);
  };
  VerifyReport::Tree tree;
  tree.name = tag.name();
  std::vector<uint32_t> level{tag.root()};
  std::optional<std::vector<Entry>> expectedMax;  // separators of the level above, in order
  bool leafLevel = false;
  while (!leafLevel) {
    if (++tree.depth > 32) return bad(level.front(), "zu viele Ebenen");
    std::vector<uint32_t> next;
    std::vector<Entry> maxima;
    std::optional<Entry> last;
    uint64_t keysAtLevel = 0;
    for (size_t i = 0; i < level.size(); ++i) {
      uint32_t off = level[i];
      ZEV_RETURN_IF_ERROR(claims.claim(off, who));
      ++tree.pages;
      ZEV_ASSIGN_OR_RETURN(auto np, tag.node(off));
      const TreeNode& n = *np;
      if (i == 0) leafLevel = n.leaf;
      if (n.leaf != leafLevel) return bad(off, "Blätter auf verschiedenen Ebenen");
      bool isRoot = tree.depth == 1;
      if (((n.attr & CdxPage::kRoot) != 0) != isRoot) return bad(off, "Wurzelkennzeichen falsch");
      if (n.size() == 0 && !isRoot) return bad(off, "Seite ohne Schlüssel");
      uint32_t wantLeft = i == 0 ? kNoPage : level[i - 1];
      uint32_t wantRight = i + 1 == level.size() ? kNoPage : level[i + 1];
      if (n.left != wantLeft || n.right != wantRight) return bad(off, "Geschwisterverweise passen nicht");
      for (size_t k = 0; k < n.size(); ++k) {
        if (last && compare(tag.ordering(), *last, n.key(k), n.recnos[k]) >= 0) {
          bool dupKey = tag.ordering().compare(last->key, n.key(k)) == 0;
          return bad(off, dupKey && last->recno == n.recnos[k] ? "Eintrag doppelt" : "Schlüssel nicht in Reihenfolge");
        }
        if (leafLevel && tag.unique() && last && tag.ordering().compare(last->key, n.key(k)) == 0)
          return bad(off, "doppelter Schlüssel in eindeutigem Tag");
        last = Entry{std::string(n.key(k)), n.recnos[k]};
      }
      if (n.size()) maxima.push_back(*last);
      keysAtLevel += n.size();
      if (leafLevel) {
        uint8_t page[CdxPage::kSize];
        ZEV_RETURN_IF_ERROR(f.readPage(off, page));
        int free = CdxPage::leafFreeBytes(page, tag.keyLength());
        if (free != le16(page + 12)) return bad(off, "Angabe der freien Bytes stimmt nicht");
      } else {
        next.insert(next.end(), n.children.begin(), n.children.end());
      }
    }
    if (expectedMax) {
      if (expectedMax->size() != maxima.size()) return bad(level.front(), "Kindseiten passen nicht zu den Einträgen");
      for (size_t i = 0; i < maxima.size(); ++i)
        if (compare(tag.ordering(), (*expectedMax)[i], maxima[i].key, maxima[i].recno) != 0)
          return bad(level[i], "Eintrag der Elternseite ist nicht der größte Schlüssel");
    }
    if (!leafLevel) {
      // The separators of this level are the entries of its pages.
      std::vector<Entry> seps;
      for (uint32_t off : level) {
        auto np = tag.node(off);
        for (size_t k = 0; k < (*np)->size(); ++k) seps.push_back({std::string((*np)->key(k)), (*np)->recnos[k]});
      }
      if (seps.size() != next.size()) return bad(level.front(), "Zahl der Kindseiten stimmt nicht");
      expectedMax = std::move(seps);
    } else {
      tree.keys = keysAtLevel;
    }
    level = std::move(next);
  }
  ZEV_ASSIGN_OR_RETURN(auto counted, tag.count());
  if (counted != tree.keys) return f.corrupt(who + ": Schlüsselzahl stimmt nicht");
  report.trees.push_back(tree);
  return Status::ok();
}

}  // namespace

Result<VerifyReport> IndexVerifier::verify(CdxFile& file) {
  PagedFile& f = file.file();
  ReadLock lock(f);
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(file.refresh());
  VerifyReport report;
  Claims claims(f);
  ZEV_RETURN_IF_ERROR(claims.claim(0, "Dateikopf"));
  ZEV_RETURN_IF_ERROR(claims.claim(CdxPage::kSize, "Dateikopf"));
  ZEV_RETURN_IF_ERROR(verifyCdxTree(file.directory(), claims, report));
  for (CdxTag* t : file.tags()) {
    ZEV_RETURN_IF_ERROR(claims.claim(t->headerOffset(), "Kopf des Tags " + t->name()));
    ZEV_RETURN_IF_ERROR(claims.claim(t->headerOffset() + CdxPage::kSize, "Kopf des Tags " + t->name()));
    ZEV_RETURN_IF_ERROR(verifyCdxTree(*t, claims, report));
  }
  ZEV_RETURN_IF_ERROR(claims.walkFreeList(report));
  return report;
}

Result<VerifyReport> IndexVerifier::verify(NtxFile& file) {
  PagedFile& f = file.file();
  ReadLock lock(f);
  ZEV_RETURN_IF_ERROR(lock.status());
  ZEV_RETURN_IF_ERROR(file.refresh());
  VerifyReport report;
  Claims claims(f);
  ZEV_RETURN_IF_ERROR(claims.claim(0, "Dateikopf"));
  VerifyReport::Tree tree;
  tree.name = file.tagName();
  const KeyOrdering& o = file.ordering();
  auto bad = [&](uint32_t off, const std::string& what) {
    return f.corrupt("Seite " + std::to_string(off) + ": " + what);
  };
  int leafDepth = -1;
  std::optional<Entry> last;
  // In-order walk: every key greater than the one before it.
  std::function<Status(uint32_t, int)> walk = [&](uint32_t off, int depth) -> Status {
    if (depth > 32) return bad(off, "zu viele Ebenen");
    ZEV_RETURN_IF_ERROR(claims.claim(off, "Baum"));
    ++tree.pages;
    tree.depth = std::max(tree.depth, depth);
    ZEV_ASSIGN_OR_RETURN(auto np, file.node(off));
    auto n = np;
    if (n->size() == 0 && depth > 1) return bad(off, "Seite ohne Schlüssel");
    if (n->leaf) {
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) return bad(off, "Blätter auf verschiedenen Ebenen");
    } else if (n->children.size() != n->size() + 1) {
      return bad(off, "Zahl der Kindseiten stimmt nicht");
    }
    for (size_t k = 0; k <= n->size(); ++k) {
      if (!n->leaf) ZEV_RETURN_IF_ERROR(walk(n->children[k], depth + 1));
      if (k == n->size()) break;
      if (last && compare(o, *last, n->key(k), n->recnos[k]) >= 0) return bad(off, "Schlüssel nicht in Reihenfolge");
      if (file.unique() && last && o.compare(last->key, n->key(k)) == 0)
        return bad(off, "doppelter Schlüssel in eindeutigem Index");
      last = Entry{std::string(n->key(k)), n->recnos[k]};
      ++tree.keys;
    }
    return Status::ok();
  };
  ZEV_RETURN_IF_ERROR(walk(file.root(), 1));
  ZEV_ASSIGN_OR_RETURN(auto counted, file.count());
  if (counted != tree.keys) return f.corrupt("Schlüsselzahl stimmt nicht");
  report.trees.push_back(tree);
  ZEV_RETURN_IF_ERROR(claims.walkFreeList(report));
  return report;
}

}  // namespace zev::xbase::idx
