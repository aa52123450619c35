#include "report/DecimalSum.h"

#include <algorithm>
#include <cstdint>

namespace zev::report {
namespace {

bool scaleUp(int64_t units, int by, int64_t& out) {
  out = units;
  for (int i = 0; i < by; ++i)
    if (__builtin_mul_overflow(out, int64_t{10}, &out)) return false;
  return true;
}

}  // namespace

Status DecimalSum::add(const Decimal& v) {
  int scale = std::max(sum_.scale(), v.scale());
  int64_t a, b, r;
  if (!scaleUp(sum_.units(), scale - sum_.scale(), a) || !scaleUp(v.units(), scale - v.scale(), b) ||
      __builtin_add_overflow(a, b, &r))
    return Status::invalid("Summe zu groß");
  sum_ = Decimal(r, scale);
  return Status::ok();
}

}  // namespace zev::report
