#include "base/Decimal.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zev {
namespace {

constexpr int64_t kPow10[] = {1LL,
                              10LL,
                              100LL,
                              1000LL,
                              10000LL,
                              100000LL,
                              1000000LL,
                              10000000LL,
                              100000000LL,
                              1000000000LL,
                              10000000000LL,
                              100000000000LL,
                              1000000000000LL,
                              10000000000000LL,
                              100000000000000LL,
                              1000000000000000LL,
                              10000000000000000LL,
                              100000000000000000LL,
                              1000000000000000000LL};

int64_t pow10(int n) { return n <= 0 ? 1 : n >= 18 ? kPow10[18] : kPow10[n]; }

// Brings both values to the larger scale.
void align(Decimal a, Decimal b, int64_t& ua, int64_t& ub, int& scale) {
  scale = a.scale() > b.scale() ? a.scale() : b.scale();
  ua = a.units() * pow10(scale - a.scale());
  ub = b.units() * pow10(scale - b.scale());
}

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\0')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  if (i == n) return Decimal{};
  bool neg = false;
  if (s[i] == '-' || s[i] == '+') {
    neg = s[i] == '-';
    ++i;
    while (i < n && s[i] == ' ') ++i;
  }
  int64_t units = 0;
  int scale = 0, digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '.' && !point) {
      point = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (digits >= 18) return std::nullopt;
      if (digits > 0 || c != '0') ++digits;
      units = units * 10 + (c - '0');
      if (point) ++scale;
    } else {
      return std::nullopt;
    }
  }
  return Decimal{neg ? -units : units, scale};
}

Decimal Decimal::fromDouble(double v, int scale) {
  if (scale < 0) scale = 0;
  if (scale > 17) scale = 17;
  // Round the value as written with 15 significant digits, so that 1.005
  // (stored as 1.00499999…) rounds up as a clerk and dBASE expect.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  if (auto d = parse(buf)) return d->rescaled(scale);
  return {static_cast<int64_t>(std::round(v * static_cast<double>(pow10(scale)))), scale};
}

double Decimal::toDouble() const { return static_cast<double>(units_) / static_cast<double>(pow10(scale_)); }

Decimal Decimal::rescaled(int scale) const {
  if (scale == scale_) return *this;
  if (scale > scale_) return {units_ * pow10(scale - scale_), scale};
  int64_t div = pow10(scale_ - scale);
  int64_t q = units_ / div, r = units_ % div;
  if (2 * std::llabs(r) >= div) q += units_ < 0 ? -1 : 1;
  return {q, scale};
}

std::string Decimal::toString() const {
  uint64_t mag = units_ < 0 ? static_cast<uint64_t>(-(units_ + 1)) + 1 : static_cast<uint64_t>(units_);
  std::string digits = std::to_string(mag);
  if (scale_ > 0) {
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale_, 1, '.');
  }
  if (units_ < 0) digits.insert(0, 1, '-');
  return digits;
}

Decimal operator+(Decimal a, Decimal b) {
  int64_t ua, ub;
  int s;
  align(a, b, ua, ub, s);
  return {ua + ub, s};
}

Decimal operator-(Decimal a, Decimal b) {
  int64_t ua, ub;
  int s;
  align(a, b, ua, ub, s);
  return {ua - ub, s};
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
  int64_t ua, ub;
  int s;
  align(a, b, ua, ub, s);
  return ua < ub ? -1 : ua > ub ? 1 : 0;
}

}  // namespace zev
