#include "base/ConfigStores.h"

#include "base/UserFolders.h"

namespace zev {
namespace {

IniOptions userOptions() {
  IniOptions o;
  o.encoding = IniEncoding::Utf8;  // our own Linux file
  o.newlineForNewFile = "\n";
  o.createMissingFolder = true;
  return o;
}

}  // namespace

ConfigStores::ConfigStores(Platform& platform, const std::filesystem::path& programDir,
                           const std::filesystem::path& dataDir, const std::filesystem::path& userIni)
    : platform_(platform) {
  central_ = &obtain(iniIn(programDir), IniOptions{});
  setDataDirectory(dataDir.empty() ? programDir : dataDir);
  setUserIni(userIni.empty() ? defaultUserIni(platform) : userIni);
}

std::filesystem::path ConfigStores::defaultUserIni(Platform& platform) {
  return UserFolders(platform).configHome() / "ZevWin" / kIniName;
}

std::filesystem::path ConfigStores::iniIn(const std::filesystem::path& dir) {
  return platform_.resolveCase(dir / kIniName);
}

void ConfigStores::setDataDirectory(const std::filesystem::path& dataDir) { data_ = &obtain(iniIn(dataDir), IniOptions{}); }

void ConfigStores::setUserIni(const std::filesystem::path& userIni) { user_ = &obtain(userIni, userOptions()); }

IniFile& ConfigStores::file(const std::filesystem::path& path) { return obtain(platform_.resolveCase(path), IniOptions{}); }

IniFile& ConfigStores::obtain(const std::filesystem::path& path, const IniOptions& options) {
  std::string key = path.lexically_normal().string();
  auto it = files_.find(key);
  if (it == files_.end()) it = files_.emplace(key, std::make_unique<IniFile>(platform_, path, options)).first;
  return *it->second;
}

}  // namespace zev
