// A platform for tests: the real file system, with a clock that can be fixed
// and faults that can be switched on (a full disk, a failing open).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/Platform.h"

namespace zev::test {

class TestPlatform : public ForwardingPlatform {
 public:
  TestPlatform() : ForwardingPlatform(Platform::system()) {}

  // Clock
  void setNow(DateTime t) { fixedNow_ = t; }
  void setToday(Date d) { fixedNow_ = DateTime{d, 9 * 3600, 0}; }
  void advanceSeconds(int s);
  DateTime now() override { return fixedNow_ ? *fixedNow_ : base_.now(); }

  // Identity
  void setUserName(std::string u) { user_ = std::move(u); }
  void setComputerName(std::string c) { computer_ = std::move(c); }
  std::string userName() override { return user_.empty() ? base_.userName() : user_; }
  std::string computerName() override { return computer_.empty() ? base_.computerName() : computer_; }

  // Environment: a variable set here hides the process's own (an empty value
  // reads as unset).
  void setEnvironment(const std::string& name, std::string value) { env_[name] = std::move(value); }
  std::string environmentVariable(const std::string& n) override {
    auto it = env_.find(n);
    return it != env_.end() ? it->second : base_.environmentVariable(n);
  }

  // Faults: after `bytes` more bytes have been written through files opened by
  // this platform, every write fails as a full disk would.
  void failWritesAfter(int64_t bytes) { writeBudget_ = bytes; }
  void clearFaults() { writeBudget_ = -1; failOpen_ = nullptr; }
  // Opens of paths for which the predicate is true fail with an I/O error.
  void failOpenIf(std::function<bool(const std::filesystem::path&)> pred) { failOpen_ = std::move(pred); }

  Result<std::unique_ptr<File>> open(const std::filesystem::path& p, OpenMode m) override;

  // Budget check used by the wrapped files.
  bool consumeWrite(size_t n);

 private:
  std::optional<DateTime> fixedNow_;
  std::string user_, computer_;
  std::map<std::string, std::string> env_;
  std::atomic<int64_t> writeBudget_{-1};
  std::function<bool(const std::filesystem::path&)> failOpen_;
};

// A test platform on 2 March 2026 whose monotonic clock moves only when the
// test says so, from `startMillis` on.
class ManualClockPlatform : public TestPlatform {
 public:
  explicit ManualClockPlatform(int64_t startMillis) : millis_(startMillis) { setToday(Date::fromYmd(2026, 3, 2)); }
  int64_t monotonicMillis() override { return millis_; }
  void advanceMillis(int64_t ms) { millis_ += ms; }

 private:
  int64_t millis_;
};

}  // namespace zev::test
