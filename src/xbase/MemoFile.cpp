#include "xbase/MemoFile.h"

#include "xbase/DbtMemoFile.h"
#include "xbase/FptMemoFile.h"

namespace zev::xbase {

Result<std::unique_ptr<MemoFile>> MemoFile::open(Platform& platform, const std::filesystem::path& path, MemoKind kind,
                                                 bool readOnly, bool exclusive) {
  ZEV_ASSIGN_OR_RETURN(auto file, platform.open(path, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite));
  if (kind == MemoKind::Dbt) {
    ZEV_ASSIGN_OR_RETURN(auto m, DbtMemoFile::open(platform, std::move(file), exclusive));
    return std::unique_ptr<MemoFile>(std::move(m));
  }
  ZEV_ASSIGN_OR_RETURN(auto m, FptMemoFile::open(platform, std::move(file), exclusive));
  return std::unique_ptr<MemoFile>(std::move(m));
}

Result<std::unique_ptr<MemoFile>> MemoFile::create(Platform& platform, const std::filesystem::path& path,
                                                   MemoKind kind, uint32_t blockSize) {
  ZEV_ASSIGN_OR_RETURN(auto file, platform.open(path, OpenMode::CreateTruncate));
  if (kind == MemoKind::Dbt) {
    ZEV_ASSIGN_OR_RETURN(auto m, DbtMemoFile::create(platform, std::move(file)));
    return std::unique_ptr<MemoFile>(std::move(m));
  }
  ZEV_ASSIGN_OR_RETURN(auto m, FptMemoFile::create(platform, std::move(file), blockSize));
  return std::unique_ptr<MemoFile>(std::move(m));
}

}  // namespace zev::xbase
