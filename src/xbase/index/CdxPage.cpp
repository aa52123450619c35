#include "xbase/index/CdxPage.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"

namespace zev::xbase::idx {

namespace {

using bytes::le16;
using bytes::le32;
using bytes::be32;
using bytes::putLe16;
using bytes::putLe32;
using bytes::putBe32;

uint64_t mask(int bits) { return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1; }

size_t trailing(std::string_view key, uint8_t fill) {
  size_t t = 0;
  while (t < key.size() && static_cast<uint8_t>(key[key.size() - 1 - t]) == fill) ++t;
  return t;
}

}  // namespace

int CdxPage::bitsFor(uint32_t v) {
  int b = 0;
  while (v) {
    ++b;
    v >>= 1;
  }
  return b;
}

int CdxPage::bytesPerEntry(uint16_t keyLen, uint32_t maxRecno) {
  int kb = bitsFor(keyLen);
  int need = bitsFor(maxRecno);
  int bpe = 3;
  while (8 * bpe - 2 * kb < need) ++bpe;
  return bpe;
}

size_t CdxPage::storedLength(std::string_view prev, std::string_view key, uint8_t fill) {
  size_t trail = trailing(key, fill);
  size_t dup = 0;
  size_t limit = std::min(prev.size(), key.size() - trail);
  while (dup < limit && prev[dup] == key[dup]) ++dup;
  return key.size() - dup - trail;
}

size_t CdxPage::leafBytes(const TreeNode& node, uint8_t fill, size_t begin, size_t end, int minBpe) {
  uint32_t maxRec = 0;
  size_t keyBytes = 0;
  for (size_t i = begin; i < end; ++i) {
    maxRec = std::max(maxRec, node.recnos[i]);
    keyBytes += storedLength(i == begin ? std::string_view() : node.key(i - 1), node.key(i), fill);
  }
  int bpe = std::max(minBpe, bytesPerEntry(node.keyLen, maxRec));
  return keyBytes + (end - begin) * static_cast<size_t>(bpe);
}

bool CdxPage::decode(const uint8_t* page, uint16_t keyLen, uint8_t fill, TreeNode& out, std::string* error) {
  auto fail = [&](const std::string& e) {
    *error = e;
    return false;
  };
  out = TreeNode{};
  out.keyLen = keyLen;
  out.attr = le16(page);
  size_t n = le16(page + 2);
  out.left = le32(page + 4);
  out.right = le32(page + 8);
  if (out.attr > 3) return fail("unbekannte Seitenart " + std::to_string(out.attr));
  out.leaf = (out.attr & kLeaf) != 0;
  out.keys.reserve(n * keyLen);
  out.recnos.reserve(n);
  if (!out.leaf) {
    if (n == 0) return fail("innere Seite ohne Schlüssel");
    if (n * (keyLen + 8u) > kInteriorSpace) return fail("Schlüsselanzahl " + std::to_string(n) + " passt nicht in die Seite");
    out.children.reserve(n);
    const uint8_t* p = page + 12;
    for (size_t i = 0; i < n; ++i, p += keyLen + 8) {
      out.keys.append(reinterpret_cast<const char*>(p), keyLen);
      out.recnos.push_back(be32(p + keyLen));
      out.children.push_back(be32(p + keyLen + 4));
    }
    return true;
  }
  int rb = page[20], db = page[21], tb = page[22], bpe = page[23];
  if (bpe < 1 || bpe > 8 || rb + db + tb > 8 * bpe || rb > 32 || db > 16 || tb > 16)
    return fail("ungültige Bitbreiten der Blattseite");
  if (n * static_cast<size_t>(bpe) > kLeafSpace) return fail("Schlüsselanzahl " + std::to_string(n) + " passt nicht in die Seite");
  size_t floor = 24 + n * bpe;
  size_t pos = kSize;
  std::string prev;
  for (size_t i = 0; i < n; ++i) {
    uint64_t v = 0;
    const uint8_t* e = page + 24 + i * bpe;
    for (int b = bpe - 1; b >= 0; --b) v = (v << 8) | e[b];
    uint32_t rec = static_cast<uint32_t>(v & mask(rb));
    size_t dup = (v >> rb) & mask(db);
    size_t trl = (v >> (rb + db)) & mask(tb);
    if (dup + trl > keyLen || dup > prev.size()) return fail("ungültige Schlüssellänge im Eintrag " + std::to_string(i + 1));
    size_t len = keyLen - dup - trl;
    if (pos < floor + len) return fail("Schlüsseldaten überlappen die Einträge");
    pos -= len;
    std::string key = prev.substr(0, dup);
    key.append(reinterpret_cast<const char*>(page + pos), len);
    key.append(trl, static_cast<char>(fill));
    out.keys.append(key);
    out.recnos.push_back(rec);
    prev = std::move(key);
  }
  return true;
}

int CdxPage::leafFreeBytes(const uint8_t* page, uint16_t keyLen) {
  size_t n = le16(page + 2);
  int rb = page[20], db = page[21], tb = page[22], bpe = page[23];
  if (bpe < 1 || bpe > 8 || rb + db + tb > 8 * bpe || n * bpe > kLeafSpace) return -1;
  size_t used = n * bpe;
  for (size_t i = 0; i < n; ++i) {
    uint64_t v = 0;
    const uint8_t* e = page + 24 + i * bpe;
    for (int b = bpe - 1; b >= 0; --b) v = (v << 8) | e[b];
    size_t dup = (v >> rb) & mask(db), trl = (v >> (rb + db)) & mask(tb);
    if (dup + trl > keyLen) return -1;
    used += keyLen - dup - trl;
  }
  return used > kLeafSpace ? -1 : static_cast<int>(kLeafSpace - used);
}

void CdxPage::encodeInterior(const TreeNode& node, uint8_t* page) {
  std::memset(page, 0, kSize);
  putLe16(page, node.attr);
  putLe16(page + 2, static_cast<uint16_t>(node.size()));
  putLe32(page + 4, node.left);
  putLe32(page + 8, node.right);
  uint8_t* p = page + 12;
  for (size_t i = 0; i < node.size(); ++i, p += node.keyLen + 8) {
    std::memcpy(p, node.key(i).data(), node.keyLen);
    putBe32(p + node.keyLen, node.recnos[i]);
    putBe32(p + node.keyLen + 4, node.children[i]);
  }
}

bool CdxPage::encodeLeaf(const TreeNode& node, uint8_t fill, uint8_t* page, int minBpe) {
  uint32_t maxRec = 0;
  for (uint32_t r : node.recnos) maxRec = std::max(maxRec, r);
  int kb = bitsFor(node.keyLen);
  int bpe = std::max(minBpe, bytesPerEntry(node.keyLen, maxRec));
  int rb = 8 * bpe - 2 * kb;
  std::memset(page, 0, kSize);
  putLe16(page, node.attr);
  putLe16(page + 2, static_cast<uint16_t>(node.size()));
  putLe32(page + 4, node.left);
  putLe32(page + 8, node.right);
  size_t n = node.size();
  size_t floor = 24 + n * bpe;
  if (floor > kSize) return false;
  size_t pos = kSize;
  for (size_t i = 0; i < n; ++i) {
    std::string_view key = node.key(i);
    size_t trail = trailing(key, fill);
    size_t dup = 0;
    if (i > 0) {
      std::string_view prev = node.key(i - 1);
      size_t limit = key.size() - trail;
      while (dup < limit && prev[dup] == key[dup]) ++dup;
    }
    size_t len = key.size() - dup - trail;
    if (pos < floor + len) return false;
    pos -= len;
    std::memcpy(page + pos, key.data() + dup, len);
    uint64_t v = node.recnos[i] | static_cast<uint64_t>(dup) << rb | static_cast<uint64_t>(trail) << (rb + kb);
    uint8_t* e = page + 24 + i * bpe;
    for (int b = 0; b < bpe; ++b) e[b] = static_cast<uint8_t>(v >> (8 * b));
  }
  putLe16(page + 12, static_cast<uint16_t>(pos - floor));
  putLe32(page + 14, static_cast<uint32_t>(mask(std::min(rb, 32))));
  page[18] = static_cast<uint8_t>(mask(std::min(kb, 8)));
  page[19] = static_cast<uint8_t>(mask(std::min(kb, 8)));
  page[20] = static_cast<uint8_t>(rb);
  page[21] = static_cast<uint8_t>(kb);
  page[22] = static_cast<uint8_t>(kb);
  page[23] = static_cast<uint8_t>(bpe);
  return true;
}

}  // namespace zev::xbase::idx
