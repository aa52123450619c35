// Where zevdb finds the template of a new data set: --template DIR, else
// $ZEV_TEMPLATE_DIR, else the installation's share/zevwin/datasets (beside
// its bin/ folder), else the datasets/ folder the program was built with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/Platform.h"

namespace zev::tool {

std::filesystem::path templateFolder(Platform& platform, const std::optional<std::string>& option,
                                     const std::filesystem::path& programFile);

}  // namespace zev::tool
