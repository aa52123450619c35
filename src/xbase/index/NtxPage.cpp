#include "xbase/index/NtxPage.h"

#include <cstring>

#include "base/ByteOrder.h"

namespace zev::xbase::idx {

namespace {

using bytes::le16;
using bytes::le32;
using bytes::putLe16;
using bytes::putLe32;
}  // namespace

uint16_t NtxPage::maxItems(uint16_t keyLen) {
  unsigned item = keyLen + 8u;
  unsigned m = (kSize - 2) / (item + 2) - 1;
  return static_cast<uint16_t>(m & ~1u);
}

bool NtxPage::decode(const uint8_t* page, uint16_t keyLen, uint16_t maxItems, TreeNode& out, std::string* error) {
  out = TreeNode{};
  out.keyLen = keyLen;
  size_t n = le16(page);
  size_t item = keyLen + 8u;
  if (n > maxItems) {
    *error = "Schlüsselanzahl " + std::to_string(n) + " passt nicht in die Seite";
    return false;
  }
  size_t zeros = 0;
  out.keys.reserve(n * keyLen);
  for (size_t i = 0; i <= n; ++i) {
    size_t off = le16(page + 2 + 2 * i);
    if (off < 2 || off + (i < n ? item : 4) > kSize) {
      *error = "Eintrag " + std::to_string(i + 1) + " liegt außerhalb der Seite";
      return false;
    }
    uint32_t child = le32(page + off);
    out.children.push_back(child);
    if (child == 0) ++zeros;
    if (i < n) {
      out.recnos.push_back(le32(page + off + 4));
      out.keys.append(reinterpret_cast<const char*>(page + off + 8), keyLen);
    }
  }
  if (zeros != 0 && zeros != n + 1) {
    *error = "Seite ist teils Blatt, teils innere Seite";
    return false;
  }
  out.leaf = zeros != 0;
  return true;
}

void NtxPage::encode(const TreeNode& node, uint16_t maxItems, uint8_t* page) {
  std::memset(page, 0, kSize);
  size_t n = node.size();
  size_t item = node.keyLen + 8u;
  size_t base = 2 + 2 * (maxItems + 1u);
  putLe16(page, static_cast<uint16_t>(n));
  for (size_t i = 0; i <= maxItems; ++i) putLe16(page + 2 + 2 * i, static_cast<uint16_t>(base + i * item));
  for (size_t i = 0; i <= n; ++i) {
    uint8_t* p = page + base + i * item;
    putLe32(p, node.leaf || i >= node.children.size() ? 0 : node.children[i]);
    if (i < n) {
      putLe32(p + 4, node.recnos[i]);
      std::memcpy(p + 8, node.key(i).data(), node.keyLen);
    }
  }
}

}  // namespace zev::xbase::idx
