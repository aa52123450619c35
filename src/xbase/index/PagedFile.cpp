#include "xbase/index/PagedFile.h"

#include <cstring>

#include "base/ByteOrder.h"

namespace zev::xbase::idx {

namespace {

using bytes::le32;
using bytes::putLe32;

}  // namespace

PagedFile::PagedFile(Platform& platform, std::unique_ptr<File> file, std::filesystem::path path,
                     const PagedFileLayout& layout, const OpenOptions& options)
    : platform_(platform), file_(std::move(file)), path_(std::move(path)), layout_(layout), options_(options) {}

PagedFile::~PagedFile() {
  if (locked_) unlockIndex();
}

Result<std::unique_ptr<PagedFile>> PagedFile::open(Platform& platform, const std::filesystem::path& path,
                                                   const PagedFileLayout& layout, const OpenOptions& options) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(path, options.readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite));
  Status share = f->shareLock(options.shared ? LockKind::Shared : LockKind::Exclusive);
  if (!share) {
    return Status::shareConflict("Die Indexdatei " + path.filename().string() +
                                 " wird von einem anderen Programm benutzt.");
  }
  std::unique_ptr<PagedFile> pf(new PagedFile(platform, std::move(f), path, layout, options));
  ZEV_ASSIGN_OR_RETURN(auto size, pf->file_->size());
  if (size < layout.stampOffset + layout.stampLength || size < layout.pageSize)
    return pf->corrupt("die Datei ist zu klein");
  pf->fileEnd_ = size - size % layout.pageSize;
  ZEV_RETURN_IF_ERROR(pf->refreshStamp());
  return pf;
}

Result<std::unique_ptr<PagedFile>> PagedFile::create(Platform& platform, const std::filesystem::path& path,
                                                     const PagedFileLayout& layout, const OpenOptions& options,
                                                     const std::vector<uint8_t>& initialBytes) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(path, OpenMode::CreateTruncate));
  ZEV_RETURN_IF_ERROR(f->shareLock(options.shared ? LockKind::Shared : LockKind::Exclusive));
  Status w = f->write(0, initialBytes.data(), initialBytes.size());
  if (!w) {
    ignoreCleanupError(f->truncate(0));
    return w;
  }
  std::unique_ptr<PagedFile> pf(new PagedFile(platform, std::move(f), path, layout, options));
  pf->fileEnd_ = initialBytes.size() - initialBytes.size() % layout.pageSize;
  ZEV_RETURN_IF_ERROR(pf->refreshStamp());
  return pf;
}

Status PagedFile::corrupt(const std::string& what) const {
  return Status::corrupt("Die Indexdatei " + fileName() + " ist beschädigt: " + what + ". " + kRebuildAdvice);
}

Status PagedFile::lockIndex(bool exclusive) {
  if (!options_.shared) return Status::ok();
  int64_t deadline = platform_.monotonicMillis() + options_.lockTimeoutMs;
  for (;;) {
    Status s = file_->lock(layout_.lockOffset, 1, exclusive ? LockKind::Exclusive : LockKind::Shared, false);
    if (s) {
      locked_ = true;
      return s;
    }
    if (s.code() != StatusCode::Locked) return s;
    if (platform_.monotonicMillis() >= deadline)
      return Status::locked("Die Indexdatei " + fileName() + " ist von einem anderen Programm gesperrt.");
    platform_.sleepMillis(2);
  }
}

void PagedFile::unlockIndex() {
  if (!options_.shared || !locked_) return;
  // An unlock that fails leaves the lock to the end of the open file, which
  // releases it; there is no operation left to fail.
  ignoreCleanupError(file_->unlock(layout_.lockOffset, 1));
  locked_ = false;
}

Status PagedFile::refreshStamp() {
  std::vector<uint8_t> s(layout_.stampLength);
  size_t got = 0;
  ZEV_RETURN_IF_ERROR(file_->read(layout_.stampOffset, s.data(), s.size(), &got));
  if (got != s.size()) return corrupt("der Dateikopf fehlt");
  if (s != stamp_) {
    if (!stamp_.empty()) ++generation_;
    stamp_ = std::move(s);
    uint8_t fh[4];
    ZEV_RETURN_IF_ERROR(file_->read(layout_.freeHeadOffset, fh, 4, &got));
    freeHead_ = le32(fh);
    ZEV_ASSIGN_OR_RETURN(auto size, file_->size());
    fileEnd_ = size - size % layout_.pageSize;
  }
  return Status::ok();
}

