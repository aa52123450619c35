// Keeps the order and record of a work area for a scope, so that the
// member routines leave the tables the dialogs share as they found them.
#pragma once

#include <cstdint>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class KeptPosition {
 public:
  explicit KeptPosition(xbase::WorkArea& area)
      : area_(&area), order_(area.orderNumber()), recNo_(area.eof() ? 0 : area.recNo()) {}
  ~KeptPosition() { (void)Restore(); }
  KeptPosition(const KeptPosition&) = delete;
  KeptPosition& operator=(const KeptPosition&) = delete;

  // Puts the order and record back (again at the end of the scope).
  Status Restore() {
    ZEV_RETURN_IF_ERROR(area_->setOrder(order_));
    return area_->goTo(recNo_);
  }

 private:
  xbase::WorkArea* area_;
  int order_;
  uint32_t recNo_;
};

}  // namespace zev::members
