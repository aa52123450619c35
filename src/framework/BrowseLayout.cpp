#include "framework/BrowseLayout.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/StringUtil.h"

namespace zev::fw {
namespace {

constexpr size_t kMaxPositions = 99;

std::optional<int64_t> number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view t = trim(*text);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string BrowseLayout::positionKey(size_t position) {
  std::string n = std::to_string(position);
  if (n.size() < 2) n = "0" + n;
  return "SpalteX" + n;
}

std::vector<BrowseLayout::Shown> BrowseLayout::declaredLayout(const std::vector<BrowseColumn>& columns) {
  std::vector<Shown> out;
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].width > 0) out.push_back({static_cast<int>(i + 1), columns[i].width});
  return out;
}

void BrowseLayout::erase(SettingStore& store, const std::string& name, size_t declaredCount) {
  (void)store.deleteSetting(name, "Spalten");
  size_t last = std::max(declaredCount + 1, kMaxPositions);
  for (size_t i = 1; i <= last; ++i) {
    (void)store.deleteSetting(name, positionKey(i));
    (void)store.deleteSetting(name, "SpalteX" + std::to_string(i));  // without the leading zero
  }
}

std::vector<BrowseLayout::Shown> BrowseLayout::load(SettingStore& store, const std::string& name,
                                                    const std::vector<BrowseColumn>& columns, int fixed) {
  std::vector<Shown> declared = declaredLayout(columns);
  if (name.empty()) return declared;
  std::vector<Shown> stored;
  std::set<int> seen;
  bool invalid = false;
  int widths = 0;
  for (size_t pos = 1; pos <= kMaxPositions; ++pos) {
    auto v = number(store.readSetting(name, positionKey(pos)));
    if (!v) break;
    int col = static_cast<int>(*v & 0xFFFF);
    int width = static_cast<int>((*v >> 16) & 0xFFFF);
    if (col < 1 || col > static_cast<int>(columns.size()) || !seen.insert(col).second) {
      invalid = true;
      break;
    }
    if (width != 0) width = std::max(width, kMinStoredWidth);
    widths += width;
    stored.push_back({col, width});
  }
  if (!invalid && !stored.empty() && widths == 0) invalid = true;
  if (invalid) {
    erase(store, name, columns.size());
    return declared;
  }
  if (stored.empty()) return declared;
  // Columns the person hid, and columns declared never to be shown.
  std::string flags = store.readSetting(name, "Spalten").value_or("");
  auto hidden = [&](int col) {
    size_t i = static_cast<size_t>(col - 1);
    return (i < flags.size() && flags[i] == '0') || columns[i].width == 0;
  };
  std::vector<Shown> out;
  // The fixed columns keep their places.
  int nFixed = std::clamp(fixed, 0, static_cast<int>(columns.size()));
  for (int col = 1; col <= nFixed; ++col) {
    if (columns[static_cast<size_t>(col - 1)].width == 0) continue;
    auto it = std::find_if(stored.begin(), stored.end(), [&](const Shown& s) { return s.declared == col; });
    out.push_back({col, it != stored.end() && it->width > 0 ? it->width : columns[static_cast<size_t>(col - 1)].width});
  }
  for (const Shown& s : stored) {
    if (s.declared <= nFixed || hidden(s.declared)) continue;
    out.push_back(s);
  }
  return out;
}

Status BrowseLayout::save(SettingStore& store, const std::string& name, const std::vector<BrowseColumn>& columns,
                          const std::vector<Shown>& shown) {
  if (name.empty()) return Status::ok();
  std::string flags(columns.size(), '0');
  size_t pos = 0;
  for (const Shown& s : shown) {
    if (s.declared < 1 || s.declared > static_cast<int>(columns.size())) continue;
    flags[static_cast<size_t>(s.declared - 1)] = '1';
    int width = s.width == 0 ? 0 : std::max(s.width, kMinStoredWidth);
    int64_t packed = static_cast<int64_t>(s.declared) | (static_cast<int64_t>(width) << 16);
    ZEV_RETURN_IF_ERROR(store.writeSetting(name, positionKey(++pos), std::to_string(packed)));
  }
  // Positions of a longer earlier layout would be read back.
  for (size_t i = pos + 1; i <= std::max(columns.size() + 1, kMaxPositions); ++i) {
    if (!store.readSetting(name, positionKey(i))) break;
    ZEV_RETURN_IF_ERROR(store.deleteSetting(name, positionKey(i)));
  }
  return store.writeSetting(name, "Spalten", flags);
}

}  // namespace zev::fw
