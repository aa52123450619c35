#include "xbase/OrderVerifier.h"

#include <algorithm>
#include <map>
#include <set>

#include "xbase/TemporaryIndexBag.h"
#include "xbase/index/IndexFileBag.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/OrderCursor.h"

namespace zev::xbase {
namespace {

using Entries = std::vector<idx::IndexEntry>;

idx::IndexFileBag* fileBagOf(IndexBag* bag) {
  if (auto* t = dynamic_cast<TemporaryIndexBag*>(bag)) bag = &t->inner();
  return dynamic_cast<idx::IndexFileBag*>(bag);
}

// (key, record) order as the tree stores its entries.
void sortEntries(Entries& e, const idx::KeyOrdering& ordering) {
  std::stable_sort(e.begin(), e.end(), [&](const idx::IndexEntry& a, const idx::IndexEntry& b) {
    int c = ordering.compare(a.key, b.key);
    return c != 0 ? c < 0 : a.recno < b.recno;
  });
}

// Unique orders keep the lowest record of each key value.
void keepFirstOfEachKey(Entries& e, const idx::KeyOrdering& ordering) {
  Entries kept;
  for (auto& x : e)
    if (kept.empty() || ordering.compare(kept.back().key, x.key) != 0) kept.push_back(std::move(x));
  e = std::move(kept);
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

Result<Entries> storedEntries(idx::KeyTree& tree) {
  idx::ReadLock lock(tree.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  Entries out;
  auto it = tree.iterator();
  ZEV_RETURN_IF_ERROR(it->first());
  while (it->valid()) {
    out.push_back({it->key(), it->recno()});
    ZEV_RETURN_IF_ERROR(it->next());
  }
  return out;
}

// Records whose keys differ between the records and the order.
std::set<uint32_t> differing(const Entries& expected, const Entries& stored, const idx::KeyOrdering& ordering,
                             bool unique) {
  Entries want = expected;
  sortEntries(want, ordering);
  if (unique) keepFirstOfEachKey(want, ordering);
  std::map<uint32_t, const std::string*> w, h;
  std::set<uint32_t> out;
  for (const auto& e : want) w[e.recno] = &e.key;
  for (const auto& e : stored)
    if (!h.emplace(e.recno, &e.key).second) out.insert(e.recno);
  for (const auto& [recno, key] : w) {
    auto it = h.find(recno);
    if (it == h.end() || *it->second != *key) out.insert(recno);
  }
  for (const auto& [recno, key] : h)
    if (!w.count(recno)) out.insert(recno);
  return out;
}

void dropRecords(Entries& e, const std::set<uint32_t>& records) {
  e.erase(std::remove_if(e.begin(), e.end(), [&](const idx::IndexEntry& x) { return records.count(x.recno) != 0; }),
          e.end());
}

// Whether a unique order that lacks keys is still sound for its readers:
// the pages count what they hold, the keys stand in order without a value
// twice, each belongs to its record as the records give it, and each is
// found by a seek. `expected` holds every record's key (not only the first
// of each value), `stored` the order's entries.
bool soundWithMissingKeys(idx::KeyTree& tree, const Entries& expected, const Entries& stored, size_t storedAll) {
  const idx::KeyOrdering& ordering = tree.ordering();
  auto counted = tree.count();
  if (!counted || *counted != storedAll) return false;
  for (size_t i = 1; i < stored.size(); ++i)
    if (ordering.compare(stored[i - 1].key, stored[i].key) >= 0) return false;
  std::map<uint32_t, const std::string*> records;
  for (const auto& e : expected) records[e.recno] = &e.key;
  idx::OrderCursor cursor(tree);
  for (const auto& e : stored) {
    auto r = records.find(e.recno);
    if (r == records.end() || *r->second != e.key) return false;
    if (!cursor.seek(e.key, SeekOptions{}) || !cursor.found()) return false;
  }
  return true;
}

void compareOrder(idx::TagOrder& order, Table& table, Entries expected, OrderCheck& check, bool strictUnique) {
  idx::KeyTree& tree = order.tree();
  const idx::KeyOrdering& ordering = tree.ordering();
  Findings findings(check);

  auto stored = storedEntries(tree);
  if (!stored) {
    findings.add(stored.status().message());
    return;
  }
  // A record another workstation holds locked is being changed: its new
  // bytes may be in the table while its keys wait for the index lock this
  // check holds. Such a record is left out, not reported.
  std::set<uint32_t> underWay;
  for (uint32_t recno : differing(expected, *stored, ordering, tree.unique())) {
    auto locked = table.lockedElsewhere(recno);
    if (locked && *locked) underWay.insert(recno);
  }
  const size_t storedAll = stored->size();
  dropRecords(expected, underWay);
  dropRecords(*stored, underWay);
  sortEntries(expected, ordering);
  if (tree.unique() && !strictUnique) {
    Entries first = expected;
    keepFirstOfEachKey(first, ordering);
    if ((first.size() != stored->size() || differing(first, *stored, ordering, true).size() > 0) &&
        soundWithMissingKeys(tree, expected, *stored, storedAll)) {
      check.expected = first.size();
      check.keys = stored->size();
      check.notes.push_back("Eindeutiger Index mit " + std::to_string(check.keys) + " Schlüsselwerten, nach den Sätzen " +
                            std::to_string(check.expected) +
                            " (jeweils beim ersten Satz): andere xBase-Programme geben einen Wert nicht an den "
                            "nächsten Satz weiter, wenn sich sein Satz ändert. Für Leser ist er in Ordnung; "
                            "zevdb reindex baut ihn vollständig auf.");
      return;
    }
  }
  if (tree.unique()) keepFirstOfEachKey(expected, ordering);
  check.expected = expected.size();
  check.keys = stored->size();
  auto counted = tree.count();
  if (!counted) findings.add(counted.status().message());
  else if (*counted != storedAll)
    findings.add("Die Seiten zählen " + std::to_string(*counted) + " Schlüssel, gelesen wurden " +
                 std::to_string(storedAll) + ".");
  for (size_t i = 1; i < stored->size(); ++i) {
    const auto& a = (*stored)[i - 1];
    const auto& b = (*stored)[i];
    int c = ordering.compare(a.key, b.key);
    if (c > 0 || (c == 0 && a.recno >= b.recno))
      findings.add("Schlüssel nicht in Reihenfolge: Satz " + std::to_string(b.recno) + " nach Satz " +
                   std::to_string(a.recno) + ".");
  }
  if (check.keys != check.expected)
    findings.add(std::to_string(check.keys) + " Schlüssel im Index, " + std::to_string(check.expected) +
                 " nach den Sätzen.");

  std::map<uint32_t, const std::string*> want, have;
  for (const auto& e : expected) want[e.recno] = &e.key;
  for (const auto& e : *stored) {
    if (have.count(e.recno)) findings.add("Satz " + std::to_string(e.recno) + " steht mehrfach im Index.");
    have[e.recno] = &e.key;
  }
  for (const auto& [recno, key] : want) {
    auto h = have.find(recno);
    if (h == have.end()) findings.add("Satz " + std::to_string(recno) + " fehlt im Index.");
    else if (*h->second != *key) findings.add("Satz " + std::to_string(recno) + " steht mit falschem Schlüssel im Index.");
  }
  for (const auto& [recno, key] : have)
    if (!want.count(recno)) findings.add("Satz " + std::to_string(recno) + " gehört nicht in den Index.");

  idx::OrderCursor cursor(tree);
  for (const auto& e : expected) {
    Status s = cursor.seek(e.key, SeekOptions{});
    if (!s) {
      findings.add(s.message());
      break;
    }
    if (!cursor.found()) findings.add("Der Schlüssel von Satz " + std::to_string(e.recno) + " wird nicht gefunden.");
  }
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
  std::vector<Entries> expected(orders.size());
  ZEV_RETURN_IF_ERROR(area.records().scan([&](const RecordSource& rec) -> Status {
    for (size_t i = 0; i < orders.size(); ++i) {
      if (!orders[i]) continue;
      ZEV_ASSIGN_OR_RETURN(auto in, orders[i]->keySource().accepts(rec));
      if (!in) continue;
      ZEV_ASSIGN_OR_RETURN(auto k, orders[i]->keySource().key(rec));
      expected[i].push_back({orders[i]->encoder().full(k), rec.recNo()});
    }
    return Status::ok();
  }));
  for (size_t i = 0; i < orders.size(); ++i) {
    OrderCheck check;
    check.file = fileName;
    check.tag = bag.order(i)->tagName();
    if (!orders[i]) check.problems.push_back("Diese Sortierung kann nicht geprüft werden.");
    else compareOrder(*orders[i], area.table(), std::move(expected[i]), check, strictUnique);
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
