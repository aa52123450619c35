// Keeps the order and record of a work area for a scope: routines that use
// a permanently open table leave it as the dialogs had it.
#pragma once

#include <cstdint>
#include <memory>

#include "xbase/WorkArea.h"

namespace zev::app {

class AreaPosition {
 public:
  explicit AreaPosition(xbase::WorkArea* area) : area_(area) {
    if (area_) {
      order_ = area_->orderNumber();
      recNo_ = area_->recNo();
    }
  }
  ~AreaPosition() {
    if (!area_) return;
    (void)area_->setOrder(order_);
    (void)area_->goTo(recNo_);
  }
  AreaPosition(const AreaPosition&) = delete;
  AreaPosition& operator=(const AreaPosition&) = delete;

 private:
  xbase::WorkArea* area_;
  int order_ = 0;
  uint32_t recNo_ = 0;
};

}  // namespace zev::app
