#include "base/UserFolders.h"

namespace zev {

std::filesystem::path UserFolders::xdg(const char* variable, const char* fallbackBelowHome) const {
  std::filesystem::path p = platform_.environmentVariable(variable);
  if (!p.empty() && p.is_absolute()) return p;  // the rules ignore relative values
  std::filesystem::path home = platform_.environmentVariable("HOME");
  if (home.empty() || !home.is_absolute()) return systemTemp() / ("zevwin-" + platform_.userName());
  return home / fallbackBelowHome;
}

std::filesystem::path UserFolders::configHome() const { return xdg("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path UserFolders::cacheHome() const { return xdg("XDG_CACHE_HOME", ".cache"); }
std::filesystem::path UserFolders::dataHome() const { return xdg("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path UserFolders::systemTemp() const {
  std::filesystem::path p = platform_.environmentVariable("TMPDIR");
  return !p.empty() && p.is_absolute() ? p : std::filesystem::path("/tmp");
}

}  // namespace zev
