// The random source of the demo data: SplitMix64 from a fixed seed, so that
// the same seed gives the same data set on every machine and compiler (the
// standard library's distributions are not the same everywhere).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zev::demo {

class DemoRandom {
 public:
  explicit DemoRandom(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to n - 1 (0 when n is 0).
  uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
  // A whole number from lo to hi, both included.
  int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<uint64_t>(hi - lo + 1))); }
  // True in `percent` of the cases.
  bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
  // One element of a fixed array.
  template <typename T, size_t N>
  const T& pick(const T (&list)[N]) {
    return list[below(N)];
  }

 private:
  uint64_t state_;
};

}  // namespace zev::demo
