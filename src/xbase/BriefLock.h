// The short internal locks of the file formats (the table header while the
// record count grows, the memo file header while blocks are allocated) are
// held for a few microseconds by whoever has them. They are retried briefly
// instead of waiting in the kernel, so that no call can hang on a lock; after
// the time limit the caller gets Locked.
#pragma once

#include <cstdint>
#include <string>

#include "base/Platform.h"

namespace zev::xbase {

class BriefLock {
 public:
  static constexpr int kDefaultLimitMillis = 5000;

  // Takes a byte-range lock (exclusive unless asked otherwise) on `file`,
  // retrying for up to limitMillis. `what` names the lock in the German
  // error message.
  static Status acquire(Platform& platform, File& file, uint64_t offset, uint64_t length, const std::string& what,
                        int limitMillis = kDefaultLimitMillis, LockKind kind = LockKind::Exclusive);
};

}  // namespace zev::xbase
