// An in-memory platform for the table engine fuzzers: files live in a map,
// locks always succeed, and a file cannot grow beyond a few megabytes (as if
// the disk were full), so a damaged header cannot make the engine allocate
// without bound.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "base/Platform.h"

namespace zev::fuzz {

class MemoryPlatform final : public Platform {
 public:
  static constexpr uint64_t kMaxFileSize = 8u << 20;

  void put(const std::string& name, std::string bytes) { files_[name] = std::make_shared<std::string>(std::move(bytes)); }

  Result<std::unique_ptr<File>> open(const std::filesystem::path& p, OpenMode mode) override {
    auto it = files_.find(p.string());
    if (it == files_.end()) {
      if (mode == OpenMode::ReadOnly || mode == OpenMode::ReadWrite) return Status::notFound("fehlt: " + p.string());
      it = files_.emplace(p.string(), std::make_shared<std::string>()).first;
    } else if (mode == OpenMode::CreateNew) {
      return Status::exists("existiert: " + p.string());
    } else if (mode == OpenMode::CreateTruncate) {
      it->second->clear();
    }
    return std::unique_ptr<File>(new MemoryFile(it->second, p));
  }
  bool exists(const std::filesystem::path& p) override { return files_.count(p.string()) != 0; }
  Status rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    auto it = files_.find(a.string());
    if (it == files_.end()) return Status::notFound("fehlt: " + a.string());
    files_[b.string()] = it->second;
    files_.erase(a.string());
    return Status::ok();
  }
  Status remove(const std::filesystem::path& p) override {
    files_.erase(p.string());
    return Status::ok();
  }
  Status createDirectories(const std::filesystem::path&) override { return Status::ok(); }
  Result<std::vector<std::string>> listDirectory(const std::filesystem::path& dir) override {
    std::vector<std::string> names;
    for (const auto& [name, _] : files_)
      if (std::filesystem::path(name).parent_path() == dir) names.push_back(std::filesystem::path(name).filename());
    return names;
  }
  Status syncDirectory(const std::filesystem::path&) override { return Status::ok(); }
  Result<DateTime> modificationTime(const std::filesystem::path&) override { return now(); }
  DateTime now() override { return DateTime{Date::fromYmd(2026, 1, 2), 36000, 0}; }
  int64_t monotonicMillis() override { return clock_++; }
  void sleepMillis(int) override {}
  std::string userName() override { return "fuzz"; }
  std::string computerName() override { return "fuzz"; }
  std::string environmentVariable(const std::string&) override { return ""; }
  Result<int> startProcess(const std::filesystem::path&, const ProcessOptions&) override {
    return Status::unsupported("keine Prozesse");
  }
  Result<int> waitProcess(int) override { return Status::unsupported("keine Prozesse"); }

 private:
  class MemoryFile final : public File {
   public:
    MemoryFile(std::shared_ptr<std::string> data, std::filesystem::path p) : data_(std::move(data)), path_(std::move(p)) {}
    Status read(uint64_t off, void* buf, size_t n, size_t* got) override {
      *got = off >= data_->size() ? 0 : std::min<uint64_t>(n, data_->size() - off);
      if (*got) std::memcpy(buf, data_->data() + off, *got);
      return Status::ok();
    }
    Status write(uint64_t off, const void* buf, size_t n) override {
      if (off + n > kMaxFileSize) return Status::noSpace("Der Datenträger ist voll.");
      if (data_->size() < off + n) data_->resize(off + n, '\0');
      std::memcpy(data_->data() + off, buf, n);
      return Status::ok();
    }
    Result<uint64_t> size() override { return static_cast<uint64_t>(data_->size()); }
    Status truncate(uint64_t n) override {
      if (n > kMaxFileSize) return Status::noSpace("Der Datenträger ist voll.");
      data_->resize(n, '\0');
      return Status::ok();
    }
    Status sync() override { return Status::ok(); }
    Status lock(uint64_t, uint64_t, LockKind, bool) override { return Status::ok(); }
    Status unlock(uint64_t, uint64_t) override { return Status::ok(); }
    Status shareLock(LockKind) override { return Status::ok(); }
    const std::filesystem::path& path() const override { return path_; }

   private:
    std::shared_ptr<std::string> data_;
    std::filesystem::path path_;
  };

  std::map<std::string, std::shared_ptr<std::string>> files_;
  int64_t clock_ = 0;
};

}  // namespace zev::fuzz
