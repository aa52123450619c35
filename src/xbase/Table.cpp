#include "xbase/Table.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/StringUtil.h"
#include "xbase/BriefLock.h"
#include "xbase/FieldCodec.h"
#include "xbase/FileSwap.h"
#include "xbase/LockScheme.h"

namespace zev::xbase {
namespace {

constexpr uint8_t kEofByte = 0x1A;
constexpr size_t kWindowBytes = 64 * 1024;
constexpr int64_t kWindowMaxAgeMillis = 50;

bool hasLowerCase(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Finishes an interrupted pack or zap of `table` (see FileSwap) while nobody
// else has the table open.
Status finishInterruptedSwap(Platform& platform, const std::filesystem::path& table,
                             const std::filesystem::path& marker) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(table, OpenMode::ReadWrite));
  Status s = f->shareLock(LockKind::Exclusive);
  if (!s.isOk()) {
    return Status::shareConflict("Die Tabelle " + table.filename().string() +
                                 " wird gerade von einem anderen Anwender reorganisiert.");
  }
  auto done = FileSwap::recover(platform, marker);
  return done.status();
}

}  // namespace

Table::Table(Platform& platform, std::filesystem::path path, std::unique_ptr<File> file, bool exclusive,
             bool readOnly)
    : platform_(platform), path_(std::move(path)), file_(std::move(file)), exclusive_(exclusive), readOnly_(readOnly) {}

// WorkArea::close writes the header first and returns its error; here
// nobody is left to tell.
Table::~Table() {
  cancelAppend();
  if (file_ && !readOnly_) (void)flushHeader();
}

std::filesystem::path Table::memoPathFor(const std::filesystem::path& table, MemoKind kind) {
  std::string ext = table.extension().string();
  bool lower = hasLowerCase(ext);
  std::string memoExt = kind == MemoKind::Dbt ? (lower ? ".dbt" : ".DBT") : (lower ? ".fpt" : ".FPT");
  auto p = table;
  p.replace_extension(memoExt);
  return p;
}

std::string Table::where(uint32_t recNo) const {
  return "Tabelle " + name() + ", Satz " + std::to_string(recNo);
}

Status Table::takeOpenLocks(File& file, bool exclusive, bool readOnly, const std::string& name) {
  auto refused = [&] {
    return exclusive ? Status::shareConflict("Die Tabelle " + name +
                                             " ist noch von einem anderen Anwender geöffnet; exklusiver Zugriff ist "
                                             "nicht möglich.")
                     : Status::shareConflict("Die Tabelle " + name +
                                             " wird von einem anderen Anwender exklusiv benutzt.");
  };
  Status s = file.shareLock(exclusive ? LockKind::Exclusive : LockKind::Shared);
  if (s.code() == StatusCode::ShareConflict) return refused();
  ZEV_RETURN_IF_ERROR(s);
  // A read-only descriptor cannot hold an exclusive byte lock; the flock
  // above then stands alone.
  if (exclusive && readOnly) return Status::ok();
  s = file.lock(LockScheme::kOpenMode, 1, exclusive ? LockKind::Exclusive : LockKind::Shared, false);
  if (s.code() == StatusCode::Locked) return refused();
  return s;
}

Result<std::unique_ptr<Table>> Table::open(Platform& platform, const std::filesystem::path& file, bool exclusive,
                                           bool readOnly) {
  std::filesystem::path p = platform.resolveCase(file);
  if (!platform.exists(p) && !file.has_extension()) {
    auto withExt = file;
    withExt += ".DBF";
    p = platform.resolveCase(withExt);
  }
  if (!platform.exists(p)) return Status::notFound("Die Tabelle " + file.string() + " wurde nicht gefunden.");

  auto marker = FileSwap::markerFor(p);
  if (platform.exists(marker)) ZEV_RETURN_IF_ERROR(finishInterruptedSwap(platform, p, marker));

  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(p, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite));
  ZEV_RETURN_IF_ERROR(takeOpenLocks(*f, exclusive, readOnly, p.filename().string()));
  std::unique_ptr<Table> t(new Table(platform, p, std::move(f), exclusive, readOnly));
  ZEV_RETURN_IF_ERROR(t->loadHeader());
  ZEV_RETURN_IF_ERROR(t->openMemo());
  return t;
}

