// An amount in euro as exact integer cents.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "base/Decimal.h"

namespace zev {

class Money {
 public:
  Money() = default;
  static Money fromCents(int64_t cents) { Money m; m.cents_ = cents; return m; }
  static Money fromEuro(int64_t euro) { return fromCents(euro * 100); }
  // Rounds to whole cents, half away from zero.
  static Money fromDecimal(const Decimal& d) { return fromCents(d.rescaled(2).units()); }

  int64_t cents() const { return cents_; }
  Decimal toDecimal() const { return {cents_, 2}; }
  bool isZero() const { return cents_ == 0; }
  // "1234.50" / "-0.05": the plain form used in files and logs.
  std::string toPlainString() const { return toDecimal().toString(); }

  Money operator-() const { return fromCents(-cents_); }
  Money& operator+=(Money o) { cents_ += o.cents_; return *this; }
  Money& operator-=(Money o) { cents_ -= o.cents_; return *this; }
  friend Money operator+(Money a, Money b) { return a += b; }
  friend Money operator-(Money a, Money b) { return a -= b; }
  friend Money operator*(Money a, int64_t n) { return fromCents(a.cents_ * n); }
  friend auto operator<=>(const Money&, const Money&) = default;

 private:
  int64_t cents_ = 0;
};

}  // namespace zev
