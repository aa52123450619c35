#include "members/RecentMembers.h"

#include <algorithm>

namespace zev::members {

void RecentMembers::shown(const std::string& mitgnr, int64_t record, int64_t time) {
  if (mitgnr.empty()) return;
  if (!steppedTo_.empty() && mitgnr == steppedTo_) return;  // shown by stepping back: the list stays
  steppedTo_.clear();
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.mitgnr == mitgnr; });
  if (it != entries_.end()) {
    it->time = time;
    it->record = record;
  } else {
    if (entries_.size() >= nMaxBack) entries_.pop_back();
    entries_.push_back({mitgnr, record, time});
  }
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
  pos_ = 0;
}

std::optional<RecentMembers::Entry> RecentMembers::back() {
  if (pos_ + 1 >= entries_.size() || pos_ + 1 >= nMaxBack) return std::nullopt;
  ++pos_;
  steppedTo_ = entries_[pos_].mitgnr;
  return entries_[pos_];
}

}  // namespace zev::members