Status PagedFile::beginRead() {
  if (readDepth_ == 0 && writeDepth_ == 0) {
    ZEV_RETURN_IF_ERROR(lockIndex(false));
    Status s = options_.shared ? refreshStamp() : Status::ok();
    if (!s) {
      unlockIndex();
      return s;
    }
  }
  ++readDepth_;
  return Status::ok();
}

void PagedFile::endRead() {
  if (readDepth_ > 0 && --readDepth_ == 0 && writeDepth_ == 0) unlockIndex();
}

Status PagedFile::beginWrite() {
  if (options_.readOnly)
    return Status::invalid("Die Indexdatei " + fileName() + " ist nur zum Lesen geöffnet.");
  if (writeDepth_ == 0) {
    if (readDepth_ > 0) return Status::invalid("Indexdatei " + fileName() + ": Schreiben während des Lesens");
    ZEV_RETURN_IF_ERROR(lockIndex(true));
    Status s = options_.shared ? refreshStamp() : Status::ok();
    if (!s) {
      unlockIndex();
      return s;
    }
    failed_ = false;
    txnStartEnd_ = fileEnd_;
    txnStartFree_ = freeHead_;
  }
  ++writeDepth_;
  return Status::ok();
}

void PagedFile::discardTransaction() {
  if (wroteGrowing_) ignoreCleanupError(file_->truncate(txnStartEnd_));
  wroteGrowing_ = false;
  staged_.clear();
  allocated_.clear();
  freed_.clear();
  fileEnd_ = txnStartEnd_;
  freeHead_ = txnStartFree_;
  ++generation_;  // cached pages may hold changes that were not written
}

void PagedFile::abortWrite() {
  if (writeDepth_ == 0) return;
  failed_ = true;
  if (--writeDepth_ > 0) return;
  discardTransaction();
  unlockIndex();
}

Status PagedFile::writeStaged() {
  // Freed pages are chained into the free list now.
  std::set<uint32_t> freedSet(freed_.begin(), freed_.end());
  for (size_t i = 0; i < freed_.size(); ++i) {
    std::vector<uint8_t> page(layout_.pageSize);
    putLe32(page.data(), i + 1 < freed_.size() ? freed_[i + 1] : freeHead_);
    stage(freed_[i], page.data(), page.size());
  }
  if (!freed_.empty()) freeHead_ = freed_.front();
  freed_.clear();

  // Pages that grow the file first: a full disk shows up before anything
  // that readers can reach has changed. Freed pages come last: until then
  // the old state stays readable.
  enum class Kind { Growing, Changed, Freed };
  auto kindOf = [&](uint32_t off) {
    if (off >= txnStartEnd_) return Kind::Growing;
    return freedSet.count(off) ? Kind::Freed : Kind::Changed;
  };
  auto writeRuns = [&](Kind kind) -> Status {
    std::vector<uint8_t> run;
    uint32_t runStart = 0;
    auto flush = [&]() -> Status {
      if (run.empty()) return Status::ok();
      Status s = file_->write(runStart, run.data(), run.size());
      run.clear();
      return s;
    };
    for (auto& [off, bytes] : staged_) {
      if (off == 0 || kindOf(off) != kind) continue;
      if (!run.empty() && runStart + run.size() != off) ZEV_RETURN_IF_ERROR(flush());
      if (run.empty()) runStart = off;
      run.insert(run.end(), bytes.begin(), bytes.end());
      if (run.size() >= (1u << 20)) ZEV_RETURN_IF_ERROR(flush());
    }
    return flush();
  };
  ZEV_RETURN_IF_ERROR(writeRuns(Kind::Growing));
  ZEV_RETURN_IF_ERROR(writeRuns(Kind::Changed));
  ZEV_RETURN_IF_ERROR(writeRuns(Kind::Freed));

  // The first page last, with the free-list head and the change counter.
  std::vector<uint8_t> head(layout_.pageSize);
  ZEV_RETURN_IF_ERROR(read(0, head.data(), head.size()));
  putLe32(head.data() + layout_.freeHeadOffset, freeHead_);
  if (options_.shared || layout_.bumpWhenExclusive) {
    uint8_t* c = head.data() + layout_.counterOffset;
    uint32_t v = bytes::getUnsigned(c, layout_.counterBytes, layout_.counterBigEndian) + 1;
    if (layout_.counterBytes < 4) v &= (1u << (8 * layout_.counterBytes)) - 1;
    if (v == 0 && layout_.counterSkipsZero) v = 1;
    bytes::putUnsigned(c, v, layout_.counterBytes, layout_.counterBigEndian);
  }
  ZEV_RETURN_IF_ERROR(file_->write(0, head.data(), head.size()));
  stamp_.assign(head.begin() + layout_.stampOffset, head.begin() + layout_.stampOffset + layout_.stampLength);
  return Status::ok();
}

