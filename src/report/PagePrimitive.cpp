#include "report/PagePrimitive.h"

#include <algorithm>

namespace zev::report {

double primitiveTop(const PagePrimitive& p) {
  return std::visit(
      [](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, LineShape>) return std::min(v.y1, v.y2);
        else return v.y;
      },
      p);
}

double primitiveBottom(const PagePrimitive& p) {
  return std::visit(
      [](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, LineShape>) return std::max(v.y1, v.y2);
        else return v.y + v.h;
      },
      p);
}

void translatePrimitive(PagePrimitive& p, double dx, double dy) {
  std::visit(
      [&](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, LineShape>) {
          v.x1 += dx;
          v.x2 += dx;
          v.y1 += dy;
          v.y2 += dy;
        } else {
          v.x += dx;
          v.y += dy;
        }
      },
      p);
}

}  // namespace zev::report
