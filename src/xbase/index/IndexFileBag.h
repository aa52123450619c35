// An index file attached to a work area (the table engine's IndexBag): a CDX
// file with an order per tag, or one NTX file. Keeps every order current
// around record changes, all orders of the file under one index write lock.
//
// Building, replacing, deleting and rebuilding orders never change the file
// in place: the new file is written beside it (same stem, extension ending
// in "~"), synced and renamed over it, and the bag opens it again. A crash
// at any moment leaves either every old order or every new one.
#pragma once

#include <filesystem>
#include <functional>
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
  // A batch of maintenance (see IndexBatch).
  Status beginBatch();
  Status endBatch(bool keep);

  // Rebuilds every order from the table (REINDEX): a new file with the
  // same orders in the same sequence.
  Status rebuild(TableScan& table, const BuildOptions& options);
  // INDEX ON ... TAG into this CDX: adds the tag (replacing one of the same
  // name) and builds it from the table. On failure or cancel the file stays
  // as it was.
  Result<OrderSource*> addOrder(const TagSpec& spec, std::unique_ptr<KeySource> keys, TableScan& table,
                                const BuildOptions& options);
  // DELETE TAG: removes a tag of this CDX.
  Status deleteOrder(std::string_view tagName);
  // Writes this CDX anew with exactly these tags, in this sequence, built
  // from the table; the bag's orders are replaced by theirs.
  struct NewTag {
    TagSpec spec;
    std::unique_ptr<KeySource> keys;
  };
  Status replaceOrders(std::vector<NewTag> tags, TableScan& table, const BuildOptions& options);

  CdxFile* cdx() { return cdx_.get(); }
  NtxFile* ntx() { return ntx_.get(); }

  // Keys of every record for each source (deleted records included), for a
  // build; Cancelled when the options ask for it.
  static Status fillBatches(const std::vector<KeySource*>& sources, std::vector<KeyBatch>& batches, TableScan& table,
                            const BuildOptions& options);
  // Writes a new CDX file with these tags (in this sequence, each built from
  // its batch) beside `file` and renames it over `file`.
  static Status writeCdx(Platform& platform, const std::filesystem::path& file, Collation collation,
                         const std::vector<TagSpec>& specs, const std::vector<KeyBatch>& batches,
                         const BuildOptions& options);
  // Where a file is written before it replaces `file`.
  static std::filesystem::path sideFile(const std::filesystem::path& file);
  // A new CDX file without tags, written beside and renamed into place.
  static Status createCdx(Platform& platform, const std::filesystem::path& file);

 private:
  IndexFileBag(std::filesystem::path path, bool structural, Platform& platform, const OpenOptions& options,
               Collation collation)
      : path_(std::move(path)), structural_(structural), platform_(&platform), openOptions_(options),
        collation_(collation) {}
  PagedFile& file() { return cdx_ ? cdx_->file() : ntx_->file(); }
  // Key of each order for the record, nullopt where the record has none.
  Result<std::vector<std::optional<std::string>>> keysOf(const RecordSource& rec);
  static TagSpec specOf(TagOrder& order);
  static Status moveOver(Platform& platform, const std::filesystem::path& side, const std::filesystem::path& file);
  static Status copyFile(Platform& platform, const std::filesystem::path& from, const std::filesystem::path& to);
  // The file anew with the same orders, built from `batches`.
  Status writeAnew(const std::vector<KeyBatch>& batches, const BuildOptions& options);
  // A copy of the CDX changed by `change`, then put in place of the file.
  // `before` runs first in a transaction of its own, so that pages it frees
  // (a replaced tag's) are free again for `change`.
  Status changeCdxCopy(const std::function<Status(CdxFile& copy)>& change,
                       const std::function<Status(CdxFile& copy)>& before = {});
  // Opens the file again after it was replaced; the orders follow their tags.
  Status reopen();
  Status usable() const;
  void sortOrders();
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
  Platform* platform_;
  OpenOptions openOptions_;
  Collation collation_;
  Status broken_;  // set when a replaced file could not be opened again
  std::unique_ptr<CdxFile> cdx_;
  std::unique_ptr<NtxFile> ntx_;
  std::vector<std::unique_ptr<TagOrder>> orders_;
  TableScan* records_ = nullptr;
  uint32_t pendingRecno_ = 0;
  std::optional<std::vector<std::optional<std::string>>> pending_;
};

}  // namespace zev::xbase::idx
