// The keys of a KeyBatch read back in (key, record) order: the keys held in
// memory sorted, merged with the sorted runs of its temporary file. Reads
// the file in pieces, so a merge holds little beyond the keys in memory.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/index/KeyOrdering.h"

namespace zev::xbase::idx {

class KeyBatch;

class SortedKeys {
 public:
  SortedKeys(const KeyBatch& batch, const KeyOrdering& ordering, bool unique);

  // Moves to the next key; false at the end or on a read error (status()).
  bool next();
  std::string_view key() const { return key_; }
  uint32_t recno() const { return recno_; }
  const Status& status() const { return status_; }

 private:
  struct Source {
    std::vector<uint8_t> buffer;  // records of a run read from the file
    size_t pos = 0;               // next record in the buffer
    size_t held = 0;              // records in the buffer
    uint64_t offset = 0;          // next unread byte of the run
    uint64_t left = 0;            // records of the run not yet read into the buffer
  };
  const uint8_t* head(size_t source) const;
  bool advance(size_t source);
  bool fill(Source& s);

  const KeyBatch& batch_;
  bool unique_;
  size_t sortWidth_;
  size_t fileWidth_;
  std::vector<uint8_t> memBytes_;
  std::vector<uint32_t> memOrder_;
  size_t memPos_ = 0;
  std::vector<Source> runs_;
  std::vector<size_t> heap_;  // sources with records left; the memory is source runs_.size()
  bool started_ = false;
  std::vector<uint8_t> last_;
  bool haveLast_ = false;
  std::string_view key_;
  uint32_t recno_ = 0;
  Status status_;
};

}  // namespace zev::xbase::idx
