#include "framework/WindowPlacement.h"

#include <algorithm>

#include "base/GermanFormat.h"

namespace zev::fw {
namespace {

std::optional<int64_t> readInt(SettingStore& store, const std::string& key) {
  auto v = store.readSetting(WindowPlacement::kSection, key);
  if (!v || v->empty()) return std::nullopt;
  return leadingInteger(*v);
}

Rect centred(int width, int height, const Rect& screen) {
  return {screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2, width, height};
}

}  // namespace

int64_t WindowPlacement::pack(int low, int high) {
  uint32_t l = static_cast<uint16_t>(static_cast<int16_t>(low));
  uint32_t h = static_cast<uint16_t>(static_cast<int16_t>(high));
  return static_cast<int64_t>((h << 16) | l);
}

void WindowPlacement::unpack(int64_t packed, int& low, int& high) {
  uint32_t v = static_cast<uint32_t>(packed);
  low = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
  high = static_cast<int16_t>(static_cast<uint16_t>(v >> 16));
}

MainPlacement WindowPlacement::restoreMain(SettingStore& store, const std::string& className,
                                           const std::string& suffix, const Rect& screen, int defaultWidth,
                                           int defaultHeight) {
  MainPlacement p;
  p.show = static_cast<int>(readInt(store, className + "_SHOW" + suffix).value_or(kShowNormal));
  auto x = readInt(store, className + "_X" + suffix);
  auto y = readInt(store, className + "_Y" + suffix);
  auto cx = readInt(store, className + "_CX" + suffix);
  auto cy = readInt(store, className + "_CY" + suffix);
  if (!cx || !cy || *cx <= 0 || *cy <= 0) {
    p.rect = centred(defaultWidth, defaultHeight, screen);
    return p;
  }
  p.rect = {static_cast<int>(x.value_or(screen.x)), static_cast<int>(y.value_or(screen.y)), static_cast<int>(*cx),
            static_cast<int>(*cy)};
  p.rect.x = std::min(p.rect.x, screen.x + screen.width - 100);
  p.rect.y = std::min(p.rect.y, screen.y + screen.height - 100);
  return p;
}

Status WindowPlacement::saveMain(SettingStore& store, const std::string& className, const std::string& suffix,
                                 const MainPlacement& p) {
  const std::pair<std::string, int> values[] = {{"_SHOW", p.show},       {"_X", p.rect.x},
                                                {"_Y", p.rect.y},         {"_CX", p.rect.width},
                                                {"_CY", p.rect.height}};
  for (const auto& [name, v] : values)
    ZEV_RETURN_IF_ERROR(store.writeSetting(kSection, className + name + suffix, std::to_string(v)));
  return Status::ok();
}

Rect WindowPlacement::keepOnScreen(Rect r, const Rect& screen) {
  if (r.width > screen.width || r.height > screen.height) {
    Rect c = centred(r.width, r.height, screen);
    return c;
  }
  r.x = std::clamp(r.x, screen.x, screen.x + screen.width - r.width);
  r.y = std::clamp(r.y, screen.y, screen.y + screen.height - r.height);
  return r;
}

Rect WindowPlacement::restoreDialog(SettingStore& store, const std::string& entry, int width, int height,
                                    bool resizable, std::optional<Rect> parent, const Rect& screen) {
  Rect r{screen.x, screen.y, width, height};
  if (parent) {
    r.x = parent->x;
    r.y = parent->y;
  }
  if (auto corner = readInt(store, entry)) unpack(*corner, r.x, r.y);
  if (resizable) {
    if (auto size = readInt(store, entry + "_SIZE"); size && *size != 0) {
      int w = 0, h = 0;
      unpack(*size, w, h);
      if (w > 0 && h > 0) {
        r.width = w;
        r.height = h;
      }
    }
  }
  return keepOnScreen(r, screen);
}

Status WindowPlacement::saveDialog(SettingStore& store, const std::string& entry, const Rect& rect, bool resizable) {
  ZEV_RETURN_IF_ERROR(store.writeSetting(kSection, entry, std::to_string(pack(rect.x, rect.y))));
  if (resizable) return store.writeSetting(kSection, entry + "_SIZE", std::to_string(pack(rect.width, rect.height)));
  // A size remembered while the dialog was resizable no longer applies.
  if (store.readSetting(kSection, entry + "_SIZE")) return store.writeSetting(kSection, entry + "_SIZE", "0");
  return Status::ok();
}

}  // namespace zev::fw