Status PagedFile::commitWrite() {
  if (writeDepth_ == 0) return Status::invalid("Indexdatei " + fileName() + ": keine Schreibklammer offen");
  if (--writeDepth_ > 0) return Status::ok();
  if (failed_) {
    discardTransaction();
    unlockIndex();
    return Status::ioError("Die Änderung der Indexdatei " + fileName() + " wurde verworfen.");
  }
  Status s = Status::ok();
  if (!staged_.empty() || !freed_.empty() || freeHead_ != txnStartFree_) s = writeStaged();
  if (!s) {
    discardTransaction();
    ignoreCleanupError(file_->truncate(txnStartEnd_));
    ignoreCleanupError(refreshStamp());
  } else {
    staged_.clear();
    allocated_.clear();
    wroteGrowing_ = false;
  }
  unlockIndex();
  return s;
}

Status PagedFile::writeGrowingPages() {
  if (writeDepth_ == 0) return Status::ok();
  std::vector<uint8_t> run;
  uint64_t runStart = 0;
  auto flush = [&]() -> Status {
    if (run.empty()) return Status::ok();
    wroteGrowing_ = true;
    Status s = file_->write(runStart, run.data(), run.size());
    run.clear();
    if (!s) failed_ = true;
    return s;
  };
  for (auto it = staged_.lower_bound(static_cast<uint32_t>(txnStartEnd_)); it != staged_.end();) {
    if (!run.empty() && runStart + run.size() != it->first) ZEV_RETURN_IF_ERROR(flush());
    if (run.empty()) runStart = it->first;
    run.insert(run.end(), it->second.begin(), it->second.end());
    it = staged_.erase(it);
    if (run.size() >= (size_t{1} << 20)) ZEV_RETURN_IF_ERROR(flush());
  }
  return flush();
}

Status PagedFile::read(uint32_t off, uint8_t* out, size_t n) {
  uint32_t ps = layout_.pageSize;
  if (off % ps != 0 || n % ps != 0) return corrupt("Seitenadresse " + std::to_string(off) + " ist ungültig");
  for (size_t done = 0; done < n; done += ps) {
    uint32_t p = off + static_cast<uint32_t>(done);
    auto it = staged_.find(p);
    if (it != staged_.end()) {
      std::memcpy(out + done, it->second.data(), ps);
      continue;
    }
    if (uint64_t{p} + ps > fileEnd_)
      return corrupt("Seite " + std::to_string(p) + " liegt außerhalb der Datei");
    size_t got = 0;
    ZEV_RETURN_IF_ERROR(file_->read(p, out + done, ps, &got));
    if (got != ps) return corrupt("Seite " + std::to_string(p) + " ist unvollständig");
  }
  return Status::ok();
}

void PagedFile::stage(uint32_t off, const uint8_t* data, size_t n) {
  uint32_t ps = layout_.pageSize;
  for (size_t done = 0; done < n; done += ps) {
    auto& page = staged_[off + static_cast<uint32_t>(done)];
    page.assign(data + done, data + done + ps);
  }
}

Result<uint32_t> PagedFile::allocatePage() {
  uint32_t ps = layout_.pageSize;
  while (freeHead_ != 0) {
    uint32_t off = freeHead_;
    if (!validPage(off) || allocated_.count(off)) {
      // A damaged free list is abandoned (its pages are lost, not reused twice).
      freeHead_ = 0;
      break;
    }
    std::vector<uint8_t> page(ps);
    ZEV_RETURN_IF_ERROR(readPage(off, page.data()));
    freeHead_ = le32(page.data());
    allocated_.insert(off);
    return off;
  }
  return allocateAtEnd(1);
}

uint32_t PagedFile::allocateAtEnd(uint32_t pages) {
  uint32_t off = static_cast<uint32_t>(fileEnd_);
  fileEnd_ += uint64_t{pages} * layout_.pageSize;
  std::vector<uint8_t> zero(layout_.pageSize);
  for (uint32_t i = 0; i < pages; ++i) {
    stage(off + i * layout_.pageSize, zero.data(), zero.size());
    allocated_.insert(off + i * layout_.pageSize);
  }
  return off;
}

void PagedFile::freePage(uint32_t off) {
  if (allocated_.erase(off)) {
    // Allocated and freed in this transaction: nobody else knows it yet.
    std::vector<uint8_t> page(layout_.pageSize);
    putLe32(page.data(), freeHead_);
    stage(off, page.data(), page.size());
    freeHead_ = off;
    return;
  }
  freed_.push_back(off);
}

Status PagedFile::sync() { return file_->sync(); }

}  // namespace zev::xbase::idx
