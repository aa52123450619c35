#include "common/PathFunctions.h"

#include "base/GermanFormat.h"
#include "base/UserFolders.h"
#include "common/TextFunctions.h"

namespace zev::common {
namespace {

// A Windows-like error code for the title of a failed folder creation.
int errorCode(const Status& s) {
  switch (s.code()) {
    case StatusCode::NotFound: return 3;      // path not found
    case StatusCode::Locked:
    case StatusCode::ShareConflict: return 5;  // access denied
    case StatusCode::Exists: return 80;        // a file of that name exists
    case StatusCode::NoSpace: return 39;       // disk full
    default: return 29;                        // write fault
  }
}

std::string withSlash(std::filesystem::path p) {
  std::string s = p.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::string defaultName(const std::filesystem::path& programFile, std::string_view cName) {
  if (!cName.empty()) return std::string(cName);
  std::string stem = programFile.stem().string();
  return stem.empty() ? std::string("ZevWin") : stem;
}

bool ensureFolder(Platform& platform, const std::filesystem::path& p) {
  return platform.exists(p) || platform.createDirectories(p).isOk();
}

}  // namespace

std::string splitFilePath(std::string& cFile) {
  size_t cut = cFile.find_last_of("/\\:");
  std::string folder = cut == std::string::npos ? std::string() : cFile.substr(0, cut + 1);
  cFile = toUpperText(cut == std::string::npos ? cFile : cFile.substr(cut + 1));
  return folder;
}

Outcome makePath(Platform& platform, std::string_view cPath, std::string_view cReplacement) {
  std::string sofar;
  size_t start = 0;
  if (!cPath.empty() && (cPath.front() == '/' || cPath.front() == '\\')) {
    sofar = "/";
    start = 1;
  }
  while (start <= cPath.size()) {
    size_t end = cPath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = cPath.size();
    std::string level(cPath.substr(start, end - start));
    start = end + 1;
    if (level.empty()) continue;
    if (level.find('%') != std::string::npos) level = std::string(cReplacement);
    if (!sofar.empty() && sofar.back() != '/') sofar += '/';
    sofar += level;
    if (platform.exists(sofar)) continue;
    Status s = platform.createDirectories(sofar);
    if (!s)
      return Outcome::failure({"Fehler" + formatStr(Decimal::fromInt(errorCode(s)), 2),
                               "Konnte " + sofar + " nicht anlegen!", MessageIcon::Stop});
  }
  return Outcome::success();
}

std::string tempFolder(Platform& platform, const std::filesystem::path& programFile, std::string_view cName,
                       bool lUser) {
  UserFolders folders(platform);
  std::filesystem::path base = platform.environmentVariable("HOMESHARE");
  if (base.empty() || !base.is_absolute()) base = lUser ? folders.cacheHome() : std::filesystem::path();
  if (!base.empty()) {
    auto app = base / defaultName(programFile, cName);
    auto temp = app / "TEMP";
    if (ensureFolder(platform, app) && ensureFolder(platform, temp)) return withSlash(temp);
  }
  return withSlash(folders.systemTemp());
}

std::string iniFolder(Platform& platform, const std::filesystem::path& programFile, std::string_view cName,
                       bool /*lUser*/) {
  auto dir = UserFolders(platform).configHome() / defaultName(programFile, cName);
  return ensureFolder(platform, dir) ? withSlash(dir) : std::string();
}

}  // namespace zev::common
