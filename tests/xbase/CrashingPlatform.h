// A platform whose program "dies" at a chosen write: the n-th write through
// a file it opened goes to disk only in part (half its bytes, as when power
// fails in the middle), and from then on nothing reaches the disk any more:
// writes, truncations, renames and removals fail as in a process that no
// longer runs. With `raiseSigkill` the process instead kills itself for real
// (SIGKILL) just before the n-th write. Without a limit it only counts the
// writes, so that a test learns how many writes an operation makes.
#pragma once

#include <signal.h>

#include <cstdint>
#include <memory>

#include "base/Platform.h"

namespace zev::xbase {

class CrashingPlatform final : public ForwardingPlatform {
 public:
  explicit CrashingPlatform(uint64_t dieAtWrite = 0, bool raiseSigkill = false)
      : ForwardingPlatform(Platform::system()), dieAt_(dieAtWrite), sigkill_(raiseSigkill) {}

  uint64_t writes() const { return writes_; }
  bool dead() const { return dead_; }

  Result<std::unique_ptr<File>> open(const std::filesystem::path& p, OpenMode m) override {
    if (dead_ && m != OpenMode::ReadOnly) return gone();
    ZEV_ASSIGN_OR_RETURN(auto f, base_.open(p, m));
    return std::unique_ptr<File>(new DyingFile(std::move(f), *this));
  }
  Status rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return dead_ ? gone() : base_.rename(a, b);
  }
  Status remove(const std::filesystem::path& p) override { return dead_ ? gone() : base_.remove(p); }
  Status syncDirectory(const std::filesystem::path& d) override { return dead_ ? gone() : base_.syncDirectory(d); }

 private:
  static Status gone() { return Status::ioError("Das Programm wurde beendet."); }

  // How much of a write reaches the disk: all of it, part of it, nothing.
  size_t admit(size_t n) {
    if (dead_) return 0;
    ++writes_;
    if (dieAt_ == 0 || writes_ < dieAt_) return n;
    if (sigkill_) ::raise(SIGKILL);
    dead_ = true;
    return n / 2;
  }

  class DyingFile final : public File {
   public:
    DyingFile(std::unique_ptr<File> inner, CrashingPlatform& p) : inner_(std::move(inner)), p_(p) {}
    Status read(uint64_t off, void* buf, size_t n, size_t* got) override { return inner_->read(off, buf, n, got); }
    Status write(uint64_t off, const void* buf, size_t n) override {
      size_t admitted = p_.admit(n);
      if (admitted > 0) ZEV_RETURN_IF_ERROR(inner_->write(off, buf, admitted));
      return admitted == n ? Status::ok() : gone();
    }
    Result<uint64_t> size() override { return inner_->size(); }
    Status truncate(uint64_t n) override { return p_.dead_ ? gone() : inner_->truncate(n); }
    Status sync() override { return p_.dead_ ? gone() : inner_->sync(); }
    Status lock(uint64_t off, uint64_t len, LockKind k, bool wait) override { return inner_->lock(off, len, k, wait); }
    Status unlock(uint64_t off, uint64_t len) override { return inner_->unlock(off, len); }
    Status shareLock(LockKind k) override { return inner_->shareLock(k); }
    const std::filesystem::path& path() const override { return inner_->path(); }

   private:
    std::unique_ptr<File> inner_;
    CrashingPlatform& p_;
  };

  uint64_t dieAt_;
  bool sigkill_;
  uint64_t writes_ = 0;
  bool dead_ = false;
};

}  // namespace zev::xbase
