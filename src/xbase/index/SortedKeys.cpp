#include "xbase/index/SortedKeys.h"

#include <algorithm>
#include <cstring>

#include "xbase/index/KeyBatch.h"

namespace zev::xbase::idx {

SortedKeys::SortedKeys(const KeyBatch& batch, const KeyOrdering& ordering, bool unique)
    : batch_(batch),
      unique_(unique),
      sortWidth_(batch.keyLen_ + 4u),
      fileWidth_(batch.runs_.empty() ? sortWidth_ : batch.fileWidth()) {
  status_ = batch.status_;
  if (!status_) return;
  memOrder_ = batch.sortMemory(batch.runs_.empty() ? ordering : batch.spillOrdering_, memBytes_);
  if (batch.runs_.empty()) return;
  // Each run reads its records in pieces of an equal share of the limit.
  size_t share = batch.limit_ / (2 * batch.runs_.size());
  size_t records = std::max<size_t>(64, share / fileWidth_);
  for (const auto& r : batch.runs_) {
    Source s;
    s.buffer.resize(std::min<uint64_t>(records, r.count) * fileWidth_);
    s.offset = r.offset;
    s.left = r.count;
    runs_.push_back(std::move(s));
  }
}

bool SortedKeys::fill(Source& s) {
  size_t n = static_cast<size_t>(std::min<uint64_t>(s.left, s.buffer.size() / fileWidth_));
  Status r = batch_.spillFile_->readExact(s.offset, s.buffer.data(), n * fileWidth_);
  if (!r) {
    status_ = Status(r.code(), "Beim Sortieren der Schlüssel über die Hilfsdatei " +
                                   batch_.spillPath_.filename().string() + ": " + r.message());
    return false;
  }
  s.offset += n * fileWidth_;
  s.left -= n;
  s.pos = 0;
  s.held = n;
  return true;
}

const uint8_t* SortedKeys::head(size_t source) const {
  if (source == runs_.size()) return memBytes_.data() + size_t{memOrder_[memPos_]} * sortWidth_;
  const Source& s = runs_[source];
  return s.buffer.data() + s.pos * fileWidth_;
}

// Steps a source on; false when it has no records left (or on an error).
bool SortedKeys::advance(size_t source) {
  if (source == runs_.size()) return ++memPos_ < memOrder_.size();
  Source& s = runs_[source];
  if (++s.pos < s.held) return true;
  if (s.left == 0) return false;
  return fill(s);
}

bool SortedKeys::next() {
  if (!status_) return false;
  // A heap of sources, smallest record on top (std heaps keep the largest).
  auto later = [&](size_t a, size_t b) { return std::memcmp(head(a), head(b), sortWidth_) > 0; };
  for (;;) {
    if (!started_) {
      started_ = true;
      for (size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].left && fill(runs_[i])) heap_.push_back(i);
      if (!status_) return false;
      if (!memOrder_.empty()) heap_.push_back(runs_.size());
      std::make_heap(heap_.begin(), heap_.end(), later);
    } else if (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), later);
      size_t top = heap_.back();
      if (advance(top)) {
        std::push_heap(heap_.begin(), heap_.end(), later);
      } else {
        if (!status_) return false;
        heap_.pop_back();
      }
    }
    if (heap_.empty()) return false;
    size_t top = heap_.front();
    const uint8_t* r = head(top);
    const uint16_t kl = batch_.keyLen_;
    if (unique_ && haveLast_ && std::memcmp(last_.data(), r, kl) == 0) continue;
    if (unique_) {
      last_.assign(r, r + kl);
      haveLast_ = true;
    }
    recno_ = (uint32_t{r[kl]} << 24) | (uint32_t{r[kl + 1]} << 16) | (uint32_t{r[kl + 2]} << 8) | r[kl + 3];
    if (top == runs_.size())
      key_ = std::string_view(batch_.keys_).substr(size_t{memOrder_[memPos_]} * kl, kl);
    else if (fileWidth_ > sortWidth_)
      key_ = std::string_view(reinterpret_cast<const char*>(r + sortWidth_), kl);
    else
      key_ = std::string_view(reinterpret_cast<const char*>(r), kl);
    return true;
  }
}

}  // namespace zev::xbase::idx
