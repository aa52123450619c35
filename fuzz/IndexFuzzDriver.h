// Shared part of the index fuzz targets: the bytes become an index file in
// a private temporary folder, and everything a reader or writer does is run
// on it. Any result is fine except a crash, a hang or a sanitizer report.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Platform.h"
#include "xbase/index/KeyTree.h"
#include "xbase/index/OrderCursor.h"

namespace zev::fuzz {

inline std::filesystem::path indexFuzzFile(const char* name, const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("zev-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  auto p = dir / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  return p;
}

// Walks, seeks, counts and changes one order; stops at the first error.
inline void exerciseOrder(xbase::idx::KeyTree& tree, uint8_t salt) {
  using namespace xbase::idx;
  OrderCursor c(tree);
  if (!c.goTop()) return;
  for (int i = 0; i < 3000 && !c.eof(); ++i)
    if (!c.skip(1)) return;
  if (!c.goBottom()) return;
  for (int i = 0; i < 3000 && !c.eof() && !c.bof(); ++i)
    if (!c.skip(-1)) return;
  std::string probe(1 + salt % 5, static_cast<char>('A' + salt % 26));
  if (!c.seek(probe, {true, (salt & 1) != 0})) return;
  auto count = c.keyCount();
  if (!count) return;
  if (!c.goToKeyNo(*count / 2 + 1)) return;
  if (!c.keyNo()) return;
  c.setScope(std::string("B"), std::string("T"));
  if (!c.keyCount()) return;
  c.clearScope();
  std::string key(tree.keyLength(), static_cast<char>(salt));
  if (!tree.insert(key, 1u + salt)) return;
  if (!tree.remove(key, 1u + salt)) return;
  if (c.goTop() && !c.eof()) (void)tree.remove(c.key(), c.recno());  // any outcome will do, no crash
}

}  // namespace zev::fuzz
