// Navigation in one order the way dBASE programs see it: GO TOP / BOTTOM,
// SKIP, SEEK (exact, soft, last; a shorter text key matches as a prefix),
// scopes, and key positions for scroll bars. Descending CDX tags are stored
// ascending; the cursor walks them backwards. Positions come from per-page
// key counts, never from walking the keys.
//
// The cursor stands on an entry, or at the end (eof). After GoTo to a
// (key, record) that the order does not hold (FOR condition false, unique
// duplicate) it stands where that entry would be: the next skip lands on the
// neighbour in the direction of the skip.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/SeekKey.h"
#include "xbase/index/KeyTree.h"

namespace zev::xbase::idx {

class OrderCursor {
 public:
  explicit OrderCursor(KeyTree& tree);

  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  // Record of the current entry; 0 at the end.
  uint32_t recno() const { return onEntry() ? it_->recno() : 0; }
  const std::string& key() const { return it_->key(); }
  bool onEntry() const { return !eof_ && !between_ && it_->valid(); }

  Status goTop();
  Status goBottom();
  // Moves n entries in logical order. Running off the end sets eof; running
  // off the start sets bof and stands on the first entry (of the scope).
  Status skip(int64_t n);
  // Exact: the first matching key; soft: otherwise the next key in logical
  // order; last: the last of the matching keys.
  Status seek(std::string_view key, SeekOptions options);
  // Stands on (key, recno); found() tells whether the order holds it.
  Status goTo(std::string_view key, uint32_t recno);
  // Whether the cursor still stands on an entry of `recno` that the order
  // holds (after changes of the file, here or elsewhere). A walk goes on
  // from there instead of looking the record up by its key again, so that a
  // record whose key was changed without its index (by another program, a
  // restore) cannot send it back to entries it has shown.
  Result<bool> standsOn(uint32_t recno);
  // Whether a key matches a search key as a seek compares them.
  bool matches(std::string_view entryKey, std::string_view searchKey) const;

  // 1-based logical position of the current entry within the scope (0 when
  // not on an entry of the scope), number of entries in the scope, and
  // positioning by such a number (eof when out of range).
  Result<uint64_t> keyNo();
  Result<uint64_t> keyCount();
  Status goToKeyNo(uint64_t n);

  // Keys from `top` to `bottom` in logical order (prefix comparison); an
  // empty optional leaves that end open. The position is not changed.
  void setScope(std::optional<std::string> top, std::optional<std::string> bottom);
  void clearScope() { setScope(std::nullopt, std::nullopt); }
  const std::optional<std::string>& scopeTop() const { return top_; }
  const std::optional<std::string>& scopeBottom() const { return bottom_; }

  KeyTree& tree() { return tree_; }

 private:
  int logicalCompare(std::string_view entryKey, std::string_view bound) const;
  bool inScope(const TreeIterator& it) const;
  Status lowerBound(TreeIterator& it, std::string_view key);
  Status lastAtOrBefore(TreeIterator& it, std::string_view key);
  Status stepForward(TreeIterator& it) { return reversed_ ? it.prev() : it.next(); }
  Status stepBackward(TreeIterator& it) { return reversed_ ? it.next() : it.prev(); }
  Status topOf(TreeIterator& it);
  Status bottomOf(TreeIterator& it);
  Result<uint64_t> logicalPos(TreeIterator& it);
  Result<uint64_t> scopeTopPos();
  Status setEnd();

  KeyTree& tree_;
  bool reversed_;
  std::unique_ptr<TreeIterator> it_;
  std::optional<std::string> top_, bottom_;
  bool eof_ = true;
  bool bof_ = false;
  bool found_ = false;
  bool between_ = false;
};

}  // namespace zev::xbase::idx
