#include "framework/OrderScope.h"

#include "base/CodePage.h"
#include "xbase/WorkArea.h"

namespace zev::fw {

std::optional<xbase::SeekKey> OrderScope::seekKeyOf(const Value& bound) {
  if (KeyRange::open(bound)) return std::nullopt;
  if (bound.isText()) return xbase::SeekKey::ofText(utf8ToCp850(bound.text()));
  if (bound.isNumber()) return xbase::SeekKey::ofNumber(bound.number());
  if (bound.isDate()) return xbase::SeekKey::ofDate(bound.date());
  if (bound.isLogical()) return xbase::SeekKey::ofLogical(bound.logical());
  return std::nullopt;
}

OrderScope::OrderScope(xbase::WorkArea& area, int order, const KeyRange& range)
    : area_(area), previousOrder_(area.orderNumber()) {
  // Records another workstation appended since the area last looked are
  // reached through the order too: the area learns the record count anew.
  (void)area_.lastRec();
  if (order > 0 && order != previousOrder_) status_ = area_.setOrder(order);
  if (!status_.isOk() || area_.orderNumber() == 0 || !range.any()) return;
  status_ = area_.setScope(seekKeyOf(range.first), seekKeyOf(range.last));
  ranged_ = status_.isOk();
}

OrderScope::~OrderScope() {
  if (ranged_) (void)area_.clearScope();
  if (area_.orderNumber() != previousOrder_) (void)area_.setOrder(previousOrder_);
}

}  // namespace zev::fw
