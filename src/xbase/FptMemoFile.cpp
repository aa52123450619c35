#include "xbase/FptMemoFile.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "xbase/MemoBlocks.h"

namespace zev::xbase {
namespace {

using bytes::be32;
using bytes::putBe32;

constexpr char kFlexSignature[] = "FlexFile3\x03";
constexpr size_t kFlexSignatureLength = 10;
// The maker's mark the other engine of this file family writes at offset 8
// (readers ignore it; written so that a new file is the very one it makes).
constexpr char kMakerMark[8] = {'H', 'a', 'r', 'b', 'o', 'u', 'r', '\0'};
constexpr uint32_t kTypeText = 1;
constexpr uint8_t kFlexFill = 0xAF;

uint64_t blocksFor(uint64_t bytes, uint32_t blockSize) { return MemoBlocks::blocksFor(bytes, blockSize); }

}  // namespace

FptMemoFile::FptMemoFile(Platform& platform, std::unique_ptr<File> file, bool exclusive)
    : platform_(platform), file_(std::move(file)), path_(file_->path()), exclusive_(exclusive) {}

Status FptMemoFile::corrupt(const std::string& what) const {
  return Status::corrupt("Memodatei " + path_.string() + " ist beschädigt: " + what);
}

Result<std::unique_ptr<FptMemoFile>> FptMemoFile::open(Platform& platform, std::unique_ptr<File> file,
                                                       bool exclusive) {
  std::unique_ptr<FptMemoFile> m(new FptMemoFile(platform, std::move(file), exclusive));
  auto size = m->file_->size();
  if (!size) return size.status();
  uint8_t header[512 + kFlexSignatureLength] = {};
  size_t got = 0;
  ZEV_RETURN_IF_ERROR(m->file_->read(0, header, sizeof header, &got));
  if (got < 8) return m->corrupt("der Dateikopf ist unvollständig");
  uint32_t blockSize = be32(header + 4);
  if (blockSize == 0 || blockSize > (1u << 20)) {
    // Visual FoxPro keeps the block size as u16 at offset 6 only.
    blockSize = static_cast<uint32_t>((header[6] << 8) | header[7]);
  }
  if (blockSize == 0 || blockSize > (1u << 20)) return m->corrupt("ungültige Blockgröße " + std::to_string(blockSize));
  m->blockSize_ = blockSize;
  if (got == sizeof header && std::memcmp(header + 512, kFlexSignature, kFlexSignatureLength) == 0) m->headerSize_ = 1024;
  return m;
}

Result<std::unique_ptr<FptMemoFile>> FptMemoFile::create(Platform& platform, std::unique_ptr<File> file,
                                                         uint32_t blockSize) {
  if (blockSize == 0) blockSize = kDefaultBlockSize;
  std::unique_ptr<FptMemoFile> m(new FptMemoFile(platform, std::move(file), true));
  m->blockSize_ = blockSize;
  m->headerSize_ = 1024;
  std::string header(1024, '\0');
  auto* p = reinterpret_cast<uint8_t*>(header.data());
  putBe32(p, static_cast<uint32_t>(blocksFor(1024, blockSize)));
  putBe32(p + 4, blockSize);
  std::memcpy(p + 8, kMakerMark, sizeof kMakerMark);
  std::memcpy(p + 512, kFlexSignature, kFlexSignatureLength);
  ZEV_RETURN_IF_ERROR(m->file_->truncate(0));
  ZEV_RETURN_IF_ERROR(m->file_->write(0, header.data(), header.size()));
  // Pad to whole blocks so that the first block lies behind the header.
  uint64_t end = blocksFor(1024, blockSize) * blockSize;
  if (end > 1024) ZEV_RETURN_IF_ERROR(m->file_->truncate(end));
  return m;
}

Result<std::string> FptMemoFile::read(uint32_t block) {
  uint64_t offset = static_cast<uint64_t>(block) * blockSize_;
  if (block == 0 || offset < 512) return corrupt("Memoverweis auf Block " + std::to_string(block) + " im Dateikopf");
  ZEV_ASSIGN_OR_RETURN(auto size, file_->size());
  if (offset + 8 > size) {
    return corrupt("Memoverweis auf Block " + std::to_string(block) + " hinter dem Dateiende");
  }
  uint8_t head[8];
  ZEV_RETURN_IF_ERROR(file_->readExact(offset, head, 8));
  uint32_t length = be32(head + 4);
  if (length > size - offset - 8) {
    return corrupt("das Memo in Block " + std::to_string(block) + " ist länger als die Datei (" +
                   std::to_string(length) + " Bytes)");
  }
  std::string data(length, '\0');
  if (length > 0) ZEV_RETURN_IF_ERROR(file_->readExact(offset + 8, data.data(), length));
  return data;
}

Result<uint32_t> FptMemoFile::write(std::string_view data, uint32_t oldBlock) {
  if (data.empty()) return 0u;
  if (data.size() > 0xFFFFFFFFull - 8) return Status::invalid("Memo zu groß für " + path_.string());
  uint64_t needed = blocksFor(8 + data.size(), blockSize_);
  if (oldBlock != 0) {
    uint64_t offset = static_cast<uint64_t>(oldBlock) * blockSize_;
    uint8_t head[8];
    size_t got = 0;
    auto size = file_->size();
    if (offset >= 512 && size && offset + 8 <= *size && file_->read(offset, head, 8, &got).isOk() && got == 8) {
      uint64_t oldLength = be32(head + 4);
      if (oldLength <= *size - offset - 8 && blocksFor(8 + oldLength, blockSize_) >= needed) {
        std::string buf(8 + data.size(), '\0');
        auto* p = reinterpret_cast<uint8_t*>(buf.data());
        putBe32(p, kTypeText);
        putBe32(p + 4, static_cast<uint32_t>(data.size()));
        std::memcpy(p + 8, data.data(), data.size());
        ZEV_RETURN_IF_ERROR(file_->write(offset, buf.data(), buf.size()));
        return oldBlock;
      }
    }
  }
  return allocate(data);
}

Result<uint32_t> FptMemoFile::allocate(std::string_view data) {
  const uint64_t needed = blocksFor(8 + data.size(), blockSize_);
  std::string buf(needed * blockSize_, '\0');
  auto* p = reinterpret_cast<uint8_t*>(buf.data());
  putBe32(p, kTypeText);
  putBe32(p + 4, static_cast<uint32_t>(data.size()));
  std::memcpy(p + 8, data.data(), data.size());
  if ((8 + data.size()) % blockSize_ != 0 && isFlex()) p[buf.size() - 1] = kFlexFill;
  return MemoBlocks::append(platform_, *file_, path_, exclusive_, blockLayout(), buf);
}

MemoBlockLayout FptMemoFile::blockLayout() const {
  MemoBlockLayout layout;
  layout.blockSize = blockSize_;
  layout.firstUsableBlock = blocksFor(headerSize_, blockSize_);
  layout.bigEndianPointer = true;
  return layout;
}

Result<std::string> FptMemoFile::lengthProblem() { return MemoBlocks::lengthProblem(*file_, path_, blockLayout()); }

}  // namespace zev::xbase
