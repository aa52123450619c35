#include "framework/MemoField.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "framework/Utf32.h"

namespace zev::fw {

std::vector<int> MemoField::tabStops(int editWidth) const {
  std::vector<int> stops;
  for (int t : tabs_)
    if (t != 0) stops.push_back(t);
  while (stops.size() < 9) stops.push_back(3 * editWidth);
  return stops;
}

void MemoField::userSetTabs(std::vector<int> aTabs) {
  std::erase_if(aTabs, [](int t) { return t <= 0; });
  std::sort(aTabs.begin(), aTabs.end());
  aTabs.erase(std::unique(aTabs.begin(), aTabs.end()), aTabs.end());
  if (aTabs.size() > kMaxTabs) aTabs.resize(kMaxTabs);
  tabs_ = std::move(aTabs);
  if (onTabsChanged) onTabsChanged(tabs_);
}

MemoField::CaretPosition MemoField::position(std::u32string_view text, size_t caret) {
  CaretPosition p;
  if (caret > text.size()) caret = text.size();
  for (size_t i = 0; i < caret; ++i) {
    if (text[i] == U'\n') {
      ++p.line;
      p.column = 1;
    } else if (text[i] != U'\r') {
      ++p.column;
    }
  }
  return p;
}

std::string MemoField::limit(std::string_view text) {
  std::u32string t = toU32(text);
  if (t.size() > kMaxChars) t.resize(kMaxChars);
  return toUtf8(t);
}

Result<std::string> MemoField::readDroppedFiles(Platform& platform, const std::vector<std::filesystem::path>& files,
                                                  size_t room) {
  std::string collected;
  size_t used = 0;
  for (const auto& path : files) {
    auto file = platform.open(path, OpenMode::ReadOnly);
    if (!file) return file.status().withContext(path.string());
    std::string bytes;
    uint64_t off = 0;
    std::string block(kReadBlock, '\0');
    while (used + bytes.size() < room) {
      size_t got = 0;
      ZEV_RETURN_IF_ERROR((*file)->read(off, block.data(), block.size(), &got));
      if (got == 0) break;
      bytes.append(block.data(), got);
      off += got;
    }
    std::u32string text = toU32(cp850ToUtf8(trimRight(bytes)));
    size_t fits = room > used ? room - used : 0;
    if (text.size() > fits) text.resize(fits);
    used += text.size();
    collected += toUtf8(text);
    if (used >= room) break;
  }
  return collected;
}

std::optional<SafeLink> MemoField::doubleClick(std::u32string_view text, size_t pos) {
  return SafeLink::fromWord(SafeLink::wordAt(text, pos));
}

}  // namespace zev::fw