Status Table::loadHeader() {
  auto size = file_->size();
  if (!size) return size.status();
  uint8_t prefix[DbfHeader::kPrefixSize] = {};
  size_t got = 0;
  ZEV_RETURN_IF_ERROR(file_->read(0, prefix, sizeof prefix, &got));
  ZEV_RETURN_IF_ERROR(DbfHeader::checkPrefix(prefix, got, *size, name()));
  size_t headerLength = bytes::le16(prefix + 8);
  rawHeader_.assign(headerLength, '\0');
  ZEV_RETURN_IF_ERROR(file_->read(0, rawHeader_.data(), headerLength, &got));
  ZEV_ASSIGN_OR_RETURN(auto h, DbfHeader::parse(reinterpret_cast<const uint8_t*>(rawHeader_.data()), got, *size, name()));
  header_ = std::move(h);
  fieldIndex_.clear();
  for (size_t i = 0; i < header_.fields.size(); ++i) fieldIndex_.emplace(header_.fields[i].name, static_cast<int>(i));
  count_ = static_cast<uint32_t>(std::min<uint64_t>((*size - header_.headerLength) / header_.recordLength,
                                                    LockScheme::kMaxRecords));
  return Status::ok();
}

Status Table::openMemo() {
  if (!header_.hasMemoFields()) return Status::ok();
  MemoKind kind = header_.memoKind();
  MemoKind other = kind == MemoKind::Dbt ? MemoKind::Fpt : MemoKind::Dbt;
  auto mp = platform_.resolveCase(memoPathFor(path_, kind));
  if (!platform_.exists(mp)) {
    auto alt = platform_.resolveCase(memoPathFor(path_, other));
    if (platform_.exists(alt)) {
      mp = alt;
      kind = other;
    }
  }
  if (!platform_.exists(mp)) {
    return Status::notFound("Die Memodatei " + memoPathFor(path_, kind).filename().string() + " zur Tabelle " +
                            name() + " fehlt.");
  }
  ZEV_ASSIGN_OR_RETURN(auto m, MemoFile::open(platform_, mp, kind, readOnly_, exclusive_));
  ZEV_RETURN_IF_ERROR(takeOpenLocks(m->file(), exclusive_, readOnly_, mp.filename().string()));
  memo_ = std::move(m);
  return Status::ok();
}

int Table::fieldIndex(std::string_view name) const {
  auto it = fieldIndex_.find(toUpperAscii(trim(name)));
  return it == fieldIndex_.end() ? -1 : it->second;
}

Result<std::string> Table::readMemo(const uint8_t* record, int fieldIndex, uint32_t recNo) {
  const auto& fields = header_.fields;
  if (fieldIndex < 0 || static_cast<size_t>(fieldIndex) >= fields.size() ||
      !FieldCodec::isMemo(fields[static_cast<size_t>(fieldIndex)])) {
    return Status::invalid("Feld " + std::to_string(fieldIndex + 1) + " der Tabelle " + name() +
                           " ist kein Memofeld.");
  }
  const FieldDef& f = fields[static_cast<size_t>(fieldIndex)];
  auto block = FieldCodec::decodeMemoBlock(FieldCodec::raw(record, f), f);
  if (!block) return block.status().withContext(where(recNo));
  if (*block == 0) return std::string();
  if (!memo_) return Status::corrupt(where(recNo) + ": keine Memodatei geöffnet");
  auto data = memo_->read(*block);
  if (!data) return data.status().withContext(where(recNo) + ", Feld " + f.name);
  return data;
}

