#include "xbase/DbtMemoFile.h"

#include <cstring>

#include "xbase/BriefLock.h"
#include "xbase/LockScheme.h"

namespace zev::xbase {
namespace {

constexpr char kEnd = 0x1A;

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t blocksFor(uint64_t bytes) { return (bytes + DbtMemoFile::kBlockSize - 1) / DbtMemoFile::kBlockSize; }

}  // namespace

DbtMemoFile::DbtMemoFile(Platform& platform, std::unique_ptr<File> file, bool exclusive)
    : platform_(platform), file_(std::move(file)), path_(file_->path()), exclusive_(exclusive) {}

Status DbtMemoFile::corrupt(const std::string& what) const {
  return Status::corrupt("Memodatei " + path_.string() + " ist beschädigt: " + what);
}

Result<std::unique_ptr<DbtMemoFile>> DbtMemoFile::open(Platform& platform, std::unique_ptr<File> file,
                                                       bool exclusive) {
  std::unique_ptr<DbtMemoFile> m(new DbtMemoFile(platform, std::move(file), exclusive));
  auto size = m->file_->size();
  if (!size) return size.status();
  if (*size < 4) return m->corrupt("der Dateikopf ist unvollständig");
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
  return data;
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
  if (!exclusive_) {
    ZEV_RETURN_IF_ERROR(BriefLock::acquire(platform_, *file_, LockScheme::kMemo, 1, "Die Memodatei " + path_.string()));
  }
  auto release = [&] {
    if (!exclusive_) file_->unlock(LockScheme::kMemo, 1);
  };
  uint8_t head[4];
  Status s = file_->readExact(0, head, 4);
  auto size = file_->size();
  if (s.isOk() && !size) s = size.status();
  if (!s.isOk()) {
    release();
    return s;
  }
  uint64_t block = le32(head);
  if (block < 1) block = 1;
  uint64_t behindData = blocksFor(*size);
  if (block < behindData) block = behindData;
  uint64_t needed = blocksFor(buf.size());
  if (block + needed > 0xFFFFFFFFull) {
    release();
    return Status::noSpace("Die Memodatei " + path_.string() + " ist voll.");
  }
  s = file_->write(block * kBlockSize, buf.data(), buf.size());
  if (s.isOk()) {
    putLe32(head, static_cast<uint32_t>(block + needed));
    s = file_->write(0, head, 4);
  }
  if (!s.isOk()) {
    file_->truncate(*size);
    release();
    return s;
  }
  release();
  return static_cast<uint32_t>(block);
}

}  // namespace zev::xbase
