// Where a test keeps a picture of what it showed: in the folder named by
// $ZEV_SCREENSHOT_DIR (made when missing), or nowhere, so that a test run
// never writes into the source tree unasked. The pictures of the docs are
// renewed with
//   ZEV_SCREENSHOT_DIR=$PWD/docs/screenshots scripts/test -R 'Gui|Window|Program'
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zev::test {

inline std::optional<std::filesystem::path> screenshotFile(const std::string& name) {
  const char* dir = std::getenv("ZEV_SCREENSHOT_DIR");
  if (!dir || !*dir) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::path(dir) / name;
}

}  // namespace zev::test
