// Replaces a group of files (a table and its memo file) by new versions so
// that a crash at any moment leaves either all old or all new files:
//   1. the caller writes the new files under temporary names and syncs them;
//   2. commit() writes a marker file listing the renames (written under a
//      temporary name, synced, then renamed: it appears complete or not at
//      all) — from here on the new files count;
//   3. the renames are made, the folder is synced and the marker removed.
// Opening a table first finishes an interrupted commit (recover()): when the
// marker is there, the renames still missing are made. Without a marker,
// leftover temporary files are ignored and overwritten by the next attempt.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::xbase {

class FileSwap {
 public:
  using Move = std::pair<std::filesystem::path, std::filesystem::path>;  // new file -> its final name

  static std::filesystem::path markerFor(const std::filesystem::path& table);
  static std::filesystem::path tempFor(const std::filesystem::path& target);

  static Status commit(Platform& platform, const std::filesystem::path& marker, const std::vector<Move>& moves);
  // Returns true when an interrupted commit was finished.
  static Result<bool> recover(Platform& platform, const std::filesystem::path& marker);
};

}  // namespace zev::xbase
