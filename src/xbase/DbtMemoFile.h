// dBASE III memo file (.DBT), used with NTX indexes. Blocks of 512 bytes;
// the header holds the next free block as u32 little-endian. A memo is the
// raw text ended by 0x1A 0x1A; its last block is not padded. Blocks written
// by dBASE IV (starting FF FF 08 00 with a u32 length) are read as well.
#pragma once

#include "xbase/MemoBlocks.h"
#include "xbase/MemoFile.h"

namespace zev::xbase {

class DbtMemoFile final : public MemoFile {
 public:
  static constexpr uint32_t kBlockSize = 512;

  static Result<std::unique_ptr<DbtMemoFile>> open(Platform& platform, std::unique_ptr<File> file, bool exclusive);
  static Result<std::unique_ptr<DbtMemoFile>> create(Platform& platform, std::unique_ptr<File> file);

  MemoKind kind() const override { return MemoKind::Dbt; }
  uint32_t blockSize() const override { return kBlockSize; }
  const std::filesystem::path& path() const override { return path_; }
  void setPath(std::filesystem::path path) override { path_ = std::move(path); }
  File& file() override { return *file_; }
  Result<std::string> read(uint32_t block) override;
  Result<uint32_t> write(std::string_view data, uint32_t oldBlock) override;
  Result<std::string> lengthProblem() override;

 private:
  DbtMemoFile(Platform& platform, std::unique_ptr<File> file, bool exclusive);
  Result<uint32_t> allocate(std::string_view data);
  Status corrupt(const std::string& what) const;
  MemoBlockLayout blockLayout() const;

  Platform& platform_;
  std::unique_ptr<File> file_;
  std::filesystem::path path_;
  bool exclusive_;
};

}  // namespace zev::xbase
