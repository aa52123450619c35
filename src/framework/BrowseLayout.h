// Which declared columns a browse grid shows, in which order and how wide,
// as the person arranged them, kept per user in the section named after the
// grid:
//   Spalten        one character per declared column, "1" shown, "0" hidden
//                  (a missing character counts as "1");
//   SpalteX01 ...  per displayed column, in display order: the declared
//                  number in the low 16 bits, the width in pixels in the
//                  high 16 bits (at least 3; a width of 0 stays 0).
// A stored layout that names a declared column twice, names column 0 or one
// beyond the description, or whose widths add up to 0 is deleted as a whole
// and the declared layout is used. The first `fixed` columns keep their
// places whatever is stored.
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"
#include "framework/BrowseColumn.h"
#include "framework/SettingStore.h"

namespace zev::fw {

class BrowseLayout {
 public:
  struct Shown {
    int declared;  // 1-based number in the declared description
    int width;     // pixels
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // Every declared column with a width, in declared order.
  static std::vector<Shown> declaredLayout(const std::vector<BrowseColumn>& columns);
  // The stored layout of grid `name`, or the declared one (an invalid stored
  // layout is deleted first).
  static std::vector<Shown> load(SettingStore& store, const std::string& name,
                                 const std::vector<BrowseColumn>& columns, int fixed);
  static Status save(SettingStore& store, const std::string& name, const std::vector<BrowseColumn>& columns,
                     const std::vector<Shown>& shown);
  static void erase(SettingStore& store, const std::string& name, size_t declaredCount);

  // "SpalteX" + two-digit position.
  static std::string positionKey(size_t position);
  static constexpr int kMinStoredWidth = 3;
};

}  // namespace zev::fw
