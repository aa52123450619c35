#include "xbase/BriefLock.h"

namespace zev::xbase {

Status BriefLock::acquire(Platform& platform, File& file, uint64_t offset, uint64_t length, const std::string& what,
                          int limitMillis, LockKind kind) {
  int64_t start = -1;
  for (int attempt = 0;; ++attempt) {
    Status s = file.lock(offset, length, kind, false);
    if (s.isOk() || s.code() != StatusCode::Locked) return s;
    int64_t now = platform.monotonicMillis();
    if (start < 0) start = now;
    if (now - start >= limitMillis) {
      return Status::locked(what + " ist seit " + std::to_string(limitMillis / 1000) +
                            " Sekunden von einem anderen Anwender gesperrt.");
    }
    platform.sleepMillis(attempt < 3 ? 0 : 1);
  }
}

}  // namespace zev::xbase