Result<uint32_t> Table::refreshCount() {
  if (exclusive_) return count_;
  ZEV_ASSIGN_OR_RETURN(auto size, file_->size());
  uint64_t n = size < header_.headerLength ? 0 : (size - header_.headerLength) / header_.recordLength;
  count_ = static_cast<uint32_t>(std::min<uint64_t>(n, LockScheme::kMaxRecords));
  if (windowFirst_ + windowCount_ > count_ + 1) dropWindow();
  return count_;
}

Result<std::string> Table::lengthProblem(int lockLimitMillis) {
  const bool shared = !exclusive_;
  if (shared) {
    ZEV_RETURN_IF_ERROR(BriefLock::acquire(platform_, *file_, LockScheme::kHeader, 1, "Der Kopf der Tabelle " + name(),
                                           lockLimitMillis, LockKind::Shared));
  }
  uint8_t head[8];
  Status s = file_->readExact(0, head, sizeof head);
  auto size = file_->size();
  if (shared) ignoreCleanupError(file_->unlock(LockScheme::kHeader, 1));  // the file's close releases it too
  ZEV_RETURN_IF_ERROR(s);
  if (!size) return size.status();
  const uint32_t headerCount = bytes::le32(head + 4);
  const uint64_t body = *size > header_.headerLength ? *size - header_.headerLength : 0;
  const uint64_t complete = body / header_.recordLength;
  const uint64_t rest = body % header_.recordLength;
  std::string problem;
  if (headerCount > complete) {
    problem = "Die Tabelle " + name() + " ist abgeschnitten: ihr Kopf nennt " + std::to_string(headerCount) +
              " Sätze, die Datei enthält nur " + std::to_string(complete) + " vollständige";
    if (rest > 1)
      problem += " (von Satz " + std::to_string(complete + 1) + " sind nur " + std::to_string(rest) + " von " +
                 std::to_string(header_.recordLength) + " Bytes da)";
    problem += ". Die fehlenden Sätze sind verloren; bitte die Datensicherung zurückholen.";
  }
  if (memo_) {
    ZEV_ASSIGN_OR_RETURN(std::string memoProblem, memo_->lengthProblem());
    if (!memoProblem.empty()) problem += (problem.empty() ? "" : " ") + memoProblem;
  }
  return problem;
}

Status Table::readRecord(uint32_t recNo, uint8_t* out, ReadHint hint) {
  const size_t len = header_.recordLength;
  // Another workstation may have appended the record since the count was
  // taken (an order leads to it before the next count would).
  if (recNo > count_ && !exclusive_) ZEV_RETURN_IF_ERROR(refreshCount());
  if (recNo == 0 || recNo > count_) return Status::invalid(where(recNo) + " existiert nicht.");
  bool inWindow = recNo >= windowFirst_ && recNo - windowFirst_ < windowCount_;
  if (hint == ReadHint::Fresh) {
    ZEV_RETURN_IF_ERROR(file_->readExact(recordOffset(recNo), out, len));
    if (inWindow) std::memcpy(window_.data() + (recNo - windowFirst_) * len, out, len);
    return Status::ok();
  }
  if (inWindow && (exclusive_ || platform_.monotonicMillis() - windowTime_ <= kWindowMaxAgeMillis)) {
    std::memcpy(out, window_.data() + (recNo - windowFirst_) * len, len);
    return Status::ok();
  }
  if (hint == ReadHint::Single) return file_->readExact(recordOffset(recNo), out, len);
  uint32_t capacity = static_cast<uint32_t>(std::max<size_t>(1, kWindowBytes / len));
  uint32_t first = hint == ReadHint::Forward ? recNo : (recNo > capacity ? recNo - capacity + 1 : 1);
  uint32_t last = std::min<uint32_t>(first + capacity - 1, count_);
  window_.resize(static_cast<size_t>(last - first + 1) * len);
  size_t got = 0;
  windowCount_ = 0;
  ZEV_RETURN_IF_ERROR(file_->read(recordOffset(first), window_.data(), window_.size(), &got));
  windowFirst_ = first;
  windowCount_ = static_cast<uint32_t>(got / len);
  windowTime_ = exclusive_ ? 0 : platform_.monotonicMillis();
  if (recNo - first >= windowCount_) {
    dropWindow();
    return Status::corrupt("Unerwartetes Dateiende vor " + where(recNo) + ".");
  }
  std::memcpy(out, window_.data() + (recNo - windowFirst_) * len, len);
  return Status::ok();
}

