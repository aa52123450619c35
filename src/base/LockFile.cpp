#include "base/LockFile.h"

#include <algorithm>

namespace zev {

std::filesystem::path LockFile::pathFor(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  p += ".lck";
  return p;
}

Result<LockFile> LockFile::acquire(Platform& platform, const std::filesystem::path& file, int timeoutMs) {
  const auto lockPath = pathFor(file);
  auto opened = platform.open(lockPath, OpenMode::ReadWrite);
  if (!opened && opened.status().code() == StatusCode::NotFound) {
    opened = platform.open(lockPath, OpenMode::CreateNew);
    // Another process may have created it in between.
    if (!opened && opened.status().code() == StatusCode::Exists) opened = platform.open(lockPath, OpenMode::ReadWrite);
  }
  if (!opened) return opened.status();
  std::unique_ptr<File> f = std::move(opened).value();

  const int64_t deadline = platform.monotonicMillis() + std::max(timeoutMs, 0);
  int pause = 1;
  for (;;) {
    Status s = f->lock(0, 1, LockKind::Exclusive, false);
    if (s) return LockFile(std::move(f));
    if (s.code() != StatusCode::Locked) return s;
    if (platform.monotonicMillis() >= deadline)
      return Status::locked("Die Datei " + file.string() + " wird gerade von einem anderen Arbeitsplatz geändert.");
    platform.sleepMillis(pause);
    pause = std::min(pause * 2, 20);
  }
}

LockFile::~LockFile() {
  // Closing the file releases the lock as well; the unlock only makes it
  // free a moment earlier.
  if (file_) ignoreCleanupError(file_->unlock(0, 1));
}

}  // namespace zev
