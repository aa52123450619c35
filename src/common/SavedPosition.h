// The order and record of a work area, kept so that a shared routine can
// leave a permanently open table as the dialogs had it. A position at the
// end of the table comes back as the end.
#pragma once

#include <cstdint>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::common {

class SavedPosition {
 public:
  explicit SavedPosition(const xbase::WorkArea& area)
      : order_(area.orderNumber()), recNo_(area.eof() ? 0 : area.recNo()) {}

  Status restore(xbase::WorkArea& area) const {
    ZEV_RETURN_IF_ERROR(area.setOrder(order_));
    return area.goTo(recNo_);
  }
  int order() const { return order_; }

 private:
  int order_;
  uint32_t recNo_;
};

}  // namespace zev::common
