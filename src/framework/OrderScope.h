// Puts a work area into a dialog's or a grid's order and key range for one
// operation and back afterwards: the order the area had is restored and the
// range is lifted, so that every dialog and grid sharing the area finds it
// as it left it. The range is the order's scope: from the first key that
// begins with the first bound to the last key that begins with the last
// bound (text keys compare over the bound's length, numbers and dates by
// value). The area also learns the table's record count anew, so that
// records other workstations appended are reached through the order.
//
//   OrderScope at(*area, nav.order, nav.range);
//   if (!at.status().isOk()) return at.status();
//   area->goTop();   // the first record of the range
#pragma once

#include <optional>

#include "base/Status.h"
#include "framework/RecordNavigation.h"
#include "xbase/SeekKey.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::fw {

class OrderScope {
 public:
  // order 0 keeps the area's order; a range applies only in an index order.
  OrderScope(xbase::WorkArea& area, int order, const KeyRange& range);
  ~OrderScope();
  OrderScope(const OrderScope&) = delete;
  OrderScope& operator=(const OrderScope&) = delete;

  const Status& status() const { return status_; }
  bool ranged() const { return ranged_; }
  // The key a bound stands for in an order (texts in the table's code page).
  static std::optional<xbase::SeekKey> seekKeyOf(const Value& bound);

 private:
  xbase::WorkArea& area_;
  int previousOrder_;
  bool ranged_ = false;
  Status status_;
};

}  // namespace zev::fw
