// The per-user folders of the XDG base directory rules, which stand in for the
// Windows user's application-data and temp folders.
#pragma once

#include <filesystem>

#include "base/Platform.h"

namespace zev {

class UserFolders {
 public:
  explicit UserFolders(Platform& platform) : platform_(platform) {}

  // $XDG_CONFIG_HOME, else $HOME/.config (settings: the per-user ZEV4W.INI).
  std::filesystem::path configHome() const;
  // $XDG_CACHE_HOME, else $HOME/.cache (work files that may be thrown away).
  std::filesystem::path cacheHome() const;
  // $XDG_DATA_HOME, else $HOME/.local/share.
  std::filesystem::path dataHome() const;
  // $TMPDIR, else /tmp.
  std::filesystem::path systemTemp() const;

 private:
  std::filesystem::path xdg(const char* variable, const char* fallbackBelowHome) const;
  Platform& platform_;
};

}  // namespace zev