Status Table::touch() {
  if (touched_) return Status::ok();
  touched_ = true;
  header_.lastUpdate = platform_.today();
  if (exclusive_) {
    headerDirty_ = true;
    return Status::ok();
  }
  uint8_t bytes[7];
  header_.encodeDateAndCount(bytes);
  return file_->write(1, bytes, 3);
}

Status Table::writeRecord(uint32_t recNo, const uint8_t* data) {
  const size_t len = header_.recordLength;
  if (readOnly_) return Status::invalid("Die Tabelle " + name() + " ist nur zum Lesen geöffnet.");
  if (recNo == 0 || recNo > count_) return Status::invalid(where(recNo) + " existiert nicht.");
  ZEV_RETURN_IF_ERROR(touch());
  ZEV_RETURN_IF_ERROR(file_->write(recordOffset(recNo), data, len));
  if (recNo >= windowFirst_ && recNo - windowFirst_ < windowCount_)
    std::memcpy(window_.data() + (recNo - windowFirst_) * len, data, len);
  return Status::ok();
}

Result<uint32_t> Table::beginAppend(const uint8_t* blank) {
  if (readOnly_) return Status::invalid("Die Tabelle " + name() + " ist nur zum Lesen geöffnet.");
  if (pending_) return Status::invalid("In der Tabelle " + name() + " ist schon ein neuer Satz angefangen.");
  const bool shared = !exclusive_;
  if (shared) {
    ZEV_RETURN_IF_ERROR(
        BriefLock::acquire(platform_, *file_, LockScheme::kHeader, 1, "Der Kopf der Tabelle " + name()));
  }
  auto refuse = [&](const Status& why) {
    if (shared) ignoreCleanupError(file_->unlock(LockScheme::kHeader, 1));
    return why;
  };
  auto count = refreshCount();
  if (!count) return refuse(count.status());
  const uint32_t recNo = *count + 1;
  if (recNo > LockScheme::kMaxRecords)
    return refuse(Status::invalid("Die Tabelle " + name() + " kann keine weiteren Sätze aufnehmen."));
  const bool lockNew = shared && !fileLocked_;
  if (lockNew) {
    Status s = file_->lock(LockScheme::record(recNo), 1, LockKind::Exclusive, false);
    if (!s.isOk())
      return refuse(s.code() == StatusCode::Locked ? Status::locked("Der neue " + where(recNo) + " ist gesperrt.") : s);
  }
  // The record's place is taken on disk now, so that a full disk shows
  // here and not when the clerk's entries are saved: all of the blank
  // record but its last byte. A piece of a record is no record to anybody
  // who counts records by the file size, and the finished record is
  // written over it.
  const uint64_t end = recordOffset(recNo);
  Status s = file_->write(end, blank, header_.recordLength - 1u);
  if (!s.isOk()) {
    cutBack(end);
    if (lockNew) ignoreCleanupError(file_->unlock(LockScheme::record(recNo), 1));
    return refuse(s);
  }
  pending_ = recNo;
  pendingLocked_ = lockNew;
  return recNo;
}

void Table::cutBack(uint64_t end) {
  // Leaves the file as it was before an append: the end mark behind the
  // last record. What fails here leaves at most a piece of a record, which
  // counts as none.
  ignoreCleanupError(file_->truncate(end + 1));
  uint8_t eof = kEofByte;
  ignoreCleanupError(file_->write(end, &eof, 1));
}

