// An index file that lives only as long as its work area keeps it: a CDX or
// NTX file in the temp folder, made for one listing or one run. It behaves
// like the file it wraps and deletes the file from disk when it is dropped
// (the area closes, or the index is detached and let go).
#pragma once

#include <filesystem>
#include <memory>

#include "base/Platform.h"
#include "xbase/IndexBag.h"

namespace zev::xbase {

class TemporaryIndexBag final : public IndexBag {
 public:
  TemporaryIndexBag(std::unique_ptr<IndexBag> inner, Platform& platform)
      : inner_(std::move(inner)), platform_(platform), path_(inner_->path()) {}
  ~TemporaryIndexBag() override {
    inner_.reset();  // closes the file first
    // A file that cannot be removed stays in the temp folder, which the
    // system cleans; the run that made it is over.
    (void)platform_.remove(path_);
  }
  TemporaryIndexBag(const TemporaryIndexBag&) = delete;
  TemporaryIndexBag& operator=(const TemporaryIndexBag&) = delete;

  IndexBag& inner() { return *inner_; }

  const std::filesystem::path& path() const override { return path_; }
  bool isStructural() const override { return false; }
  size_t orderCount() const override { return inner_->orderCount(); }
  OrderSource* order(size_t i) override { return inner_->order(i); }

  Status beforeChange(const RecordSource& rec) override { return inner_->beforeChange(rec); }
  Status afterWrite(const RecordSource& rec) override { return inner_->afterWrite(rec); }
  Status afterAppend(const RecordSource& rec) override { return inner_->afterAppend(rec); }
  Status afterPack(TableScan& table) override { return inner_->afterPack(table); }
  Status afterZap() override { return inner_->afterZap(); }
  Status flush() override { return inner_->flush(); }

 private:
  std::unique_ptr<IndexBag> inner_;
  Platform& platform_;
  std::filesystem::path path_;
};

}  // namespace zev::xbase
