// An exclusive lock held on a small companion file ("<file>.lck") so that
// several processes (workstations) take turns when they rewrite a shared file.
// The lock is a byte-range lock on the companion file; it is released when the
// LockFile object is destroyed (or the process dies). The companion file stays
// in place: removing it would let two processes lock two different files.
#pragma once

#include <filesystem>
#include <memory>

#include "base/Platform.h"

namespace zev {

class LockFile {
 public:
  // The companion lock file of a file.
  static std::filesystem::path pathFor(const std::filesystem::path& file);

  // Takes the lock on the companion of `file`, trying again for up to
  // timeoutMs; Locked with a German message when someone holds it longer.
  static Result<LockFile> acquire(Platform& platform, const std::filesystem::path& file, int timeoutMs);

  LockFile(LockFile&&) noexcept = default;
  LockFile& operator=(LockFile&&) noexcept = default;
  ~LockFile();

 private:
  explicit LockFile(std::unique_ptr<File> f) : file_(std::move(f)) {}
  std::unique_ptr<File> file_;
};

}  // namespace zev
