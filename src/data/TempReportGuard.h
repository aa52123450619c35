// One workstation at a time copies or empties the report tables; the others
// skip that step. [System] WriteTempReport in the data directory's ZEV4W.INI
// says that it is running, but reading 0 and writing 1 are two steps that
// two workstations can take at the same moment. The run therefore also
// holds an exclusive lock on "WriteTempReport.lck" in the data directory for
// as long as it works. Holding that lock also proves that a flag standing at
// 1 was left by a workstation that died in the middle: the run goes ahead.
#pragma once

#include <filesystem>
#include <functional>

#include "base/IniFile.h"
#include "base/Platform.h"
#include "base/Status.h"

namespace zev::data {

class TempReportGuard {
 public:
  // Runs `work` unless another workstation is doing it; true when it ran.
  // The flag is 1 while `work` runs and 0 afterwards, also when it failed;
  // the error of `work` (or of writing the flag) is returned.
  static Result<bool> run(Platform& platform, IniFile& dataIni, const std::function<Status()>& work);
  static std::filesystem::path lockPath(const IniFile& dataIni);
};

}  // namespace zev::data
