#include "base/FileIo.h"

namespace zev {

Result<std::string> readFileBytes(Platform& platform, const std::filesystem::path& path, uint64_t maxBytes) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(path, OpenMode::ReadOnly));
  auto size = f->size();
  if (!size) return size.status();
  if (*size > maxBytes) return Status::corrupt("Die Datei " + path.string() + " ist zu groß.");
  std::string bytes(static_cast<size_t>(*size), '\0');
  size_t got = 0;
  ZEV_RETURN_IF_ERROR(f->read(0, bytes.data(), bytes.size(), &got));
  bytes.resize(got);  // the file may have shrunk since size() was asked
  return bytes;
}

Status replaceFile(Platform& platform, const std::filesystem::path& target, const std::filesystem::path& temp,
                   std::string_view bytes) {
  Status s = [&]() -> Status {
    ZEV_ASSIGN_OR_RETURN(auto f, platform.open(temp, OpenMode::CreateTruncate));
    ZEV_RETURN_IF_ERROR(f->write(0, bytes.data(), bytes.size()));
    ZEV_RETURN_IF_ERROR(f->sync());
    if (platform.exists(target)) ZEV_RETURN_IF_ERROR(platform.copyPermissions(target, temp));
    return Status::ok();
  }();
  if (s) s = platform.rename(temp, target);
  if (!s) {
    ignoreCleanupError(platform.remove(temp));
    return s;
  }
  // The new file is in place; a folder that cannot be synced only leaves the
  // rename to the system's next write-back.
  auto dir = target.parent_path();
  (void)platform.syncDirectory(dir.empty() ? std::filesystem::path(".") : dir);
  return Status::ok();
}

}  // namespace zev
