// Integers stored in file bytes: little-endian (DBF, CDX pages, NTX) and
// big-endian (FPT headers and blocks, CDX interior entries, sortable keys),
// 16, 32 and 64 bits, read from and written to unaligned byte pointers.
#pragma once

#include <cstdint>

namespace zev::bytes {

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint32_t be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline uint64_t be64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

inline void putLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
inline void putBe64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

// A counter of 1 to 4 bytes in either byte order (index change counters).
inline uint32_t getUnsigned(const uint8_t* p, int width, bool bigEndian) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(p[i]) << (bigEndian ? 8 * (width - 1 - i) : 8 * i);
  return v;
}
inline void putUnsigned(uint8_t* p, uint32_t v, int width, bool bigEndian) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (bigEndian ? 8 * (width - 1 - i) : 8 * i));
}

}  // namespace zev::bytes
