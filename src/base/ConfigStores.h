// The three settings stores of the program, each an INI file:
// - the central ZEV4W.INI in the program directory ([Directory], the change
//   notice [DBF_Rec_Change], index time stamps);
// - the data-directory ZEV4W.INI ([System], [Einstellungen], ...); when the data
//   directory is the program directory both are one file (one object);
// - the per-user store, which stands in for the Windows registry key
//   SOFTWARE\ZevWin: $XDG_CONFIG_HOME/ZevWin/ZEV4W.INI, or another file chosen
//   at start (users who keep their settings in a file of their temp folder).
// Other INI files (ads.ini, DAMO32.INI) are reached through file().
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/IniFile.h"
#include "base/Platform.h"

namespace zev {

class ConfigStores {
 public:
  static constexpr const char* kIniName = "ZEV4W.INI";

  // userIni empty: defaultUserIni().
  ConfigStores(Platform& platform, const std::filesystem::path& programDir, const std::filesystem::path& dataDir,
               const std::filesystem::path& userIni = {});
  ConfigStores(const ConfigStores&) = delete;
  ConfigStores& operator=(const ConfigStores&) = delete;

  // $XDG_CONFIG_HOME/ZevWin/ZEV4W.INI.
  static std::filesystem::path defaultUserIni(Platform& platform);

  IniFile& central() { return *central_; }
  IniFile& data() { return *data_; }
  IniFile& user() { return *user_; }

  // The data directory is known only after the central file has been read.
  void setDataDirectory(const std::filesystem::path& dataDir);
  // Switches the per-user store to another file.
  void setUserIni(const std::filesystem::path& userIni);
  // Any INI file of the data set or the program directory (code page 1252),
  // one object per file so that every reader shares its cache.
  IniFile& file(const std::filesystem::path& path);

 private:
  IniFile& obtain(const std::filesystem::path& path, const IniOptions& options);
  // dir/ZEV4W.INI, spelled as the file in the folder is (it may come from Windows).
  std::filesystem::path iniIn(const std::filesystem::path& dir);

  Platform& platform_;
  std::map<std::string, std::unique_ptr<IniFile>> files_;
  IniFile* central_ = nullptr;
  IniFile* data_ = nullptr;
  IniFile* user_ = nullptr;
};

}  // namespace zev
