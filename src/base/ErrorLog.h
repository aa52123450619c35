// The error log Error.txt of the program directory: faults the clerk cannot
// repair, newest entry first. An entry reads (lines end with CR LF):
//
//   *** Programmereignis am: 05.03.2024 09:15:02 in /opt/zevwin/zev4win vom 30.04.2020 12:00:00 User: mueller ***
//   Beschreibung: <text> , <detail>
//   --------------------------------------------------------------------
//   <empty line>
//
// The same text and detail are written only once per run (per ErrorLog
// object). A new entry is written with the old log behind it into "_error.txt",
// which then replaces the log; a lock file keeps workstations that share the
// program directory from writing at the same moment. When the log cannot be
// written, "error.log" in the current folder is tried; when that fails too, the
// caller receives the message for the user that carries the entry.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/UserMessage.h"

namespace zev {

struct ErrorLogOptions {
  std::filesystem::path logFile;                   // program directory + "Error.txt"
  std::filesystem::path executable;                // its path and date go into every entry
  std::filesystem::path fallbackFile = "error.log";  // relative: the current folder
  int lockTimeoutMs = 5000;
};

struct ErrorLogOutcome {
  enum class Where { Log, Fallback, Nowhere, AlreadyLogged };
  Where where = Where::Nowhere;
  std::filesystem::path file;          // the file written
  Status problem;                      // why the log itself was not written
  std::optional<UserMessage> message;  // to be shown when nothing could be written
};

class ErrorLog {
 public:
  ErrorLog(Platform& platform, ErrorLogOptions options);

  // The user named in the entries (the network user name found at start).
  void setUser(std::string user) {
    std::lock_guard<std::mutex> g(mutex_);
    user_ = std::move(user);
  }
  const ErrorLogOptions& options() const { return options_; }

  // One entry (QD_ERRLOG). Details of several values are joined by detailOf().
  ErrorLogOutcome log(std::string_view text, std::string_view detail = {});
  // A prepared block (a run-time error dump) put in front of the log; no
  // once-per-run check and no message when nothing can be written.
  ErrorLogOutcome prepend(std::string_view block);

  // The entry exactly as it goes into the file (at the platform's current time).
  std::string formatEntry(std::string_view text, std::string_view detail);
  // Several detail values as one text: "a, b, c".
  static std::string detailOf(std::initializer_list<std::string_view> values);

 private:
  std::string header();  // "Programmereignis am: ... User: <user>"
  Status prependTo(const std::filesystem::path& file, std::string_view block);
  ErrorLogOutcome write(std::string_view block);

  Platform& platform_;
  ErrorLogOptions options_;
  std::mutex mutex_;  // one entry at a time, also from worker threads
  std::string user_;
  std::set<std::string> logged_;
};

}  // namespace zev
