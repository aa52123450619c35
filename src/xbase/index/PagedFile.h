// An index file seen as fixed-size pages: positional page reads, writes
// collected per transaction and written at commit (pages that grow the file
// first, so a full disk is noticed before any existing page changes), the
// free-page list, the index lock and the change counter by which processes
// sharing the file notice each other's writes.
//
// Shared mode: readers hold the shared index lock, writers the exclusive
// one, each only for the duration of one operation. On taking either, the
// header stamp (free-list head and change counter) is read again; when it
// differs from what this object saw last, generation() grows and every
// cached page of the file must be thrown away. A writer bumps the counter
// before it releases the lock. Exclusive mode needs none of this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::xbase::idx {

struct PagedFileLayout {
  uint32_t pageSize = 512;
  uint64_t lockOffset = 0;      // the one-byte index lock
  uint32_t freeHeadOffset = 4;  // u32 LE: first free page, 0 = none
  uint32_t counterOffset = 8;   // change counter
  uint8_t counterBytes = 4;
  bool counterBigEndian = true;
  bool counterSkipsZero = false;  // NTX readers refuse version 0
  bool bumpWhenExclusive = false;
  uint32_t stampOffset = 4;     // header bytes compared to notice foreign writes
  uint32_t stampLength = 8;
};

struct OpenOptions {
  bool shared = true;
  bool readOnly = false;
  int lockTimeoutMs = 30000;  // how long to wait for the index lock
};

class PagedFile {
 public:
  static Result<std::unique_ptr<PagedFile>> open(Platform& platform, const std::filesystem::path& path,
                                                 const PagedFileLayout& layout, const OpenOptions& options);
  // Creates the file (an existing one is replaced) with the given first bytes.
  static Result<std::unique_ptr<PagedFile>> create(Platform& platform, const std::filesystem::path& path,
                                                   const PagedFileLayout& layout, const OpenOptions& options,
                                                   const std::vector<uint8_t>& initialBytes);
  ~PagedFile();

  const std::filesystem::path& path() const { return path_; }
  std::string fileName() const { return path_.filename().string(); }
  uint32_t pageSize() const { return layout_.pageSize; }
  bool shared() const { return options_.shared; }
  bool readOnly() const { return options_.readOnly; }
  uint64_t generation() const { return generation_; }
  uint64_t fileEnd() const { return fileEnd_; }
  uint32_t freeHead() const { return freeHead_; }

  // Lock brackets; they nest. A write may not begin inside a read.
  Status beginRead();
  void endRead();
  Status beginWrite();
  Status commitWrite();
  void abortWrite();
  bool writing() const { return writeDepth_ > 0; }

  // Reads n bytes (a multiple of the page size) at a page boundary.
  Status read(uint32_t off, uint8_t* out, size_t n);
  Status readPage(uint32_t off, uint8_t* out) { return read(off, out, layout_.pageSize); }
  // Stages n bytes (a multiple of the page size) for the commit.
  void stage(uint32_t off, const uint8_t* data, size_t n);

  // Pages staged in the open transaction.
  size_t stagedPages() const { return staged_.size(); }
  // Writes the staged pages beyond the end the file had when the
  // transaction began: nothing a reader reaches points to them before the
  // commit, so a long build need not keep them in memory. An aborted
  // transaction cuts them off again.
  Status writeGrowingPages();

  Result<uint32_t> allocatePage();
  // Contiguous pages at the end of the file (tag headers).
  uint32_t allocateAtEnd(uint32_t pages);
  void freePage(uint32_t off);
  // Whether an offset can be a page of this file.
  bool validPage(uint32_t off) const {
    return off % layout_.pageSize == 0 && off >= layout_.pageSize && uint64_t{off} + layout_.pageSize <= fileEnd_;
  }

  // Writes the file to disk (on close and commit of the table).
  Status sync();

  // Corrupt status naming the file and `what` (the tag and page where known),
  // with the advice to rebuild the indexes.
  Status corrupt(const std::string& what) const;
  static constexpr const char* kRebuildAdvice =
      "Bitte die Indizes neu aufbauen (\"Index und Reorganisation\" oder zevdb reindex).";

 private:
  PagedFile(Platform& platform, std::unique_ptr<File> file, std::filesystem::path path,
            const PagedFileLayout& layout, const OpenOptions& options);
  Status lockIndex(bool exclusive);
  void unlockIndex();
  Status refreshStamp();
  Status writeStaged();
  void discardTransaction();

  Platform& platform_;
  std::unique_ptr<File> file_;
  std::filesystem::path path_;
  PagedFileLayout layout_;
  OpenOptions options_;

  uint64_t generation_ = 1;
  std::vector<uint8_t> stamp_;
  uint64_t fileEnd_ = 0;
  uint32_t freeHead_ = 0;

  int readDepth_ = 0;
  int writeDepth_ = 0;
  bool locked_ = false;
  bool failed_ = false;
  bool wroteGrowing_ = false;
  uint64_t txnStartEnd_ = 0;
  uint32_t txnStartFree_ = 0;
  std::map<uint32_t, std::vector<uint8_t>> staged_;
  std::set<uint32_t> allocated_;
  // Pages freed in this transaction join the free list only at commit, so a
  // transaction never overwrites pages that readers of the old state reach.
  std::vector<uint32_t> freed_;
};

// Holds the read lock of a file for one scope.
class ReadLock {
 public:
  explicit ReadLock(PagedFile& f) : f_(f), status_(f.beginRead()) {}
  ~ReadLock() {
    if (status_) f_.endRead();
  }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  const Status& status() const { return status_; }

 private:
  PagedFile& f_;
  Status status_;
};

// A write transaction: commit() writes it, leaving the scope without commit
// throws the staged changes away.
class WriteTxn {
 public:
  explicit WriteTxn(PagedFile& f) : f_(f), status_(f.beginWrite()) {}
  ~WriteTxn() {
    if (status_ && !done_) f_.abortWrite();
  }
  WriteTxn(const WriteTxn&) = delete;
  WriteTxn& operator=(const WriteTxn&) = delete;
  const Status& status() const { return status_; }
  Status commit() {
    done_ = true;
    return f_.commitWrite();
  }

 private:
  PagedFile& f_;
  Status status_;
  bool done_ = false;
};

}  // namespace zev::xbase::idx
