// The key sequence of one order as stored in its file (a CDX tag or an NTX
// file), independent of the page format: iteration in stored order, search,
// key positions from per-subtree counts, and maintenance by (key, record).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/index/IndexTypes.h"
#include "xbase/index/KeyBatch.h"
#include "xbase/index/KeyOrdering.h"
#include "xbase/index/PagedFile.h"

namespace zev::xbase::idx {

// A position in a key tree. It stays usable across changes of the file: when
// the file changed (here or in another process) it finds its entry again by
// (key, record); when that entry is gone it stands on the next one.
class TreeIterator {
 public:
  virtual ~TreeIterator() = default;

  // On an entry; false at the end (after next() from the last entry, prev()
  // from the first one, or on an empty tree).
  bool valid() const { return valid_; }
  const std::string& key() const { return key_; }
  uint32_t recno() const { return recno_; }

  virtual Status first() = 0;
  virtual Status last() = 0;
  // First entry that is not smaller than the probe (the end when none).
  virtual Status seek(const KeyProbe& probe) = 0;
  // From the end, next() stays there and prev() goes to the last entry.
  virtual Status next() = 0;
  virtual Status prev() = 0;
  // Number of entries before the current one (all of them at the end).
  virtual Result<uint64_t> rank() = 0;
  // Goes to the entry with that many entries before it (the end when out of range).
  virtual Status seekRank(uint64_t rank) = 0;
  // Finds the current entry again after the file changed (here or in
  // another process). `displaced` when it is gone: the iterator then stands
  // on the entry after it (or at the end).
  virtual Status recheck(bool& displaced) = 0;

 protected:
  // After a step: the entry reached must lie beyond the one left in the
  // direction of the step. Otherwise the pages are out of order, and a walk
  // could come back to entries it has shown (a damaged tree).
  bool steppedInOrder(const KeyOrdering& o, const std::string& fromKey, uint32_t fromRecno, bool forward) const {
    if (!valid_) return true;
    int c = o.compareEntry(key_, recno_, KeyProbe::at(fromKey, fromRecno));
    return forward ? c > 0 : c < 0;
  }

  bool valid_ = false;
  std::string key_;
  uint32_t recno_ = 0;
};

class KeyTree {
 public:
  virtual ~KeyTree() = default;

  virtual PagedFile& file() = 0;
  virtual const KeyOrdering& ordering() const = 0;
  virtual uint16_t keyLength() const = 0;
  virtual bool unique() const = 0;
  // Whether the logical order runs against the stored one (CDX descending
  // tags are stored ascending).
  virtual bool navigatesBackwards() const = 0;

  virtual std::unique_ptr<TreeIterator> iterator() = 0;
  // Number of keys, from per-page counts (pages are read once and the
  // counts kept until the file changes elsewhere).
  virtual Result<uint64_t> count() = 0;

  // Adds a key. Unique trees keep the first record of a key: false when the
  // key is already there (nothing changes), as when the same pair is there.
  virtual Result<bool> insert(std::string_view key, uint32_t recno) = 0;
  // Removes the entry (key, recno); false when there is none.
  virtual Result<bool> remove(std::string_view key, uint32_t recno) = 0;
  // Replaces all keys by those of `batch` (INDEX ON, reindex, pack).
  virtual Status build(const KeyBatch& batch, const BuildOptions& options) = 0;
  // Removes all keys (zap).
  virtual Status clear() = 0;
};

}  // namespace zev::xbase::idx
