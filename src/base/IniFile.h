// A settings file shared by several workstations (ZEV4W.INI and friends).
//
// Every read looks at the file again, so a value written by another process
// is seen at the next read (the change notice and the stop flag are polled
// this way); the parsed text is reused while the file's bytes are unchanged.
// A file that cannot be read keeps the last text read; lastReadStatus() tells.
// A missing file reads as empty: every lookup gives its default.
//
// Every write takes the file's lock (LockFile), reads the newest text under
// it, applies the one change, and replaces the file through a temporary file
// in the same folder. A failed write (full disk, no rights) leaves the file
// as it was and reports why in German.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/IniDocument.h"
#include "base/Platform.h"

namespace zev {

struct IniOptions {
  IniEncoding encoding = IniEncoding::Cp1252;  // the data set's files come from Windows
  std::string newlineForNewFile = "\r\n";
  int lockTimeoutMs = 10000;  // how long a write waits for another workstation's write
  bool createMissingFolder = false;  // a write creates the file's folder (per-user files)
};

class IniFile {
 public:
  IniFile(Platform& platform, std::filesystem::path path, IniOptions options = {});
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Reads (UTF-8). Sections and keys compare without regard to case.
  std::optional<std::string> find(std::string_view section, std::string_view key);
  std::string getString(std::string_view section, std::string_view key, std::string_view defaultValue = "");
  // An integer value: optional sign and the digits at the start of the value
  // ("12 Sekunden" gives 12); a value that does not start with a number gives
  // 0; a missing key gives the default.
  int64_t getInt(std::string_view section, std::string_view key, int64_t defaultValue);
  bool hasSection(std::string_view section);
  std::vector<std::string> sections();
  std::vector<std::string> keys(std::string_view section);
  // The whole current text.
  IniDocument snapshot();
  // Outcome of the last look at the file (Ok also when it does not exist).
  Status lastReadStatus();

  // Writes.
  Status writeString(std::string_view section, std::string_view key, std::string_view value);
  Status writeInt(std::string_view section, std::string_view key, int64_t value);
  Status deleteKey(std::string_view section, std::string_view key);
  Status deleteSection(std::string_view section);

 private:
  // Brings the cached text up to date with the file (mutex held).
  void refreshLocked();
  // Runs one change under the file lock; edit returns whether it changed anything.
  template <class Edit>
  Status modify(Edit edit);

  Platform& platform_;
  std::filesystem::path path_;
  IniOptions options_;
  std::mutex mutex_;
  bool loaded_ = false;
  std::string bytes_;  // the file's bytes as last read or written
  IniDocument doc_;
  Status readStatus_;
};

}  // namespace zev
