#include "xbase/MemoBlocks.h"

#include <algorithm>

#include "base/ByteOrder.h"
#include "xbase/BriefLock.h"
#include "xbase/LockScheme.h"

namespace zev::xbase {

MemoAllocationLock::MemoAllocationLock(Platform& platform, File& file, bool exclusive,
                                       const std::filesystem::path& path)
    : file_(file) {
  if (exclusive) return;
  status_ = BriefLock::acquire(platform, file, LockScheme::kMemo, 1, "Die Memodatei " + path.string());
  held_ = status_.isOk();
}

MemoAllocationLock::~MemoAllocationLock() {
  // An unlock that fails leaves the lock to the end of the open file; the
  // allocation itself is done either way.
  if (held_) ignoreCleanupError(file_.unlock(LockScheme::kMemo, 1));
}

Result<uint32_t> MemoBlocks::append(Platform& platform, File& file, const std::filesystem::path& path, bool exclusive,
                                    const MemoBlockLayout& layout, std::string_view memo) {
  MemoAllocationLock lock(platform, file, exclusive, path);
  ZEV_RETURN_IF_ERROR(lock.status());
  uint8_t head[4];
  ZEV_RETURN_IF_ERROR(file.readExact(0, head, 4));
  ZEV_ASSIGN_OR_RETURN(uint64_t size, file.size());
  uint64_t block = layout.bigEndianPointer ? bytes::be32(head) : bytes::le32(head);
  block = std::max({block, layout.firstUsableBlock, blocksFor(size, layout.blockSize)});
  const uint64_t needed = blocksFor(memo.size(), layout.blockSize);
  if (block + needed > 0xFFFFFFFFull) return Status::noSpace("Die Memodatei " + path.string() + " ist voll.");
  Status s = file.write(block * layout.blockSize, memo.data(), memo.size());
  if (s.isOk()) {
    const uint32_t next = static_cast<uint32_t>(block + needed);
    if (layout.bigEndianPointer) bytes::putBe32(head, next);
    else bytes::putLe32(head, next);
    s = file.write(0, head, 4);
  }
  if (!s.isOk()) {
    ignoreCleanupError(file.truncate(size));  // the blocks written so far are not handed out
    return s;
  }
  return static_cast<uint32_t>(block);
}

Result<std::string> MemoBlocks::lengthProblem(File& file, const std::filesystem::path& path,
                                              const MemoBlockLayout& layout) {
  uint8_t head[4];
  ZEV_RETURN_IF_ERROR(file.readExact(0, head, 4));
  ZEV_ASSIGN_OR_RETURN(uint64_t size, file.size());
  const uint64_t next = layout.bigEndianPointer ? bytes::be32(head) : bytes::le32(head);
  if (next <= layout.firstUsableBlock || size > (next - 1) * layout.blockSize) return std::string();
  return "Die Memodatei " + path.filename().string() + " ist abgeschnitten: ihr Kopf nennt Block " +
         std::to_string(next) + " als ersten freien, die Datei reicht nur bis Block " +
         std::to_string(size / layout.blockSize) + ". Memos dahinter sind verloren.";
}

}  // namespace zev::xbase
