#include "DataSetTemplate.h"

namespace zev::tool {

std::filesystem::path templateFolder(Platform& platform, const std::optional<std::string>& option,
                                     const std::filesystem::path& programFile) {
  if (option && !option->empty()) return *option;
  std::string env = platform.environmentVariable("ZEV_TEMPLATE_DIR");
  if (!env.empty()) return env;
  // An installation keeps the template in share/zevwin/datasets beside bin/.
  if (!programFile.empty()) {
    std::filesystem::path installed = programFile.parent_path().parent_path() / "share" / "zevwin" / "datasets";
    if (platform.exists(installed / "tables.schema")) return installed;
  }
#ifdef ZEV_TEMPLATE_DIR
  return ZEV_TEMPLATE_DIR;
#else
  return "datasets";
#endif
}

}  // namespace zev::tool
