// The members shown last (aBack): each member shown goes to the front with
// the time it was shown; at most five are kept, newest first. "Zurück"
// (command 1200) steps to the next older entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zev::members {

class RecentMembers {
 public:
  static constexpr size_t nMaxBack = 5;

  struct Entry {
    std::string mitgnr;
    int64_t record = 0;
    int64_t time = 0;  // when it was shown (any increasing clock)
  };

  // A member was shown: an entry of the same number gets the new time, a
  // new one drops the oldest when five are held. The step position goes
  // back to the newest entry unless the member shown is the one stepped to.
  void shown(const std::string& mitgnr, int64_t record, int64_t time);
  // The next older entry than the one stepped to last; nullopt at the end.
  std::optional<Entry> back();
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;  // newest first
  size_t pos_ = 0;
  std::string steppedTo_;
};

}  // namespace zev::members
