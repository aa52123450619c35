#include "data/TempReportGuard.h"

#include "base/LockFile.h"

namespace zev::data {
namespace {
constexpr const char* kSection = "System";
constexpr const char* kKey = "WriteTempReport";
}  // namespace

std::filesystem::path TempReportGuard::lockPath(const IniFile& dataIni) {
  return LockFile::pathFor(dataIni.path().parent_path() / kKey);
}

Result<bool> TempReportGuard::run(Platform& platform, IniFile& dataIni, const std::function<Status()>& work) {
  auto lock = LockFile::acquire(platform, dataIni.path().parent_path() / kKey, 0);
  if (!lock) {
    if (lock.status().code() == StatusCode::Locked) return false;
    return lock.status();
  }
  ZEV_RETURN_IF_ERROR(dataIni.writeInt(kSection, kKey, 1));
  Status s = work();
  Status reset = dataIni.writeInt(kSection, kKey, 0);
  if (!s.isOk()) return s;
  if (!reset.isOk()) return reset;
  return true;
}

}  // namespace zev::data
