// How much memory the keys of a bulk build (INDEX ON, reindex, pack) and of
// a verify may take before they are sorted through a temporary file, and
// the folder of that file. One setting for the process; the default is
// 64 MB, the file lies beside the index file unless a work folder is set.
#pragma once

#include <cstddef>
#include <filesystem>

namespace zev::xbase::idx {

class BuildMemory {
 public:
  static constexpr size_t kDefaultLimit = size_t{64} << 20;

  static size_t limit();
  static void setLimit(size_t bytes);
  // The folder for the temporary files; empty: the index file's folder.
  static std::filesystem::path workFolder();
  static void setWorkFolder(const std::filesystem::path& folder);
  // The folder to use for a build of `indexFile`.
  static std::filesystem::path folderFor(const std::filesystem::path& indexFile);
};

}  // namespace zev::xbase::idx
