#include "xbase/OrderVerifier.h"

#include <algorithm>
#include <map>
#include <set>

#include "xbase/Environment.h"
#include "xbase/TemporaryIndexBag.h"
#include "xbase/index/BuildMemory.h"
#include "xbase/index/IndexFileBag.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/OrderCursor.h"
#include "xbase/index/SortedKeys.h"

namespace zev::xbase {
namespace {

idx::IndexFileBag* fileBagOf(IndexBag* bag) {
  if (auto* t = dynamic_cast<TemporaryIndexBag*>(bag)) bag = &t->inner();
  return dynamic_cast<idx::IndexFileBag*>(bag);
}

class Findings {
 public:
  explicit Findings(OrderCheck& check) : check_(check) {}
  ~Findings() {
    if (dropped_)
      check_.problems.push_back("… und " + std::to_string(dropped_) + " weitere Abweichungen.");
  }
  void add(std::string text) {
    if (check_.problems.size() < OrderVerifier::kMaxFindings) check_.problems.push_back(std::move(text));
    else ++dropped_;
  }

 private:
  OrderCheck& check_;
  uint64_t dropped_ = 0;
};

// A batch of keys read back in (key, record) order, without the records
// left out, and for a unique order only the first record of each key value.
class KeyStream {
 public:
  KeyStream(const idx::KeyBatch& batch, const idx::KeyOrdering& ordering, const std::set<uint32_t>& skip,
            bool firstOfEachKey)
      : sorted_(batch.sorted(ordering, false)), ordering_(ordering), skip_(skip), first_(firstOfEachKey) {}

  bool next() {
    while (sorted_.next()) {
      if (skip_.count(sorted_.recno())) continue;
      if (first_ && have_ && ordering_.compare(last_, sorted_.key()) == 0) continue;
      if (first_) last_.assign(sorted_.key());
      have_ = true;
      return true;
    }
    return false;
  }
  std::string_view key() const { return sorted_.key(); }
  uint32_t recno() const { return sorted_.recno(); }
  const Status& status() const { return sorted_.status(); }

