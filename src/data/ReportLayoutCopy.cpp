#include "data/ReportLayoutCopy.h"

#include "base/FileIo.h"
#include "base/StringUtil.h"

namespace zev::data {

Result<int> copyReportLayouts(Platform& platform, const std::filesystem::path& templateDir,
                              const std::filesystem::path& dataDir) {
  std::filesystem::path from = templateDir / "reports";
  if (!platform.exists(from)) return 0;
  auto names = platform.listDirectory(from);
  if (!names) return names.status();
  int copied = 0;
  for (const auto& name : *names) {
    if (name.size() < 4 || !equalsIgnoreCase(name.substr(name.size() - 4), ".RRW")) continue;
    std::filesystem::path target = dataDir / name;
    if (platform.exists(platform.resolveCase(target))) continue;
    auto bytes = readFileBytes(platform, from / name);
    if (!bytes) return bytes.status();
    ZEV_RETURN_IF_ERROR(replaceFile(platform, target, dataDir / (name + ".tmp"), *bytes));
    ++copied;
  }
  return copied;
}

}  // namespace zev::data
