// The 512-byte pages of a CDX file: interior pages with full keys, record
// numbers and child offsets (both big-endian), and leaf pages whose keys are
// compressed (leading bytes shared with the previous key and trailing fill
// bytes are left out) and whose entries pack record number, duplicate count
// and trailing count into a few bytes with per-page bit widths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/index/TreeNode.h"

namespace zev::xbase::idx {

class CdxPage {
 public:
  static constexpr uint32_t kSize = 512;
  static constexpr size_t kLeafSpace = 488;      // after the 24-byte leaf header
  static constexpr size_t kInteriorSpace = 500;  // after the 12-byte header

  enum Attr : uint16_t { kInterior = 0, kRoot = 1, kLeaf = 2 };

  // Decodes a page; on a malformed page returns false with the reason.
  static bool decode(const uint8_t* page, uint16_t keyLen, uint8_t fill, TreeNode& out, std::string* error);
  static void encodeInterior(const TreeNode& node, uint8_t* page);
  // False when the keys do not fit. `minBytesPerEntry` forces wider entries
  // (bulk builds use one width for all pages).
  static bool encodeLeaf(const TreeNode& node, uint8_t fill, uint8_t* page, int minBytesPerEntry = 0);

  static size_t interiorCapacity(uint16_t keyLen) { return kInteriorSpace / (keyLen + 8u); }
  static int bitsFor(uint32_t v);
  static int bytesPerEntry(uint16_t keyLen, uint32_t maxRecno);
  // Bytes a key takes after the previous one (without the entry bytes).
  static size_t storedLength(std::string_view prev, std::string_view key, uint8_t fill);
  // Bytes entries [begin, end) of a leaf need, as one page of their own.
  // Free bytes of a raw leaf page recomputed from its entries (-1 when the
  // page cannot be a leaf); must equal the free-bytes field.
  static int leafFreeBytes(const uint8_t* page, uint16_t keyLen);
  static size_t leafBytes(const TreeNode& node, uint8_t fill, size_t begin, size_t end, int minBytesPerEntry = 0);
};

}  // namespace zev::xbase::idx
