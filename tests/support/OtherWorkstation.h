// Another workstation, played by a child process: it opens a table shared
// and holds it — only open, with one record locked, or with the file lock —
// until release() or the end of the object's scope, so that a test sees
// what the clerk sees when a colleague is busy.
//
//   test::OtherWorkstation other(dir / "MITGLIED.DBF", test::OtherWorkstation::recordLock(5));
//   ASSERT_TRUE(other.holding());
//   ... the run meets the locked record ...
//   other.release();
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "xbase/Environment.h"

namespace zev::test {

class OtherWorkstation {
 public:
  struct Hold {
    uint32_t record = 0;  // a record lock (0: none)
    bool file = false;    // the file lock
  };
  static Hold openOnly() { return {}; }
  static Hold recordLock(uint32_t record) { return {record, false}; }
  static Hold fileLock() { return {0, true}; }

  OtherWorkstation(const std::filesystem::path& table, Hold hold) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      xbase::Environment env;
      auto area = env.open(table);
      bool ok = area.isOk();
      if (ok && hold.record) ok = (*area)->lockRecord(hold.record).isOk();
      if (ok && hold.file) ok = (*area)->lockFile().isOk();
      char c = ok ? 'H' : 'F';
      (void)!write(ready_[1], &c, 1);
      (void)!read(release_[0], &c, 1);
      _exit(0);
    }
    char c = 0;
    holding_ = child_ > 0 && read(ready_[0], &c, 1) == 1 && c == 'H';
  }
  ~OtherWorkstation() {
    release();
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]})
      if (fd >= 0) close(fd);
  }
  OtherWorkstation(const OtherWorkstation&) = delete;
  OtherWorkstation& operator=(const OtherWorkstation&) = delete;

  // The child opened the table and took what it was asked to hold.
  bool holding() const { return holding_; }
  // Lets the table go (the child ends) and waits for it.
  void release() {
    if (child_ <= 0) return;
    (void)!write(release_[1], "x", 1);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
  }

 private:
  int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t child_ = -1;
  bool holding_ = false;
};

}  // namespace zev::test
