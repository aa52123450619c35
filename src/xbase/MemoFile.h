// A memo file beside a table: memo texts stored in blocks, addressed by the
// block number kept in the record's memo field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/MemoKind.h"

namespace zev::xbase {

class MemoFile {
 public:
  virtual ~MemoFile() = default;

  virtual MemoKind kind() const = 0;
  virtual uint32_t blockSize() const = 0;
  virtual const std::filesystem::path& path() const = 0;
  // The name the file has now (after pack renamed a new memo file into place).
  virtual void setPath(std::filesystem::path path) = 0;
  virtual File& file() = 0;

  // The memo that starts at `block` (raw bytes as stored, CP850 for text).
  // Corrupt, naming the file, when the block or its length lies outside the
  // file.
  virtual Result<std::string> read(uint32_t block) = 0;

  // Stores `data` and returns its block number (0 for empty data: no memo).
  // When `oldBlock` holds a memo whose blocks are large enough the data is
  // rewritten there; otherwise new blocks are taken at the end of the file
  // (never from a free list another engine keeps; the old blocks are simply
  // left behind until the table is packed). Nothing is allocated when the
  // write fails.
  virtual Result<uint32_t> write(std::string_view data, uint32_t oldBlock) = 0;

  // "" when the file is as long as its header says; otherwise the message
  // that it was cut short (memos behind the cut are lost).
  virtual Result<std::string> lengthProblem() = 0;

  // Opens an existing memo file (exclusive: the table is opened exclusively,
  // so the allocation lock is not needed).
  static Result<std::unique_ptr<MemoFile>> open(Platform& platform, const std::filesystem::path& path, MemoKind kind,
                                                bool readOnly, bool exclusive);
  // Creates an empty memo file (replacing any file of that name) and returns
  // it opened exclusively. blockSize 0 takes the format's default (FPT 64,
  // DBT 512).
  static Result<std::unique_ptr<MemoFile>> create(Platform& platform, const std::filesystem::path& path, MemoKind kind,
                                                  uint32_t blockSize = 0);
};

}  // namespace zev::xbase
