// Exact decimal number as numeric table fields hold it: an integer mantissa
// and a count of decimal places. Never a double, so amounts stay exact.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zev {

class Decimal {
 public:
  Decimal() = default;
  Decimal(int64_t units, int scale) : units_(units), scale_(scale) {}
  static Decimal fromInt(int64_t v) { return {v, 0}; }

  // Parses "  -123.45", "1e3" is not accepted; blanks around are allowed, an
  // all-blank text is zero. Returns nullopt for anything else.
  static std::optional<Decimal> parse(std::string_view text);
  // Nearest decimal with the given places (half away from zero).
  static Decimal fromDouble(double v, int scale);

  int64_t units() const { return units_; }
  int scale() const { return scale_; }
  double toDouble() const;
  bool isZero() const { return units_ == 0; }

  // The same value with another number of places, rounding half away from zero.
  Decimal rescaled(int scale) const;
  // "-123.45" with exactly scale() places, no padding.
  std::string toString() const;

  friend Decimal operator+(Decimal a, Decimal b);
  friend Decimal operator-(Decimal a, Decimal b);
  Decimal operator-() const { return {-units_, scale_}; }
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    int c = compare(a, b);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

 private:
  static int compare(const Decimal& a, const Decimal& b);
  int64_t units_ = 0;
  int scale_ = 0;
};

}  // namespace zev
