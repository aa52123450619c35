// Keys collected for a bulk build (INDEX ON, reindex, verify): fixed-length
// keys back to back with their record numbers, read back sorted. A batch
// given a memory limit (spillTo) sorts its keys in runs whenever they would
// pass the limit and writes each run to one temporary file in the work
// folder; reading back merges the runs. The file goes with the batch, also
// when a build fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/index/KeyOrdering.h"

namespace zev::xbase::idx {

class SortedKeys;

class KeyBatch {
 public:
  explicit KeyBatch(uint16_t keyLength, uint8_t fill = ' ') : keyLen_(keyLength), fill_(fill) {}
  ~KeyBatch();
  KeyBatch(KeyBatch&&) noexcept;
  KeyBatch& operator=(KeyBatch&&) = delete;
  KeyBatch(const KeyBatch&) = delete;
  KeyBatch& operator=(const KeyBatch&) = delete;

  // From now on, keys beyond `memoryLimit` bytes go sorted by `ordering` into
  // a temporary file in `folder` (through `platform`).
  void spillTo(Platform& platform, const std::filesystem::path& folder, size_t memoryLimit,
               const KeyOrdering& ordering);
  // Bytes one collected key takes while it is collected and sorted.
  size_t bytesPerKey() const { return 2u * keyLen_ + 36u; }

  // Adds a key (cut or filled to the key length). A failed spill is kept
  // and reported by status() and when the keys are read back.
  void add(std::string_view key, uint32_t recno);
  void reserve(size_t n) {
    keys_.reserve(n * keyLen_);
    recnos_.reserve(n);
  }
  // Every key added, also those in the file.
  size_t size() const { return spilled_ + recnos_.size(); }
  uint16_t keyLength() const { return keyLen_; }
  uint32_t maxRecno() const { return maxRecno_; }
  const Status& status() const { return status_; }
  // Runs written to the temporary file so far.
  size_t runCount() const { return runs_.size(); }
  // The temporary file while there is one (for tests).
  const std::filesystem::path& spillFile() const { return spillPath_; }

  // The keys in (key, record) order; with `unique` only the first record of
  // every key. Keys written to the file were sorted by the spill ordering,
  // which must be `ordering`.
  SortedKeys sorted(const KeyOrdering& ordering, bool unique) const;

 private:
  friend class SortedKeys;
  struct Run {
    uint64_t offset;
    uint64_t count;
  };
  // Positions of the keys held in memory, in order, with their sort bytes
  // (key in the ordering's byte form, record big-endian) in `sortBytes`.
  std::vector<uint32_t> sortMemory(const KeyOrdering& ordering, std::vector<uint8_t>& sortBytes) const;
  Status spill();
  // Bytes of one record of the file: sort bytes, then the key as stored
  // when the ordering is not the bytes themselves.
  size_t fileWidth() const { return keyLen_ + 4u + (spillOrdering_.identity() ? 0u : keyLen_); }

  uint16_t keyLen_;
  uint8_t fill_;
  std::string keys_;
  std::vector<uint32_t> recnos_;
  uint32_t maxRecno_ = 0;

  Platform* platform_ = nullptr;
  std::filesystem::path folder_;
  size_t limit_ = 0;
  KeyOrdering spillOrdering_;
  std::filesystem::path spillPath_;
  std::unique_ptr<File> spillFile_;
  std::vector<Run> runs_;
  uint64_t spilled_ = 0;
  uint64_t fileEnd_ = 0;
  Status status_;
};

}  // namespace zev::xbase::idx