 private:
  idx::SortedKeys sorted_;
  const idx::KeyOrdering& ordering_;
  const std::set<uint32_t>& skip_;
  bool first_;
  bool have_ = false;
  std::string last_;
};

// The entries of two key streams side by side: an entry of one without the
// same (key, record) in the other goes to onlyA / onlyB (record -> key).
struct Difference {
  std::map<uint32_t, std::string> onlyA, onlyB;
  bool empty() const { return onlyA.empty() && onlyB.empty(); }
};

Result<Difference> differenceOf(KeyStream a, KeyStream b, const idx::KeyOrdering& ordering) {
  Difference d;
  bool ha = a.next(), hb = b.next();
  std::string lastMatch;
  uint32_t lastMatchRecno = 0;
  while (ha || hb) {
    int c = !ha ? 1 : !hb ? -1 : ordering.compare(a.key(), b.key());
    if (c == 0) c = a.recno() < b.recno() ? -1 : a.recno() > b.recno() ? 1 : 0;
    if (c == 0 && a.key() != b.key()) {
      // Equal by the collation, other bytes: a wrong key all the same.
      d.onlyA.emplace(a.recno(), std::string(a.key()));
      d.onlyB.emplace(b.recno(), std::string(b.key()));
    } else if (c == 0) {
      lastMatch.assign(a.key());
      lastMatchRecno = a.recno();
    } else if (c < 0) {
      d.onlyA.emplace(a.recno(), std::string(a.key()));
    } else if (!(b.recno() == lastMatchRecno && b.key() == lastMatch)) {  // the same entry twice is named once
      d.onlyB.emplace(b.recno(), std::string(b.key()));
    }
    if (c <= 0) ha = a.next();
    if (c >= 0) hb = b.next();
  }
  ZEV_RETURN_IF_ERROR(a.status());
  ZEV_RETURN_IF_ERROR(b.status());
  return d;
}

// What one walk through the order's stored sequence shows.
struct StoredWalk {
  uint64_t all = 0;        // every entry, also of records left out
  uint64_t kept = 0;       // without them
  bool strictlyRising = true;  // keys in order, no value twice
  std::vector<std::string> outOfOrder;
  std::set<uint32_t> repeated;
};

// Walks the order as stored; with `copy`, its entries are also collected
// there (to be read back sorted).
Result<StoredWalk> walkStored(idx::KeyTree& tree, const std::set<uint32_t>& skip, idx::KeyBatch* copy) {
  StoredWalk w;
  const idx::KeyOrdering& ordering = tree.ordering();
  std::vector<bool> seen;
  std::string prevKey;
  uint32_t prevRecno = 0;
  bool havePrev = false;
  auto it = tree.iterator();
  ZEV_RETURN_IF_ERROR(it->first());
  while (it->valid()) {
    ++w.all;
    const uint32_t r = it->recno();
    if (copy) copy->add(it->key(), r);
    if (!skip.count(r)) {
      ++w.kept;
      if (seen.size() <= r) seen.resize(std::max<size_t>(r + 1, seen.size() * 2), false);
      if (seen[r]) w.repeated.insert(r);
      seen[r] = true;
      if (havePrev) {
        int c = ordering.compare(prevKey, it->key());
        if (c >= 0) w.strictlyRising = false;
        if (c > 0 || (c == 0 && prevRecno >= r))
          w.outOfOrder.push_back("Schlüssel nicht in Reihenfolge: Satz " + std::to_string(r) + " nach Satz " +
                                 std::to_string(prevRecno) + ".");
      }
      prevKey = it->key();
      prevRecno = r;
      havePrev = true;
    }
    ZEV_RETURN_IF_ERROR(it->next());
  }
  if (copy) ZEV_RETURN_IF_ERROR(copy->status());
  return w;
}

// Seeks every key of the stream; the records whose key is not found.
Result<std::vector<uint32_t>> notFound(idx::KeyTree& tree, KeyStream keys) {
  std::vector<uint32_t> out;
  idx::OrderCursor cursor(tree);
  while (keys.next()) {
    ZEV_RETURN_IF_ERROR(cursor.seek(std::string(keys.key()), SeekOptions{}));
    if (!cursor.found()) out.push_back(keys.recno());
  }
  ZEV_RETURN_IF_ERROR(keys.status());
  return out;
}

// Compares the order with the keys its records give (`expected`, every
// accepted record, sorted through the work folder when there are many).
Status compareOrder(idx::TagOrder& order, Table& table, const idx::KeyBatch& expected, OrderCheck& check,
                    bool strictUnique, Platform& platform, const std::filesystem::path& workFolder,
                    size_t memoryLimit) {
  idx::KeyTree& tree = order.tree();
  const idx::KeyOrdering& ordering = tree.ordering();
  const bool unique = tree.unique();
  Findings findings(check);
  const std::set<uint32_t> none;

  idx::KeyBatch stored(tree.keyLength(), 0);
  stored.spillTo(platform, workFolder, memoryLimit, ordering);
  {
    idx::ReadLock lock(tree.file());
    ZEV_RETURN_IF_ERROR(lock.status());
    auto first = walkStored(tree, none, &stored);
    if (!first) {
      findings.add(first.status().message());
      return Status::ok();
    }
  }
  // A record another workstation holds locked is being changed: its new
  // bytes may be in the table while its keys wait for the index lock this
  // check holds. Such a record is left out, not reported.
  std::set<uint32_t> underWay;
  {
    ZEV_ASSIGN_OR_RETURN(Difference d, differenceOf(KeyStream(expected, ordering, none, unique),
                                                    KeyStream(stored, ordering, none, false), ordering));
    std::set<uint32_t> records;
    for (const auto& [r, k] : d.onlyA) records.insert(r);
    for (const auto& [r, k] : d.onlyB) records.insert(r);
    for (uint32_t recno : records) {
      auto locked = table.lockedElsewhere(recno);
      if (locked && *locked) underWay.insert(recno);
    }
  }
  ZEV_ASSIGN_OR_RETURN(StoredWalk walk, walkStored(tree, underWay, nullptr));
  auto count = [&](bool firstOfEachKey) -> Result<uint64_t> {
    KeyStream s(expected, ordering, underWay, firstOfEachKey);
    uint64_t n = 0;
    while (s.next()) ++n;
    ZEV_RETURN_IF_ERROR(s.status());
    return n;
  };

  if (unique && !strictUnique) {
    // Lacking values, the order is still sound for its readers when the
    // pages count what they hold, no value stands twice, every key is its
    // record's and every key is found by a seek.
    ZEV_ASSIGN_OR_RETURN(Difference toFirst, differenceOf(KeyStream(expected, ordering, underWay, true),
                                                          KeyStream(stored, ordering, underWay, false), ordering));
    if (!toFirst.empty()) {
      auto counted = tree.count();
      bool sound = counted && *counted == walk.all && walk.strictlyRising;
      if (sound) {
        ZEV_ASSIGN_OR_RETURN(Difference toAll, differenceOf(KeyStream(expected, ordering, underWay, false),
                                                            KeyStream(stored, ordering, underWay, false), ordering));
        sound = toAll.onlyB.empty();
      }
      if (sound) {
        ZEV_ASSIGN_OR_RETURN(auto missing, notFound(tree, KeyStream(stored, ordering, underWay, false)));
        sound = missing.empty();
      }
      if (sound) {
        ZEV_ASSIGN_OR_RETURN(check.expected, count(true));
        check.keys = walk.kept;
        check.notes.push_back("Eindeutiger Index mit " + std::to_string(check.keys) + " Schlüsselwerten, nach den Sätzen " +
                              std::to_string(check.expected) +
                              " (jeweils beim ersten Satz): andere xBase-Programme geben einen Wert nicht an den "
                              "nächsten Satz weiter, wenn sich sein Satz ändert. Für Leser ist er in Ordnung; "
                              "zevdb reindex baut ihn vollständig auf.");
        return Status::ok();
      }
    }
  }
  ZEV_ASSIGN_OR_RETURN(check.expected, count(unique));
  check.keys = walk.kept;
  auto counted = tree.count();
  if (!counted) findings.add(counted.status().message());
  else if (*counted != walk.all)
    findings.add("Die Seiten zählen " + std::to_string(*counted) + " Schlüssel, gelesen wurden " +
                 std::to_string(walk.all) + ".");
  for (auto& f : walk.outOfOrder) findings.add(std::move(f));
  if (check.keys != check.expected)
    findings.add(std::to_string(check.keys) + " Schlüssel im Index, " + std::to_string(check.expected) +
                 " nach den Sätzen.");
  for (uint32_t r : walk.repeated) findings.add("Satz " + std::to_string(r) + " steht mehrfach im Index.");

  ZEV_ASSIGN_OR_RETURN(Difference d, differenceOf(KeyStream(expected, ordering, underWay, unique),
                                                  KeyStream(stored, ordering, underWay, false), ordering));
  for (const auto& [recno, key] : d.onlyA) {
    auto h = d.onlyB.find(recno);
    if (h == d.onlyB.end()) findings.add("Satz " + std::to_string(recno) + " fehlt im Index.");
    else findings.add("Satz " + std::to_string(recno) + " steht mit falschem Schlüssel im Index.");
  }
  for (const auto& [recno, key] : d.onlyB)
    if (!d.onlyA.count(recno) && !walk.repeated.count(recno))
      findings.add("Satz " + std::to_string(recno) + " gehört nicht in den Index.");

  auto missing = notFound(tree, KeyStream(expected, ordering, underWay, unique));
  if (!missing) {
    findings.add(missing.status().message());
    return Status::ok();
  }
  for (uint32_t r : *missing) findings.add("Der Schlüssel von Satz " + std::to_string(r) + " wird nicht gefunden.");
  return Status::ok();
}

Status checkBag(WorkArea& area, IndexBag& bag, IndexCheck& report, bool strictUnique) {
  const std::string fileName = bag.path().filename().string();
  idx::IndexFileBag* file = fileBagOf(&bag);
  if (!file) {
    report.fileProblems.push_back(fileName + ": keine Indexdatei dieses Programms.");
    return Status::ok();
  }
  // One state of the index for the whole check: writers of other
  // workstations wait with their index changes until it is done.
  idx::ReadLock lock(file->cdx() ? file->cdx()->file() : file->ntx()->file());
  ZEV_RETURN_IF_ERROR(lock.status());
  auto pages = file->cdx() ? idx::IndexVerifier::verify(*file->cdx()) : idx::IndexVerifier::verify(*file->ntx());
  if (!pages) report.fileProblems.push_back(pages.status().message());

  std::vector<idx::TagOrder*> orders;
  for (size_t i = 0; i < bag.orderCount(); ++i) orders.push_back(dynamic_cast<idx::TagOrder*>(bag.order(i)));
  // The keys the records give, in memory up to half the limit, beyond it
  // sorted through the work folder; the other half is for the order's own.
  Platform& platform = area.environment().platform();
  const auto folder = idx::BuildMemory::folderFor(bag.path());
  const size_t limit = idx::BuildMemory::limit();
  std::vector<idx::KeyBatch> expected;
  for (auto* o : orders) {
    expected.emplace_back(o ? o->tree().keyLength() : 0, 0);
    if (o) expected.back().spillTo(platform, folder, std::max<size_t>(1, limit / 2 / orders.size()), o->tree().ordering());
  }
  ZEV_RETURN_IF_ERROR(area.records().scan([&](const RecordSource& rec) -> Status {
    for (size_t i = 0; i < orders.size(); ++i) {
      if (!orders[i]) continue;
      ZEV_ASSIGN_OR_RETURN(auto in, orders[i]->keySource().accepts(rec));
      if (!in) continue;
      ZEV_ASSIGN_OR_RETURN(auto k, orders[i]->keySource().key(rec));
      expected[i].add(orders[i]->encoder().full(k), rec.recNo());
    }
    return Status::ok();
  }));
  for (const auto& e : expected) ZEV_RETURN_IF_ERROR(e.status());
  for (size_t i = 0; i < orders.size(); ++i) {
    OrderCheck check;
    check.file = fileName;
    check.tag = bag.order(i)->tagName();
    if (!orders[i]) check.problems.push_back("Diese Sortierung kann nicht geprüft werden.");
    else
      ZEV_RETURN_IF_ERROR(compareOrder(*orders[i], area.table(), expected[i], check, strictUnique, platform, folder,
                                       std::max<size_t>(1, limit / 2)));
    report.orders.push_back(std::move(check));
  }
  return Status::ok();
}

}  // namespace

bool IndexCheck::ok() const { return problemCount() == 0; }

size_t IndexCheck::problemCount() const {
  size_t n = fileProblems.size();
  for (const auto& o : orders) n += o.problems.size();
  return n;
}

Result<IndexCheck> OrderVerifier::verify(WorkArea& area, bool strictUnique) {
  ZEV_RETURN_IF_ERROR(area.flush());
  IndexCheck report;
  for (size_t i = 0; i < area.indexCount(); ++i)
    ZEV_RETURN_IF_ERROR(checkBag(area, *area.index(i), report, strictUnique));
  return report;
}

}  // namespace zev::xbase
