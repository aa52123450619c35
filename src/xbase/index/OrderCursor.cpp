#include "xbase/index/OrderCursor.h"

namespace zev::xbase::idx {

OrderCursor::OrderCursor(KeyTree& tree)
    : tree_(tree), reversed_(tree.navigatesBackwards()), it_(tree.iterator()) {}

int OrderCursor::logicalCompare(std::string_view entryKey, std::string_view bound) const {
  int c = tree_.ordering().comparePrefix(entryKey, bound);
  return reversed_ ? -c : c;
}

bool OrderCursor::matches(std::string_view entryKey, std::string_view searchKey) const {
  return tree_.ordering().comparePrefix(entryKey, searchKey) == 0;
}

bool OrderCursor::inScope(const TreeIterator& it) const {
  if (!it.valid()) return false;
  if (top_ && logicalCompare(it.key(), *top_) < 0) return false;
  if (bottom_ && logicalCompare(it.key(), *bottom_) > 0) return false;
  return true;
}

void OrderCursor::setScope(std::optional<std::string> top, std::optional<std::string> bottom) {
  top_ = std::move(top);
  bottom_ = std::move(bottom);
}

// First entry in logical order whose key is not before `key`.
Status OrderCursor::lowerBound(TreeIterator& it, std::string_view key) {
  if (!reversed_) return it.seek(KeyProbe::before(key));
  ZEV_RETURN_IF_ERROR(it.seek(KeyProbe::after(key)));
  return it.prev();
}

// Last entry in logical order whose key is not after `key`.
Status OrderCursor::lastAtOrBefore(TreeIterator& it, std::string_view key) {
  if (reversed_) return it.seek(KeyProbe::before(key));
  ZEV_RETURN_IF_ERROR(it.seek(KeyProbe::after(key)));
  return it.prev();
}

Status OrderCursor::topOf(TreeIterator& it) {
  if (top_) return lowerBound(it, *top_);
  return reversed_ ? it.last() : it.first();
}

Status OrderCursor::bottomOf(TreeIterator& it) {
  if (bottom_) return lastAtOrBefore(it, *bottom_);
  return reversed_ ? it.first() : it.last();
}

Status OrderCursor::setEnd() {
  eof_ = true;
  between_ = false;
  return Status::ok();
}

Status OrderCursor::goTop() {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bof_ = found_ = between_ = false;
  ZEV_RETURN_IF_ERROR(topOf(*it_));
  eof_ = !inScope(*it_);
  return Status::ok();
}

Status OrderCursor::goBottom() {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bof_ = found_ = between_ = false;
  ZEV_RETURN_IF_ERROR(bottomOf(*it_));
  eof_ = !inScope(*it_);
  return Status::ok();
}

Status OrderCursor::skip(int64_t n) {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bof_ = found_ = false;
  if (n == 0) return Status::ok();
  if (eof_) {
    if (n > 0) return Status::ok();
    ZEV_RETURN_IF_ERROR(bottomOf(*it_));
    eof_ = false;
    if (!inScope(*it_)) {
      bof_ = true;
      return setEnd();
    }
    ++n;
  }
  for (; n > 0; --n) {
    if (between_) {
      between_ = false;
      if (reversed_) ZEV_RETURN_IF_ERROR(it_->prev());
    } else {
      ZEV_RETURN_IF_ERROR(stepForward(*it_));
    }
    if (!inScope(*it_)) return setEnd();
  }
  for (; n < 0; ++n) {
    bool validBefore = it_->valid();
    if (between_) {
      between_ = false;
      if (!reversed_) ZEV_RETURN_IF_ERROR(validBefore ? it_->prev() : it_->last());
    } else {
      ZEV_RETURN_IF_ERROR(stepBackward(*it_));
    }
    if (!inScope(*it_)) {
      ZEV_RETURN_IF_ERROR(topOf(*it_));
      eof_ = !inScope(*it_);
      bof_ = true;
      return Status::ok();
    }
  }
  return Status::ok();
}

Status OrderCursor::seek(std::string_view key, SeekOptions options) {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bof_ = found_ = between_ = false;
  eof_ = false;
  if (options.last) {
    ZEV_RETURN_IF_ERROR(lastAtOrBefore(*it_, key));
    found_ = it_->valid() && matches(it_->key(), key);
  }
  if (!found_) {
    ZEV_RETURN_IF_ERROR(lowerBound(*it_, key));
    found_ = it_->valid() && matches(it_->key(), key);
  }
  if (!it_->valid() || (!found_ && !options.soft)) {
    found_ = false;
    return setEnd();
  }
  if (!inScope(*it_)) {
    found_ = false;
    if (options.soft && top_ && logicalCompare(it_->key(), *top_) < 0) {
      ZEV_RETURN_IF_ERROR(topOf(*it_));
      eof_ = !inScope(*it_);
      return Status::ok();
    }
    return setEnd();
  }
  return Status::ok();
}

Status OrderCursor::goTo(std::string_view key, uint32_t recno) {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bof_ = false;
  eof_ = false;
  ZEV_RETURN_IF_ERROR(it_->seek(KeyProbe::at(key, recno)));
  found_ = it_->valid() && it_->recno() == recno && tree_.ordering().compare(it_->key(), key) == 0;
  between_ = !found_;
  return Status::ok();
}

Result<bool> OrderCursor::standsOn(uint32_t recno) {
  if (!onEntry() || it_->recno() != recno) return false;
  bool displaced = false;
  ZEV_RETURN_IF_ERROR(it_->recheck(displaced));
  return !displaced && it_->valid() && it_->recno() == recno && inScope(*it_);
}

Result<uint64_t> OrderCursor::logicalPos(TreeIterator& it) {
  ZEV_ASSIGN_OR_RETURN(auto r, it.rank());
  if (!reversed_) return r + 1;
  ZEV_ASSIGN_OR_RETURN(auto c, tree_.count());
  return c - r;
}

Result<uint64_t> OrderCursor::scopeTopPos() {
  if (!top_) return uint64_t{1};
  auto it = tree_.iterator();
  ZEV_RETURN_IF_ERROR(topOf(*it));
  if (!it->valid()) {
    ZEV_ASSIGN_OR_RETURN(auto c, tree_.count());
    return c + 1;
  }
  return logicalPos(*it);
}

Result<uint64_t> OrderCursor::keyNo() {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  if (!onEntry() || !inScope(*it_)) return uint64_t{0};
  ZEV_ASSIGN_OR_RETURN(auto pos, logicalPos(*it_));
  ZEV_ASSIGN_OR_RETURN(auto top, scopeTopPos());
  return pos - top + 1;
}

Result<uint64_t> OrderCursor::keyCount() {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  if (!top_ && !bottom_) return tree_.count();
  auto first = tree_.iterator();
  auto last = tree_.iterator();
  ZEV_RETURN_IF_ERROR(topOf(*first));
  ZEV_RETURN_IF_ERROR(bottomOf(*last));
  if (!inScope(*first) || !inScope(*last)) return uint64_t{0};
  ZEV_ASSIGN_OR_RETURN(auto a, logicalPos(*first));
  ZEV_ASSIGN_OR_RETURN(auto b, logicalPos(*last));
  return b >= a ? b - a + 1 : 0;
}

Status OrderCursor::goToKeyNo(uint64_t n) {
  ReadLock lock(tree_.file());
  ZEV_RETURN_IF_ERROR(lock.status());
  bof_ = found_ = between_ = false;
  eof_ = false;
  ZEV_ASSIGN_OR_RETURN(auto top, scopeTopPos());
  ZEV_ASSIGN_OR_RETURN(auto count, tree_.count());
  uint64_t pos = top + n - 1;
  if (n == 0 || pos > count) return setEnd();
  ZEV_RETURN_IF_ERROR(it_->seekRank(reversed_ ? count - pos : pos - 1));
  if (!inScope(*it_)) return setEnd();
  return Status::ok();
}

}  // namespace zev::xbase::idx
