// The four fee amounts of the dues table (rows "G" of the kinds "A"
// admission, "M" dunning, "1" fee 1, "2" fee 2) valid at a date. A newer
// fee row takes effect from its validity date (DuesRates::FeeAt); a kind
// without rows gives 0.
//
//   auto fees = FeeAmounts::load(beitrag, today);   // fees->aufnahme ...
#pragma once

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct FeeAmounts {
  Money aufnahme;  // "A" -> AUFNG
  Money mahnung;   // "M" -> MAHNG
  Money gebuehr1;  // "1" -> NACHG1
  Money gebuehr2;  // "2" -> NACHG2

  static Result<FeeAmounts> load(xbase::WorkArea& beitrag, Date at);
  // Writes AUFNG, MAHNG, NACHG1, NACHG2 of the (locked) member record.
  Status writeTo(xbase::WorkArea& mitglied) const;
};

}  // namespace zev::payments
