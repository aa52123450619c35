// The one seam through which the program reaches the operating system: files,
// byte-range locks, the clock, the user and computer name, and processes.
// Tests substitute a platform that fixes the clock or injects faults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"

namespace zev {

enum class OpenMode {
  ReadOnly,
  ReadWrite,
  CreateNew,       // read/write, fails with Exists when the file is there
  CreateTruncate,  // read/write, empties an existing file
};

enum class LockKind { Shared, Exclusive };

// An open file. Reads and writes are positional; locks are open-file-
// description locks (they belong to this File object, not to the process, so
// two File objects of one process exclude each other like two processes do).
class File {
 public:
  virtual ~File() = default;

  // Reads up to n bytes at off; *got receives the count (less at the end).
  virtual Status read(uint64_t off, void* buf, size_t n, size_t* got) = 0;
  // Reads exactly n bytes or fails with Corrupt ("unexpected end of file").
  Status readExact(uint64_t off, void* buf, size_t n);
  virtual Status write(uint64_t off, const void* buf, size_t n) = 0;
  virtual Result<uint64_t> size() = 0;
  virtual Status truncate(uint64_t n) = 0;
  virtual Status sync() = 0;

  // Byte-range lock. Never waits unless wait is true; Locked when held elsewhere.
  virtual Status lock(uint64_t off, uint64_t len, LockKind kind, bool wait) = 0;
  virtual Status unlock(uint64_t off, uint64_t len) = 0;
  // Whole-file share lock that emulates DOS share modes (flock on Linux):
  // shared for shared opens, exclusive for exclusive opens. Never waits;
  // ShareConflict when the other kind is held by someone else.
  virtual Status shareLock(LockKind kind) = 0;

  virtual const std::filesystem::path& path() const = 0;
};

struct ProcessOptions {
  std::vector<std::string> args;  // without the program itself
  std::filesystem::path workingDirectory;
  std::vector<std::pair<std::string, std::string>> environment;  // additions
};

class Platform {
 public:
  virtual ~Platform() = default;
  // The real operating system.
  static Platform& system();

  // Files
  virtual Result<std::unique_ptr<File>> open(const std::filesystem::path& p, OpenMode mode) = 0;
  virtual bool exists(const std::filesystem::path& p) = 0;
  // Atomically replaces `to` by `from` (same directory).
  virtual Status rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual Status remove(const std::filesystem::path& p) = 0;
  virtual Status createDirectories(const std::filesystem::path& p) = 0;
  virtual Result<std::vector<std::string>> listDirectory(const std::filesystem::path& dir) = 0;
  virtual Status syncDirectory(const std::filesystem::path& dir) = 0;
  // Last modification time of a file (local time).
  virtual Result<DateTime> modificationTime(const std::filesystem::path& p) = 0;
  // Gives `to` the access rights (and, where allowed, the group) of `from`, so
  // that a file written anew and renamed over a shared file stays writable
  // for the other users. Platforms without access rights do nothing.
  virtual Status copyPermissions(const std::filesystem::path& from, const std::filesystem::path& to) {
    return Status::ok();
  }
  // Sets the access rights of a file (POSIX mode bits, e.g. 0640) and, where
  // the user may, gives it the group of `groupOf` (the data directory), so
  // that a file can be kept to the users of one group. Platforms without
  // access rights do nothing.
  virtual Status setPermissions(const std::filesystem::path& p, unsigned mode, const std::filesystem::path& groupOf) {
    return Status::ok();
  }

  // Finds a file whose name matches case-insensitively in its folder (data sets
  // come from Windows); returns the path as given when nothing matches.
  std::filesystem::path resolveCase(const std::filesystem::path& p);

  // Clock
  virtual DateTime now() = 0;             // local wall time
  // Universal time (UTC), for time stamps that leave the machine such as the
  // creation time of a bank file. Converts now() by the system's time-zone
  // rules, so a platform that fixes now() fixes this as well.
  virtual DateTime utcNow();
  virtual int64_t monotonicMillis() = 0;  // for intervals and timers
  virtual void sleepMillis(int ms) = 0;
  Date today() { return now().date; }

  // Identity: the operating system's login name (ZEV_USER is a request the
  // start decides on, not an identity).
  virtual std::string userName() = 0;
  virtual std::string computerName() = 0;
  virtual std::string environmentVariable(const std::string& name) = 0;

  // Processes: starts without waiting and returns the process id.
  virtual Result<int> startProcess(const std::filesystem::path& program, const ProcessOptions& opts) = 0;
  // Waits for the process to end and returns its exit code.
  virtual Result<int> waitProcess(int pid) = 0;
};

// A platform that forwards everything to another one; tests derive from it
// and override what they want to change (clock, faults).
class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& base) : base_(base) {}
  Result<std::unique_ptr<File>> open(const std::filesystem::path& p, OpenMode m) override { return base_.open(p, m); }
  bool exists(const std::filesystem::path& p) override { return base_.exists(p); }
  Status rename(const std::filesystem::path& a, const std::filesystem::path& b) override { return base_.rename(a, b); }
  Status remove(const std::filesystem::path& p) override { return base_.remove(p); }
  Status createDirectories(const std::filesystem::path& p) override { return base_.createDirectories(p); }
  Result<std::vector<std::string>> listDirectory(const std::filesystem::path& d) override { return base_.listDirectory(d); }
  Status syncDirectory(const std::filesystem::path& d) override { return base_.syncDirectory(d); }
  Result<DateTime> modificationTime(const std::filesystem::path& p) override { return base_.modificationTime(p); }
  Status copyPermissions(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return base_.copyPermissions(a, b);
  }
  Status setPermissions(const std::filesystem::path& p, unsigned mode, const std::filesystem::path& g) override {
    return base_.setPermissions(p, mode, g);
  }
  DateTime now() override { return base_.now(); }
  int64_t monotonicMillis() override { return base_.monotonicMillis(); }
  void sleepMillis(int ms) override { base_.sleepMillis(ms); }
  std::string userName() override { return base_.userName(); }
  std::string computerName() override { return base_.computerName(); }
  std::string environmentVariable(const std::string& n) override { return base_.environmentVariable(n); }
  Result<int> startProcess(const std::filesystem::path& p, const ProcessOptions& o) override { return base_.startProcess(p, o); }
  Result<int> waitProcess(int pid) override { return base_.waitProcess(pid); }

 protected:
  Platform& base_;
};

}  // namespace zev
