// The 1024-byte pages of an NTX file: a key count, a table of item offsets
// (one more than the keys; the last item only carries the right-most child),
// and items of child page, record number and key. A page is a leaf when its
// children are all 0.
#pragma once

#include <cstdint>
#include <string>

#include "xbase/index/TreeNode.h"

namespace zev::xbase::idx {

class NtxPage {
 public:
  static constexpr uint32_t kSize = 1024;

  // Items per page for a key length (even, as the format keeps it).
  static uint16_t maxItems(uint16_t keyLen);
  static bool decode(const uint8_t* page, uint16_t keyLen, uint16_t maxItems, TreeNode& out, std::string* error);
  static void encode(const TreeNode& node, uint16_t maxItems, uint8_t* page);
};

}  // namespace zev::xbase::idx
