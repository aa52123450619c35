// How DBT and FPT memo files take new blocks: at the next-free pointer kept
// in the first four bytes of the file, but never inside what the file holds
// already (a wrong pointer must not let a memo overwrite another), under the
// memo file's allocation lock while the table is shared. A failed write
// leaves the file as it was: the blocks are not handed out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::xbase {

// Holds the memo file's allocation lock (byte 0) for one scope; exclusive
// tables need none. The lock is retried briefly (BriefLock).
class MemoAllocationLock {
 public:
  MemoAllocationLock(Platform& platform, File& file, bool exclusive, const std::filesystem::path& path);
  ~MemoAllocationLock();
  MemoAllocationLock(const MemoAllocationLock&) = delete;
  MemoAllocationLock& operator=(const MemoAllocationLock&) = delete;
  const Status& status() const { return status_; }

 private:
  File& file_;
  bool held_ = false;
  Status status_;
};

struct MemoBlockLayout {
  uint32_t blockSize = 512;
  uint64_t firstUsableBlock = 1;  // the first block behind the header
  bool bigEndianPointer = false;  // FPT keeps the pointer big-endian, DBT little-endian
};

class MemoBlocks {
 public:
  // Writes `memo` (one memo as the format stores it) at the next free
  // block and moves the pointer behind it; returns the first block.
  static Result<uint32_t> append(Platform& platform, File& file, const std::filesystem::path& path, bool exclusive,
                                 const MemoBlockLayout& layout, std::string_view memo);
  static uint64_t blocksFor(uint64_t bytes, uint32_t blockSize) { return (bytes + blockSize - 1) / blockSize; }
  // "" when the file reaches into the block before its next-free pointer
  // (the last memo's last block need not be padded); otherwise the file
  // was cut short and the message says so.
  static Result<std::string> lengthProblem(File& file, const std::filesystem::path& path,
                                           const MemoBlockLayout& layout);
};

}  // namespace zev::xbase
