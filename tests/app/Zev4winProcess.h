// One person's zev4win as a real process: offscreen, on a data directory,
// with a --script of steps, as the user `user`, with settings folders of
// its own and a temp folder of its own (where the instance socket lies), so
// that no other start, not even one of the same user in a test running
// alongside, counts as a second instance. Several can run at once, as
// workstations on the same data.
//
//   test::Zev4winProcess clerk(dir / "schmidt", "SCHMIDT");
//   clerk.start(data, "status " + (dir / "da.txt").string() + "\nwait 60\nquit\n");
//   ASSERT_TRUE(clerk.waitForFile(dir / "da.txt", 120));
//   auto run = clerk.finish();   // waits for the end: exit code and output
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "support/FileText.h"
#include "support/TempDir.h"
#include "xbase/ToolRun.h"

namespace zev::test {

class Zev4winProcess {
 public:
  struct Run {
    int exitCode = -1;
    std::string out;  // standard output and error
  };

  // `name`: the script's and the output's file names in the folder, so that
  // two programs of one user (one folder) keep theirs apart.
  Zev4winProcess(std::filesystem::path folder, std::string user, std::string name = "ablauf")
      : folder_(std::move(folder)), user_(std::move(user)), name_(std::move(name)) {
    std::filesystem::create_directories(folder_ / "run");
    std::filesystem::permissions(folder_ / "run", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder_ / "tmp");
  }
  ~Zev4winProcess() {
    if (running_.valid()) running_.wait();
  }

  // Starts the program on `data` with the script's steps and returns at once.
  void start(const std::filesystem::path& data, const std::string& script) {
    {
      std::ofstream f(folder_ / (name_ + ".txt"));
      f << script;
    }
    std::string env = "QT_QPA_PLATFORM=offscreen ZEV_USER=" + shellQuote(user_) +
                      " XDG_CONFIG_HOME=" + shellQuote((folder_ / "cfg").string()) +
                      " XDG_CACHE_HOME=" + shellQuote((folder_ / "cache").string()) +
                      " XDG_RUNTIME_DIR=" + shellQuote((folder_ / "run").string()) +
                      " TMPDIR=" + shellQuote((folder_ / "tmp").string());
    std::string cmd = env + " " + shellQuote(program_.string()) + " --data " + shellQuote(data.string()) +
                      " --script " + shellQuote((folder_ / (name_ + ".txt")).string()) + " > " +
                      shellQuote((folder_ / (name_ + "-out.txt")).string()) + " 2>&1";
    running_ = std::async(std::launch::async, [cmd] { return std::system(cmd.c_str()); });
  }
  // Waits until the program (through a "status" step) or another process
  // has written `file`; false when the program ended first or after
  // `seconds`.
  bool waitForFile(const std::filesystem::path& file, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::filesystem::exists(file)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!running_.valid() || running_.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready)
        return std::filesystem::exists(file);
    }
    return true;
  }
  // Waits for the program's end.
  Run finish() {
    int rc = running_.valid() ? running_.get() : -1;
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, fileText(folder_ / (name_ + "-out.txt"))};
  }
  Run run(const std::filesystem::path& data, const std::string& script) {
    start(data, script);
    return finish();
  }

  const std::filesystem::path& folder() const { return folder_; }
  // Another zev4win than the one of the build tree (an installed one).
  void useProgram(std::filesystem::path program) { program_ = std::move(program); }

 private:
  std::filesystem::path folder_;
  std::string user_;
  std::string name_;
  std::filesystem::path program_ = programPath("zev4win");
  std::future<int> running_;
};

}  // namespace zev::test