Status Table::finishAppend(const uint8_t* record) {
  if (!pending_) return Status::invalid("In der Tabelle " + name() + " ist kein neuer Satz angefangen.");
  const bool shared = !exclusive_;
  const uint32_t recNo = pending_;
  const uint64_t end = recordOffset(recNo);
  std::vector<uint8_t> buf(header_.recordLength + 1);
  std::memcpy(buf.data(), record, header_.recordLength);
  buf.back() = kEofByte;
  // The filled record and the end mark in one write: the record is in the
  // table complete, or (when the write fails or the program dies before)
  // not at all.
  Status s = file_->write(end, buf.data(), buf.size());
  if (s.isOk()) {
    count_ = recNo;
    header_.recCount = recNo;
    header_.lastUpdate = platform_.today();
    touched_ = true;
    if (shared) {
      uint8_t bytes[7];
      header_.encodeDateAndCount(bytes);
      s = file_->write(1, bytes, 7);
    } else {
      headerDirty_ = true;
    }
  }
  if (!s.isOk()) {
    count_ = recNo - 1;
    header_.recCount = count_;
    cancelAppend();
    return s;
  }
  const bool locked = pendingLocked_;
  pending_ = 0;
  pendingLocked_ = false;
  if (shared) ignoreCleanupError(file_->unlock(LockScheme::kHeader, 1));  // closing the file releases it too
  if (locked) locks_.insert(recNo);
  return Status::ok();
}

void Table::cancelAppend() {
  if (!pending_) return;
  // The reserved place goes; the locks go, a failed unlock with the file at
  // the latest.
  cutBack(recordOffset(pending_));
  if (pendingLocked_) ignoreCleanupError(file_->unlock(LockScheme::record(pending_), 1));
  if (!exclusive_) ignoreCleanupError(file_->unlock(LockScheme::kHeader, 1));
  pending_ = 0;
  pendingLocked_ = false;
}

Status Table::lockRecord(uint32_t recNo) {
  if (exclusive_ || fileLocked_ || locks_.count(recNo)) return Status::ok();
  if (readOnly_) return Status::invalid("Die Tabelle " + name() + " ist nur zum Lesen geöffnet.");
  Status s = file_->lock(LockScheme::record(recNo), 1, LockKind::Exclusive, false);
  if (s.code() == StatusCode::Locked) return Status::locked(where(recNo) + " ist von einem anderen Anwender gesperrt.");
  ZEV_RETURN_IF_ERROR(s);
  locks_.insert(recNo);
  return Status::ok();
}

Result<bool> Table::lockedElsewhere(uint32_t recNo) {
  if (exclusive_ || fileLocked_ || locks_.count(recNo) || recNo == pending_) return false;
  // A shared lock is refused while anybody holds the byte exclusively, and
  // held only for this moment (a read-only file can take it).
  Status s = file_->lock(LockScheme::record(recNo), 1, LockKind::Shared, false);
  if (s.code() == StatusCode::Locked) return true;
  ZEV_RETURN_IF_ERROR(s);
  ignoreCleanupError(file_->unlock(LockScheme::record(recNo), 1));  // the file's close releases it too
  return false;
}

Status Table::unlockRecord(uint32_t recNo) {
  if (!locks_.erase(recNo)) return Status::ok();
  return file_->unlock(LockScheme::record(recNo), 1);
}

Status Table::lockFile() {
  if (fileLocked_) return Status::ok();
  if (exclusive_) {
    fileLocked_ = true;
    return Status::ok();
  }
  if (readOnly_) return Status::invalid("Die Tabelle " + name() + " ist nur zum Lesen geöffnet.");
  // Our own record locks lie inside the range and would merge with it.
  ZEV_RETURN_IF_ERROR(unlockAll());
  Status s = file_->lock(LockScheme::kFileStart, LockScheme::kFileLength, LockKind::Exclusive, false);
  if (s.code() == StatusCode::Locked) {
    return Status::locked("Die Tabelle " + name() + " ist von einem anderen Anwender gesperrt.");
  }
  ZEV_RETURN_IF_ERROR(s);
  fileLocked_ = true;
  return Status::ok();
}

