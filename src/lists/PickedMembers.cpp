#include "lists/PickedMembers.h"

#include "base/StringUtil.h"

namespace zev::lists {

std::vector<std::string> pickedMemberNumbers(const std::string& text) {
  std::vector<std::string> numbers;
  std::string current;
  auto take = [&] {
    if (!trim(current).empty()) numbers.emplace_back(trim(current));
    current.clear();
  };
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ',' || c == ';') take();
    else current += c;
  }
  take();
  return numbers;
}

}  // namespace zev::lists
