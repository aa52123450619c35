// The keyword dictionary of a merge: the producer's keywords in list order,
// then the data keywords. At a "#" in a line the longest listed keyword
// that stands there is taken, so "#BTRG1" is never read as "#BTRG" followed
// by "1", and "#NAME2" never as "#NAME" — whatever order the keywords were
// listed in. A keyword listed twice keeps its first entry (a field that
// two tables of the field dictionary name is read from the first).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/Status.h"
#include "letters/Keyword.h"

namespace zev::letters {

class KeywordList {
 public:
  // Appends a keyword; InvalidArgument when its text does not begin with
  // "#" followed by at least one character. A text already listed is not
  // added again (ok).
  Status add(Keyword keyword);

  size_t size() const { return keywords_.size(); }
  const Keyword& at(size_t i) const { return keywords_[i]; }
  bool contains(std::string_view text) const { return texts_.count(std::string(text)) != 0; }

  // The longest keyword at byte offset `pos` of `line`, where a "#" stands;
  // nullptr when no keyword begins there.
  const Keyword* match(std::string_view line, size_t pos) const;

 private:
  std::vector<Keyword> keywords_;
  std::unordered_set<std::string> texts_;
  // Per byte after the "#": the keywords beginning with it, longest first
  // (equal lengths in list order).
  std::array<std::vector<size_t>, 256> byFirstByte_;
};

}  // namespace zev::letters