Status Table::unlockFile() {
  if (!fileLocked_) return Status::ok();
  fileLocked_ = false;
  if (exclusive_) return Status::ok();
  return file_->unlock(LockScheme::kFileStart, LockScheme::kFileLength);
}

Status Table::unlockAll() {
  Status first;
  for (uint32_t r : locks_) {
    Status s = file_->unlock(LockScheme::record(r), 1);
    if (first.isOk()) first = s;
  }
  locks_.clear();
  Status s = unlockFile();
  return first.isOk() ? s : first;
}

Status Table::flushHeader() {
  if (!headerDirty_ || readOnly_) return Status::ok();
  uint8_t bytes[7];
  header_.recCount = count_;
  header_.encodeDateAndCount(bytes);
  ZEV_RETURN_IF_ERROR(file_->write(1, bytes, 7));
  headerDirty_ = false;
  return Status::ok();
}

Status Table::sync() {
  ZEV_RETURN_IF_ERROR(flushHeader());
  if (readOnly_) return Status::ok();
  ZEV_RETURN_IF_ERROR(file_->sync());
  if (memo_) ZEV_RETURN_IF_ERROR(memo_->file().sync());
  return Status::ok();
}

void Table::adoptFiles(std::unique_ptr<File> dbf, std::unique_ptr<MemoFile> memo, DbfHeader header,
                       std::string rawHeader, uint32_t count) {
  file_ = std::move(dbf);
  memo_ = std::move(memo);
  header_ = std::move(header);
  rawHeader_ = std::move(rawHeader);
  count_ = count;
  headerDirty_ = false;
  touched_ = true;
  locks_.clear();
  dropWindow();
}

Status Table::create(Platform& platform, const std::filesystem::path& file, const std::vector<FieldDef>& fields,
                     const CreateOptions& options) {
  ZEV_RETURN_IF_ERROR(DbfHeader::validateFields(fields));
  std::filesystem::path p = file;
  if (!p.has_extension()) p += ".DBF";
  if (platform.exists(platform.resolveCase(p))) {
    return Status::exists("Die Tabelle " + p.filename().string() + " existiert bereits.");
  }
  MemoKind kind = options.memo == MemoKind::Dbt ? MemoKind::Dbt : MemoKind::Fpt;
  DbfHeader header = DbfHeader::forFields(fields, kind, platform.today());
  std::string bytes = header.encode();
  bytes.push_back(static_cast<char>(kEofByte));

  auto tmp = FileSwap::tempFor(p);
  {
    ZEV_ASSIGN_OR_RETURN(auto f, platform.open(tmp, OpenMode::CreateTruncate));
    Status s = f->write(0, bytes.data(), bytes.size());
    if (s.isOk()) s = f->sync();
    if (!s.isOk()) {
      f.reset();
      ignoreCleanupError(platform.remove(tmp));
      return s;
    }
  }
  if (header.hasMemoFields()) {
    auto memoPath = memoPathFor(p, kind);
    auto existing = platform.resolveCase(memoPath);
    if (platform.exists(existing)) memoPath = existing;  // a leftover memo file of that name is replaced
    auto m = MemoFile::create(platform, memoPath, kind, options.memoBlockSize);
    Status s = m.status();
    if (m) s = (*m)->file().sync();
    if (!s.isOk()) {
      ignoreCleanupError(platform.remove(tmp));
      return s;
    }
  }
  ZEV_RETURN_IF_ERROR(platform.rename(tmp, p));
  return platform.syncDirectory(p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path());
}

}  // namespace zev::xbase
