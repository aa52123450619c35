#include "DataSetTemplate.h"

namespace zev::tool {

std::filesystem::path templateFolder(Platform& platform, const std::optional<std::string>& option) {
  if (option && !option->empty()) return *option;
  std::string env = platform.environmentVariable("ZEV_TEMPLATE_DIR");
  if (!env.empty()) return env;
#ifdef ZEV_TEMPLATE_DIR
  return ZEV_TEMPLATE_DIR;
#else
  return "datasets";
#endif
}

}  // namespace zev::tool
