// An index file attached to a work area (the table engine's IndexBag): a CDX
// file with an order per tag, or one NTX file. Keeps every order current
// around record changes, all orders of the file under one index write lock.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xbase/IndexBag.h"
#include "xbase/IndexOpener.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/KeySource.h"
#include "xbase/index/NtxFile.h"
#include "xbase/index/TagOrder.h"

namespace zev::xbase::idx {

class IndexFileBag final : public IndexBag {
 public:
  // Opens the file named by the request and gets a KeySource for each order.
  static Result<std::unique_ptr<IndexFileBag>> openCdx(const IndexOpenRequest& request, const KeySourceFactory& keys,
                                                       Collation collation = Collation::German850);
  static Result<std::unique_ptr<IndexFileBag>> openNtx(const IndexOpenRequest& request, const KeySourceFactory& keys,
                                                       Collation collation = Collation::German850);

  const std::filesystem::path& path() const override { return path_; }
  bool isStructural() const override { return structural_; }
  size_t orderCount() const override { return orders_.size(); }
  OrderSource* order(size_t i) override { return i < orders_.size() ? orders_[i].get() : nullptr; }

  Status beforeChange(const RecordSource& rec) override;
  Status afterWrite(const RecordSource& rec) override;
  Status afterAppend(const RecordSource& rec) override;
  Status afterPack(TableScan& table) override;
  Status afterZap() override;
  Status flush() override;

  // Rebuilds every order from the table (REINDEX).
  Status rebuild(TableScan& table, const BuildOptions& options);
  // INDEX ON ... TAG into this CDX: adds the tag (replacing one of the same
  // name) and builds it from the table. On failure or cancel the tag is
  // removed again.
  Result<OrderSource*> addOrder(const TagSpec& spec, std::unique_ptr<KeySource> keys, TableScan& table,
                                const BuildOptions& options);
  // DELETE TAG: removes a tag of this CDX with its pages.
  Status deleteOrder(std::string_view tagName);

  CdxFile* cdx() { return cdx_.get(); }
  NtxFile* ntx() { return ntx_.get(); }

 private:
  IndexFileBag(std::filesystem::path path, bool structural) : path_(std::move(path)), structural_(structural) {}
  PagedFile& file() { return cdx_ ? cdx_->file() : ntx_->file(); }
  // Key of each order for the record, nullopt where the record has none.
  Result<std::vector<std::optional<std::string>>> keysOf(const RecordSource& rec);
  Status fill(const std::vector<KeySource*>& sources, std::vector<KeyBatch>& batches, TableScan& table,
              const BuildOptions& options);
  // `blank`: keys of the blank record, which a unique order may have taken
  // for an appended record before its fields were filled (afterAppend).
  Status apply(uint32_t recno, const std::vector<std::optional<std::string>>* before,
               const std::vector<std::optional<std::string>>& after,
               const std::vector<std::optional<std::string>>* blank = nullptr);
  // Unique orders hold every key value with the lowest record that has it,
  // as a build does: a record below the holder takes the value over, and a
  // value whose holder left goes to the next record that has it.
  Status takeOver(KeyTree& tree, const std::string& key, uint32_t recno);
  Status refill(const std::vector<std::pair<size_t, std::string>>& vacated, uint32_t changed);

  std::filesystem::path path_;
  bool structural_;
  std::unique_ptr<CdxFile> cdx_;
  std::unique_ptr<NtxFile> ntx_;
  std::vector<std::unique_ptr<TagOrder>> orders_;
  TableScan* records_ = nullptr;
  uint32_t pendingRecno_ = 0;
  std::optional<std::vector<std::optional<std::string>>> pending_;
};

}  // namespace zev::xbase::idx
