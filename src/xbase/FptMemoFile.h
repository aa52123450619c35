// FoxPro memo file (.FPT). Header: u32 big-endian next free block, u32
// big-endian block size (Visual FoxPro reads the u16 at 6). The FLEX flavour
// has a 1024-byte header with "FlexFile3\x03" at 512 (and its own free-block
// list, which this engine reads past and never allocates from); the plain
// flavour has 512 bytes. A memo block starts with u32 big-endian type (1 =
// text) and u32 big-endian length, then the data.
#pragma once

#include "xbase/MemoBlocks.h"
#include "xbase/MemoFile.h"

namespace zev::xbase {

class FptMemoFile final : public MemoFile {
 public:
  static constexpr uint32_t kDefaultBlockSize = 64;

  static Result<std::unique_ptr<FptMemoFile>> open(Platform& platform, std::unique_ptr<File> file, bool exclusive);
  static Result<std::unique_ptr<FptMemoFile>> create(Platform& platform, std::unique_ptr<File> file,
                                                     uint32_t blockSize);

  MemoKind kind() const override { return MemoKind::Fpt; }
  uint32_t blockSize() const override { return blockSize_; }
  const std::filesystem::path& path() const override { return path_; }
  void setPath(std::filesystem::path path) override { path_ = std::move(path); }
  File& file() override { return *file_; }
  Result<std::string> read(uint32_t block) override;
  Result<uint32_t> write(std::string_view data, uint32_t oldBlock) override;
  Result<std::string> lengthProblem() override;

  bool isFlex() const { return headerSize_ == 1024; }

 private:
  FptMemoFile(Platform& platform, std::unique_ptr<File> file, bool exclusive);
  Result<uint32_t> allocate(std::string_view data);
  Status corrupt(const std::string& what) const;
  MemoBlockLayout blockLayout() const;

  Platform& platform_;
  std::unique_ptr<File> file_;
  std::filesystem::path path_;
  bool exclusive_;
  uint32_t blockSize_ = kDefaultBlockSize;
  uint32_t headerSize_ = 512;
};

}  // namespace zev::xbase
