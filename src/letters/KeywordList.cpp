#include "letters/KeywordList.h"

#include <algorithm>

namespace zev::letters {

Status KeywordList::add(Keyword keyword) {
  if (keyword.text.size() < 2 || keyword.text[0] != '#') {
    return Status::invalid("Schlüsselwort >" + keyword.text + "< beginnt nicht mit \"#\".");
  }
  if (!texts_.insert(keyword.text).second) return Status::ok();
  const size_t index = keywords_.size();
  keywords_.push_back(std::move(keyword));
  auto& bucket = byFirstByte_[static_cast<unsigned char>(keywords_.back().text[1])];
  // Longest first; a later keyword of equal length goes behind the earlier.
  auto at = std::find_if(bucket.begin(), bucket.end(),
                         [&](size_t other) { return keywords_[other].text.size() < keywords_[index].text.size(); });
  bucket.insert(at, index);
  return Status::ok();
}

const Keyword* KeywordList::match(std::string_view line, size_t pos) const {
  if (pos + 1 >= line.size() || line[pos] != '#') return nullptr;
  const std::string_view rest = line.substr(pos);
  for (size_t index : byFirstByte_[static_cast<unsigned char>(line[pos + 1])]) {
    const std::string& text = keywords_[index].text;
    if (rest.size() >= text.size() && rest.compare(0, text.size(), text) == 0) return &keywords_[index];
  }
  return nullptr;
}

}  // namespace zev::letters
