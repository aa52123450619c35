// The report layouts of a new data set: every "*.RRW" file of the
// template's folder "reports" is copied into the data directory. Files that
// are there already are kept (an association's own layouts are never
// overwritten).
#pragma once

#include <filesystem>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::data {

// The number of layouts copied.
Result<int> copyReportLayouts(Platform& platform, const std::filesystem::path& templateDir,
                              const std::filesystem::path& dataDir);

}  // namespace zev::data
