#include "support/TestPlatform.h"

namespace zev::test {
namespace {

class FaultyFile final : public File {
 public:
  FaultyFile(std::unique_ptr<File> inner, TestPlatform& p) : inner_(std::move(inner)), platform_(p) {}
  Status read(uint64_t off, void* buf, size_t n, size_t* got) override { return inner_->read(off, buf, n, got); }
  Status write(uint64_t off, const void* buf, size_t n) override {
    if (!platform_.consumeWrite(n)) return Status::noSpace("Der Datenträger ist voll. " + path().string());
    return inner_->write(off, buf, n);
  }
  Result<uint64_t> size() override { return inner_->size(); }
  Status truncate(uint64_t n) override { return inner_->truncate(n); }
  Status sync() override { return inner_->sync(); }
  Status lock(uint64_t off, uint64_t len, LockKind k, bool wait) override { return inner_->lock(off, len, k, wait); }
  Status unlock(uint64_t off, uint64_t len) override { return inner_->unlock(off, len); }
  Status shareLock(LockKind k) override { return inner_->shareLock(k); }
  const std::filesystem::path& path() const override { return inner_->path(); }

 private:
  std::unique_ptr<File> inner_;
  TestPlatform& platform_;
};

}  // namespace

void TestPlatform::advanceSeconds(int s) {
  DateTime t = now();
  int64_t total = static_cast<int64_t>(t.secondsOfDay) + s;
  int32_t days = static_cast<int32_t>(total / 86400);
  t.secondsOfDay = static_cast<int>(total % 86400);
  t.date = t.date.addDays(days);
  fixedNow_ = t;
}

bool TestPlatform::consumeWrite(size_t n) {
  int64_t budget = writeBudget_.load();
  if (budget < 0) return true;
  if (static_cast<int64_t>(n) > budget) {
    writeBudget_ = 0;
    return false;
  }
  writeBudget_ = budget - static_cast<int64_t>(n);
  return true;
}

Result<std::unique_ptr<File>> TestPlatform::open(const std::filesystem::path& p, OpenMode m) {
  if (failOpen_ && failOpen_(p)) return Status::ioError("Datei kann nicht geöffnet werden: " + p.string());
  auto f = base_.open(p, m);
  if (!f) return f.status();
  return std::unique_ptr<File>(new FaultyFile(std::move(f).value(), *this));
}

}  // namespace zev::test
