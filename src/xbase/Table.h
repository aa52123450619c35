// One open DBF file with its memo file: the header, reading and writing
// records, the record count, appending, and the byte-range locks (see
// LockScheme.h). A WorkArea puts the record pointer, the record buffer and
// the indexes on top of it.
//
// Shared tables: the record count is taken from the file size (header length
// + n * record length; a trailing partial record or the end-of-file byte does
// not count), because other writers update the header only now and then.
// Reads take no locks. Sequential reads are served from a read-ahead window
// that is at most 50 ms old in shared mode; a read after a lock, GoTo, GoTop
// etc. always goes to the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/CreateOptions.h"
#include "xbase/DbfHeader.h"
#include "xbase/MemoFile.h"

namespace zev::xbase {

class Table {
 public:
  // Fresh: from the file; Forward/Backward: a walk in record order, served
  // from a read-ahead window; Single: one record of a walk in another order
  // (from the window when it holds the record, else only that record read).
  enum class ReadHint { Fresh, Forward, Backward, Single };

  // Opens an existing table. The file name is found case-insensitively, and
  // ".DBF" is added when the name has no extension. Shared opens fail with
  // ShareConflict while another opener holds the table exclusively, and
  // exclusive opens while anybody else has it open.
  static Result<std::unique_ptr<Table>> open(Platform& platform, const std::filesystem::path& file, bool exclusive,
                                             bool readOnly);
  // Creates a new empty table (and its memo file when there are memo
  // fields). Exists when the table is there already.
  static Status create(Platform& platform, const std::filesystem::path& file, const std::vector<FieldDef>& fields,
                       const CreateOptions& options = {});
  // The memo file name that belongs to a table file (extension case follows
  // the table's).
  static std::filesystem::path memoPathFor(const std::filesystem::path& table, MemoKind kind);

  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  Platform& platform() { return platform_; }
  const std::filesystem::path& path() const { return path_; }
  std::string name() const { return path_.filename().string(); }
  const DbfHeader& header() const { return header_; }
  const std::string& rawHeader() const { return rawHeader_; }
  const std::vector<FieldDef>& fields() const { return header_.fields; }
  // Index of a field by name (case-insensitive), -1 when there is none.
  int fieldIndex(std::string_view name) const;
  // The memo of field `fieldIndex` in `record` (record recNo), raw bytes;
  // "" when the field holds no memo. Errors name table, record and field.
  Result<std::string> readMemo(const uint8_t* record, int fieldIndex, uint32_t recNo);
  size_t recordLength() const { return header_.recordLength; }
  uint64_t recordOffset(uint32_t recNo) const {
    return header_.headerLength + static_cast<uint64_t>(recNo - 1) * header_.recordLength;
  }
  bool isExclusive() const { return exclusive_; }
  bool isReadOnly() const { return readOnly_; }
  MemoFile* memo() { return memo_.get(); }
  File& file() { return *file_; }

  // Record count as last seen, and afresh from the file size (shared mode;
  // exclusive tables know their count).
  uint32_t knownCount() const { return count_; }
  Result<uint32_t> refreshCount();
  // What the file's length says against the header, "" when they agree: a
  // table whose header counts more records than the file holds complete was
  // cut short (its last records are lost; what is there can still be read).
  // A file may hold more records than its header counts (other writers
  // rewrite the header only now and then), and a piece of a record behind
  // the last one is what an interrupted append leaves; neither is damage.
  // Read under the append lock in shared mode, so that no append is seen
  // half done (waiting up to lockLimitMillis). The memo file is checked as
  // well.
  Result<std::string> lengthProblem(int lockLimitMillis = 5000);

  // Reads record recNo (1..knownCount()) into out (recordLength() bytes).
  Status readRecord(uint32_t recNo, uint8_t* out, ReadHint hint);
  // Forgets the records read ahead, so that the next read goes to the file.
  // A shared table keeps them for a few milliseconds; a scan that must see
  // every write finished before it starts calls this first.
  void forgetReadAhead() { dropWindow(); }
  Status writeRecord(uint32_t recNo, const uint8_t* data);

  // Appending, so that a record appears in the table complete or not at all:
  // beginAppend(blank) reserves the next record number. In shared mode it
  // takes the header (append) lock and keeps it, takes the count from the
  // file size and locks the new record (unless the file is locked); it
  // writes all of the blank record but its last byte (a full disk shows
  // here; a piece of a record counts as none). finishAppend(record) writes
  // the filled record with the end-of-file byte in one write, rewrites the
  // header count and releases the append lock (the record stays locked).
  // cancelAppend() gives the number back without a trace. On a failed
  // write the file is cut back to its previous length and the append is
  // cancelled.
  Result<uint32_t> beginAppend(const uint8_t* blank);
  Status finishAppend(const uint8_t* record);
  void cancelAppend();
  // The record number reserved by beginAppend, 0 when none.
  uint32_t pendingAppend() const { return pending_; }

  // Locks (never waiting). In exclusive mode they succeed without touching
  // the file. lockRecord does not release other locks; the work area does.
  Status lockRecord(uint32_t recNo);
  Status unlockRecord(uint32_t recNo);
  Status lockFile();
  Status unlockFile();
  Status unlockAll();
  bool isLocked(uint32_t recNo) const {
    return exclusive_ || fileLocked_ || locks_.count(recNo) != 0 || (pending_ != 0 && recNo == pending_);
  }
  bool hasFileLock() const { return fileLocked_; }
  // Whether another opener (workstation or work area) holds the record's
  // lock, or the file lock, right now: a change of it is under way.
  Result<bool> lockedElsewhere(uint32_t recNo);
  const std::set<uint32_t>& lockedRecords() const { return locks_; }

  // Writes the header's date and record count, and syncs when asked.
  Status flushHeader();
  Status sync();

  // Replaces the files by new ones that already carry the final names and
  // the open-mode locks (pack and zap, exclusive only).
  void adoptFiles(std::unique_ptr<File> dbf, std::unique_ptr<MemoFile> memo, DbfHeader header, std::string rawHeader,
                  uint32_t count);
  // Takes the open-mode locks on a file (flock, and the open-mode byte when
  // writable). ShareConflict with a message naming the table when refused.
  static Status takeOpenLocks(File& file, bool exclusive, bool readOnly, const std::string& name);

 private:
  Table(Platform& platform, std::filesystem::path path, std::unique_ptr<File> file, bool exclusive, bool readOnly);
  Status loadHeader();
  Status openMemo();
  Status touch();
  void cutBack(uint64_t end);
  void dropWindow() { windowCount_ = 0; }
  std::string where(uint32_t recNo) const;

  Platform& platform_;
  std::filesystem::path path_;
  std::unique_ptr<File> file_;
  std::unique_ptr<MemoFile> memo_;
  bool exclusive_;
  bool readOnly_;
  DbfHeader header_;
  std::string rawHeader_;
  std::unordered_map<std::string, int> fieldIndex_;
  uint32_t count_ = 0;
  bool headerDirty_ = false;  // exclusive mode writes the count at flush time
  bool touched_ = false;      // the date was written in this session
  std::set<uint32_t> locks_;
  bool fileLocked_ = false;
  uint32_t pending_ = 0;        // reserved by beginAppend, not written yet
  bool pendingLocked_ = false;  // its record lock is taken

  // Read-ahead window: records [windowFirst_, windowFirst_ + windowCount_).
  std::vector<uint8_t> window_;
  uint32_t windowFirst_ = 0;
  uint32_t windowCount_ = 0;
  int64_t windowTime_ = 0;
};

}  // namespace zev::xbase
