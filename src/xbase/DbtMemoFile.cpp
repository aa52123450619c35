#include "xbase/DbtMemoFile.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "xbase/MemoBlocks.h"

namespace zev::xbase {
namespace {

using bytes::le32;
using bytes::putLe32;

constexpr char kEnd = 0x1A;

uint64_t blocksFor(uint64_t bytes) { return MemoBlocks::blocksFor(bytes, DbtMemoFile::kBlockSize); }

}  // namespace

DbtMemoFile::DbtMemoFile(Platform& platform, std::unique_ptr<File> file, bool exclusive)
    : platform_(platform), file_(std::move(file)), path_(file_->path()), exclusive_(exclusive) {}

Status DbtMemoFile::corrupt(const std::string& what) const {
  return Status::corrupt("Memodatei " + path_.string() + " ist beschädigt: " + what);
}

Result<std::unique_ptr<DbtMemoFile>> DbtMemoFile::open(Platform& platform, std::unique_ptr<File> file,
                                                       bool exclusive) {
  std::unique_ptr<DbtMemoFile> m(new DbtMemoFile(platform, std::move(file), exclusive));
  ZEV_ASSIGN_OR_RETURN(auto size, m->file_->size());
  if (size < 4) return m->corrupt("der Dateikopf ist unvollständig");
  return m;
}

Result<std::unique_ptr<DbtMemoFile>> DbtMemoFile::create(Platform& platform, std::unique_ptr<File> file) {
  std::unique_ptr<DbtMemoFile> m(new DbtMemoFile(platform, std::move(file), true));
  std::string header(kBlockSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(header.data());
  putLe32(p, 1);
  putLe32(p + 4, kBlockSize);
  ZEV_RETURN_IF_ERROR(m->file_->truncate(0));
  ZEV_RETURN_IF_ERROR(m->file_->write(0, header.data(), header.size()));
  return m;
}

Result<std::string> DbtMemoFile::read(uint32_t block) {
  if (block == 0) return corrupt("Memoverweis auf Block 0 (Dateikopf)");
  uint64_t offset = static_cast<uint64_t>(block) * kBlockSize;
  auto size = file_->size();
  if (!size) return size.status();
  if (offset >= *size) return corrupt("Memoverweis auf Block " + std::to_string(block) + " hinter dem Dateiende");

  uint8_t head[8];
  size_t got = 0;
  ZEV_RETURN_IF_ERROR(file_->read(offset, head, 8, &got));
  if (got == 8 && head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
    uint32_t length = le32(head + 4);  // includes the 8 header bytes
    if (length < 8 || length - 8 > *size - offset - 8) {
      return corrupt("das Memo in Block " + std::to_string(block) + " ist länger als die Datei");
    }
    std::string data(length - 8, '\0');
    if (!data.empty()) ZEV_RETURN_IF_ERROR(file_->readExact(offset + 8, data.data(), data.size()));
    return data;
  }

  // dBASE III: the text runs up to the first end mark (or the file's end).
  std::string data;
  char chunk[kBlockSize];
  for (uint64_t pos = offset; pos < *size; pos += kBlockSize) {
    ZEV_RETURN_IF_ERROR(file_->read(pos, chunk, kBlockSize, &got));
    const void* end = std::memchr(chunk, kEnd, got);
    if (end) {
      data.append(chunk, static_cast<const char*>(end) - chunk);
      return data;
    }
    data.append(chunk, got);
    if (got < kBlockSize) break;
  }
  // Every writer ends a memo with its end mark; a memo that runs into the
  // end of the file lost its end (and maybe more) when the file was cut.
  return corrupt("das Memo in Block " + std::to_string(block) + " endet nicht vor dem Dateiende (die Datei ist "
                 "abgeschnitten)");
}

Result<uint32_t> DbtMemoFile::write(std::string_view data, uint32_t oldBlock) {
  if (data.empty()) return 0u;
  if (std::memchr(data.data(), kEnd, data.size())) {
    return Status::invalid("Ein Memo in " + path_.string() + " darf das Zeichen 0x1A nicht enthalten.");
  }
  uint64_t needed = blocksFor(data.size() + 2);
  std::string buf(data);
  buf.push_back(kEnd);
  buf.push_back(kEnd);
  if (oldBlock != 0) {
    auto old = read(oldBlock);
    if (old && blocksFor(old->size() + 2) >= needed) {
      ZEV_RETURN_IF_ERROR(file_->write(static_cast<uint64_t>(oldBlock) * kBlockSize, buf.data(), buf.size()));
      return oldBlock;
    }
  }
  return allocate(buf);
}

Result<uint32_t> DbtMemoFile::allocate(std::string_view buf) {
  return MemoBlocks::append(platform_, *file_, path_, exclusive_, blockLayout(), buf);
}

MemoBlockLayout DbtMemoFile::blockLayout() const {
  MemoBlockLayout layout;
  layout.blockSize = kBlockSize;
  layout.firstUsableBlock = 1;
  layout.bigEndianPointer = false;
  return layout;
}

Result<std::string> DbtMemoFile::lengthProblem() { return MemoBlocks::lengthProblem(*file_, path_, blockLayout()); }

}  // namespace zev::xbase
