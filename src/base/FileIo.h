// Whole-file reading and crash-safe replacement of small files (settings, logs).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"

namespace zev {

// All bytes of a file; NotFound when it does not exist. Files larger than
// maxBytes are refused (Corrupt), so a wrong path cannot exhaust memory.
Result<std::string> readFileBytes(Platform& platform, const std::filesystem::path& path,
                                  uint64_t maxBytes = 64u << 20);

// Replaces `target` by `bytes` without ever leaving a half-written target:
// the bytes go to `temp` (same folder), are flushed to disk, get the access
// rights of `target`, and `temp` is renamed over `target`. On failure `temp` is removed and `target` is as before.
// The caller keeps other writers away (LockFile) while this runs.
Status replaceFile(Platform& platform, const std::filesystem::path& target, const std::filesystem::path& temp,
                   std::string_view bytes);

}  // namespace zev
