// The trace log of the SMTP dialogue, switched on by [Einstellungen]
// Emailversand=2 or more: each command sent (with a running step number) and
// each reply received, one line each, "yyyymmdd-hh:mm:ss  :" + text.
// Passwords never reach it: the client masks the login exchange.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/IniFile.h"
#include "base/Platform.h"

namespace zev::mail {

class SmtpTrace {
 public:
  // A new log in the folder: "sendmail.log", or when that exists the first
  // free "sendmail0001.log" … "sendmail9999.log" (then the eighth letter of
  // the base name moves on: "sendmaim0001.log" …).
  static Result<std::unique_ptr<SmtpTrace>> create(Platform& platform, const std::filesystem::path& folder);

  // Deletes the folder's trace logs ("sendmail*.log"), as after a run
  // without error when Savelogfile is 0.
  static Status removeLogs(Platform& platform, const std::filesystem::path& folder);

  // [Einstellungen] Emailversand: 2 or more asks for the trace.
  static bool wanted(IniFile& dataIni);
  // [Einstellungen] Savelogfile: 0 deletes the logs after a run without error.
  static bool keepLogs(IniFile& dataIni);

  // One line with the current time. A failed write (full disk) is kept in
  // writeStatus() and never stops the sending.
  void line(std::string_view text);

  // The running number of the next command sent.
  int nextStep();

  const std::filesystem::path& path() const { return path_; }
  Status writeStatus();

 private:
  SmtpTrace(Platform& platform, std::unique_ptr<File> file, std::filesystem::path path)
      : platform_(platform), file_(std::move(file)), path_(std::move(path)) {}

  Platform& platform_;
  std::unique_ptr<File> file_;
  std::filesystem::path path_;
  std::mutex mutex_;
  uint64_t offset_ = 0;
  int step_ = 0;
  Status writeStatus_;
};

}  // namespace zev::mail
