// A running sum of exact decimals that refuses to overflow instead of
// wrapping around.
#pragma once

#include "base/Decimal.h"
#include "base/Status.h"

namespace zev::report {

class DecimalSum {
 public:
  // Adds v; fails (and keeps the sum) when the result no longer fits.
  Status add(const Decimal& v);
  void reset() { sum_ = Decimal(); }
  const Decimal& value() const { return sum_; }

 private:
  Decimal sum_;
};

}  // namespace zev::report
