// An index file stand-in that records the maintenance calls a work area
// makes (the real CDX and NTX files live in the index library), so tests can
// check when the calls come and what the record looks like at each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xbase/IndexBag.h"
#include "xbase/FieldCodec.h"

namespace zev::test {

struct IndexCallLog {
  std::vector<std::string> calls;
};

class RecordingIndex final : public xbase::IndexBag {
 public:
  // Logs each call with the record number and the value of `keyField` as
  // the record shows it at that moment.
  RecordingIndex(std::shared_ptr<IndexCallLog> log, std::string keyField)
      : log_(std::move(log)), keyField_(std::move(keyField)) {}

  const std::filesystem::path& path() const override { return path_; }
  bool isStructural() const override { return false; }
  size_t orderCount() const override { return 0; }
  xbase::OrderSource* order(size_t) override { return nullptr; }

  Status beforeChange(const xbase::RecordSource& rec) override { return note("beforeChange", rec); }
  Status afterWrite(const xbase::RecordSource& rec) override { return note("afterWrite", rec); }
  Status afterAppend(const xbase::RecordSource& rec) override { return note("afterAppend", rec); }
  Status afterPack(xbase::TableScan& table) override {
    std::string line = "afterPack";
    Status s = table.scan([&](const xbase::RecordSource& rec) {
      line += " " + std::to_string(rec.recNo()) + ":" + key(rec);
      return Status::ok();
    });
    log_->calls.push_back(line);
    return s;
  }
  Status afterZap() override {
    log_->calls.push_back("afterZap");
    return Status::ok();
  }
  Status flush() override { return Status::ok(); }

 private:
  std::string key(const xbase::RecordSource& rec) const {
    int i = rec.fieldIndex(keyField_);
    if (i < 0) return "?";
    const auto& f = rec.fieldDefs()[static_cast<size_t>(i)];
    std::string raw(xbase::FieldCodec::raw(rec.recordBytes(), f));
    size_t a = raw.find_first_not_of(' '), b = raw.find_last_not_of(' ');
    return a == std::string::npos ? "" : raw.substr(a, b - a + 1);
  }
  Status note(const char* what, const xbase::RecordSource& rec) {
    log_->calls.push_back(std::string(what) + " " + std::to_string(rec.recNo()) + " " + key(rec));
    return Status::ok();
  }

  std::shared_ptr<IndexCallLog> log_;
  std::string keyField_;
  std::filesystem::path path_{"RECORDING.IDX"};
};

}  // namespace zev::test
