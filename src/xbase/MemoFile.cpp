#include "xbase/MemoFile.h"

#include "xbase/DbtMemoFile.h"
#include "xbase/FptMemoFile.h"

namespace zev::xbase {

Result<std::unique_ptr<MemoFile>> MemoFile::open(Platform& platform, const std::filesystem::path& path, MemoKind kind,
                                                 bool readOnly, bool exclusive) {
  auto file = platform.open(path, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  if (!file) return file.status();
  if (kind == MemoKind::Dbt) {
    auto m = DbtMemoFile::open(platform, std::move(file).value(), exclusive);
    if (!m) return m.status();
    return std::unique_ptr<MemoFile>(std::move(m).value());
  }
  auto m = FptMemoFile::open(platform, std::move(file).value(), exclusive);
  if (!m) return m.status();
  return std::unique_ptr<MemoFile>(std::move(m).value());
}

Result<std::unique_ptr<MemoFile>> MemoFile::create(Platform& platform, const std::filesystem::path& path,
                                                   MemoKind kind, uint32_t blockSize) {
  auto file = platform.open(path, OpenMode::CreateTruncate);
  if (!file) return file.status();
  if (kind == MemoKind::Dbt) {
    auto m = DbtMemoFile::create(platform, std::move(file).value());
    if (!m) return m.status();
    return std::unique_ptr<MemoFile>(std::move(m).value());
  }
  auto m = FptMemoFile::create(platform, std::move(file).value(), blockSize);
  if (!m) return m.status();
  return std::unique_ptr<MemoFile>(std::move(m).value());
}

}  // namespace zev::xbase
