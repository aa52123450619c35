#include "xbase/expr/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Decimal.h"

namespace zev::xbase::expr {
namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Largest magnitude a double holds as an exact integer with room to spare.
constexpr double kExactLimit = 4503599627370496.0;  // 2^52

bool isBlank(uint8_t c) { return c == ' ' || c == '\0'; }

// Parses blanks, sign, digits, point, digits from the start of text; stops at
// the first other character. *decimals receives the digits after the point.
double parseLeadingNumber(const char* s, size_t n, int* decimals) {
  size_t i = 0;
  while (i < n && (isBlank(static_cast<uint8_t>(s[i])) || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) {
    neg = s[i] == '-';
    ++i;
    while (i < n && s[i] == ' ') ++i;
  }
  int64_t units = 0;
  int scale = 0, digits = 0;
  bool point = false, overflow = false;
  size_t start = i;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      // At most 18 digits count; later decimals are cut off, and an integer
      // part longer than that is read as a double.
      if (digits < 18 && (!point || scale < 18)) {
        units = units * 10 + (c - '0');
        if (units != 0) ++digits;
        if (point) ++scale;
      } else if (!point) {
        overflow = true;
      }
    } else {
      break;
    }
  }
  if (decimals) *decimals = scale;
  double v;
  if (overflow) {
    std::string tmp(s + start, i - start);
    v = std::strtod(tmp.c_str(), nullptr);
  } else {
    v = static_cast<double>(units) / kPow10[scale];
  }
  return neg ? -v : v;
}

}  // namespace

double roundHalfAway(double v, int dec) {
  if (!std::isfinite(v) || dec > 15) return v;
  if (dec < 0) {
    if (dec < -22) return 0;
    double p = kPow10[-dec];
    return std::round(v / p) * p;
  }
  double p = kPow10[dec];
  double x = v * p;
  if (std::fabs(x) >= kExactLimit) return v;
  double frac = std::fabs(x - std::trunc(x));
  if (std::fabs(frac - 0.5) < 1e-6) {
    // Near a half: the binary value may lie just below it (1.005 is
    // 1.00499999...); decide on the decimal the value was written as.
    Decimal d = Decimal::fromDouble(v, dec);
    return d.toDouble();
  }
  return std::round(x) / p;
}

int64_t clampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 1e15) return 1000000000000000LL;
  if (v < -1e15) return -1000000000000000LL;
  return static_cast<int64_t>(v);
}

int defaultStrWidth(const Value& v) {
  if (v.width > 0) return v.width;
  int dec = v.dec;
  double r = std::fabs(roundHalfAway(v.number, dec));
  int digits = 1;
  if (!std::isfinite(r)) digits = 10;
  else if (r >= 1) digits = static_cast<int>(std::floor(std::log10(r))) + 1;
  if (v.number < 0 && r != 0) ++digits;
  int width = digits < 10 ? 10 : digits;
  return width + (dec > 0 ? dec + 1 : 0);
}

void formatStr(double v, int width, int dec, std::string& out) {
  if (width < 1) width = 1;
  if (dec < 0) dec = 0;
  char buf[48];
  size_t len = 0;
  const char* text = buf;
  std::string big;
  if (!std::isfinite(v)) {
    out.assign(static_cast<size_t>(width), '*');
    return;
  }
  if (dec <= 15 && std::fabs(v) * kPow10[dec] < 9e15) {
    double r = roundHalfAway(v, dec);
    int64_t units = std::llround(r * kPow10[dec]);
    bool neg = units < 0;
    uint64_t u = neg ? static_cast<uint64_t>(-units) : static_cast<uint64_t>(units);
    char digits[32];
    int nd = 0;
    do {
      digits[nd++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u > 0 || nd <= dec);
    if (neg) buf[len++] = '-';
    for (int i = nd - 1; i >= 0; --i) {
      buf[len++] = digits[i];
      if (i == dec && dec > 0) buf[len++] = '.';
    }
  } else {
    int d = dec > 340 ? 340 : dec;
    int n = std::snprintf(nullptr, 0, "%.*f", d, v);
    big.resize(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), "%.*f", d, v);
    big.resize(static_cast<size_t>(n));
    if (d < dec) big.append(static_cast<size_t>(dec - d), '0');
    text = big.data();
    len = big.size();
  }
  if (len > static_cast<size_t>(width)) {
    out.assign(static_cast<size_t>(width), '*');
    return;
  }
  out.assign(static_cast<size_t>(width) - len, ' ');
  out.append(text, len);
}

void formatStrZero(double v, int width, int dec, std::string& out) {
  formatStr(v, width, dec, out);
  if (out.empty() || out[0] == '*') return;
  size_t minus = out.find('-');
  for (char& c : out)
    if (c == ' ') c = '0';
  if (minus != std::string::npos && minus > 0) {
    out[minus] = '0';
    out[0] = '-';
  }
}

double parseFieldNumber(const uint8_t* bytes, size_t len) {
  // The usual form first: blanks, an optional minus, digits, an optional
  // point with digits, nothing after.
  const uint8_t* p = bytes;
  const uint8_t* end = bytes + len;
  while (p < end && *p == ' ') ++p;
  bool neg = p < end && *p == '-';
  if (neg) ++p;
  int64_t units = 0;
  int digits = 0, scale = 0;
  for (; p < end && *p >= '0' && *p <= '9' && digits < 18; ++p, ++digits) units = units * 10 + (*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && *p >= '0' && *p <= '9' && digits < 18; ++p, ++digits, ++scale) units = units * 10 + (*p - '0');
  }
  if (p == end) {
    double v = scale == 0 ? static_cast<double>(units) : static_cast<double>(units) / kPow10[scale];
    return neg ? -v : v;
  }
  return parseLeadingNumber(reinterpret_cast<const char*>(bytes), len, nullptr);
}

Value valOf(std::string_view text) {
  int dec = 0;
  double v = parseLeadingNumber(text.data(), text.size(), &dec);
  return Value::ofNumber(v, 0, dec > 15 ? 15 : dec);
}

}  // namespace zev::xbase::expr
