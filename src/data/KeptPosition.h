// Keeps the order and record of a work area for a scope: a routine that
// moves a table the dialogs share (a permanently open one) leaves it at the
// order and record it found. A position at the end of the table comes back
// as the end. The one keeper of positions; the framework's idle routine uses
// it through TableAreaKeeper as well.
//
//   data::KeptPosition keep(mitglied);
//   ZEV_RETURN_IF_ERROR(mitglied.setOrder(1));
//   ...                                    // order and record come back here
//   ZEV_RETURN_IF_ERROR(keep.restore());   // or now, where a failure matters
#pragma once

#include <cstdint>
#include <utility>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::data {

class KeptPosition {
 public:
  explicit KeptPosition(xbase::WorkArea& area) : KeptPosition(&area) {}
  // nullptr keeps nothing.
  explicit KeptPosition(xbase::WorkArea* area)
      : area_(area), order_(area ? area->orderNumber() : 0), recNo_(area && !area->eof() ? area->recNo() : 0) {}
  ~KeptPosition() { (void)restore(); }
  // The moved-from keeper keeps nothing.
  KeptPosition(KeptPosition&& other) noexcept
      : area_(std::exchange(other.area_, nullptr)), order_(other.order_), recNo_(other.recNo_) {}
  KeptPosition(const KeptPosition&) = delete;
  KeptPosition& operator=(const KeptPosition&) = delete;
  KeptPosition& operator=(KeptPosition&&) = delete;

  // Puts order and record back now (and again at the end of the scope).
  Status restore() {
    if (!area_) return Status::ok();
    ZEV_RETURN_IF_ERROR(area_->setOrder(order_));
    return goToKept();
  }
  // Puts back only what changed: a record that is still the current one is
  // not read again (an unsaved change of it stays as it is).
  Status restoreIfMoved() {
    if (!area_) return Status::ok();
    Status order = area_->orderNumber() != order_ ? area_->setOrder(order_) : Status::ok();
    Status record = recNo_ == 0 || area_->eof() || area_->recNo() != recNo_ ? goToKept() : Status::ok();
    return order.isOk() ? record : order;
  }
  // Nothing is put back at the end of the scope.
  void dismiss() { area_ = nullptr; }

  xbase::WorkArea* area() const { return area_; }
  int order() const { return order_; }

 private:
  Status goToKept() {
    if (recNo_ != 0) return area_->goTo(recNo_);
    auto last = area_->lastRec();
    return area_->goTo(last ? *last + 1 : 0);
  }

  xbase::WorkArea* area_;
  int order_;
  uint32_t recNo_;  // 0: at the end
};

}  // namespace zev::data
