#include "xbase/TableRewriter.h"

#include <cstring>
#include <vector>

#include "xbase/FieldCodec.h"
#include "xbase/FileSwap.h"

namespace zev::xbase {
namespace {

constexpr size_t kChunkBytes = 256 * 1024;

}  // namespace

Status TableRewriter::pack(Table& table) { return rewrite(table, true); }
Status TableRewriter::zap(Table& table) { return rewrite(table, false); }

Status TableRewriter::rewrite(Table& table, bool keepRecords) {
  const char* what = keepRecords ? "Packen" : "Leeren";
  if (!table.isExclusive() || table.isReadOnly()) {
    return Status::invalid(std::string(what) + " der Tabelle " + table.name() +
                           " ist nur bei exklusivem Zugriff möglich.");
  }
  Platform& platform = table.platform();
  const auto dbfPath = table.path();
  const auto dbfTemp = FileSwap::tempFor(dbfPath);
  MemoFile* oldMemo = table.memo();
  const auto memoPath = oldMemo ? oldMemo->path() : std::filesystem::path();
  const auto memoTemp = oldMemo ? FileSwap::tempFor(memoPath) : std::filesystem::path();

  std::unique_ptr<File> dbf;
  std::unique_ptr<MemoFile> memo;
  auto fail = [&](const Status& s) {
    dbf.reset();
    memo.reset();
    ignoreCleanupError(platform.remove(dbfTemp));
    if (oldMemo) ignoreCleanupError(platform.remove(memoTemp));
    return s.withContext(std::string(what) + " von " + table.name() + " abgebrochen, die Tabelle ist unverändert");
  };

  auto f = platform.open(dbfTemp, OpenMode::CreateTruncate);
  if (!f) return fail(f.status());
  dbf = std::move(f).value();
  if (oldMemo) {
    auto m = MemoFile::create(platform, memoTemp, oldMemo->kind(), oldMemo->blockSize());
    if (!m) return fail(m.status());
    memo = std::move(m).value();
  }

  // Copy the kept records in chunks, giving their memos new blocks.
  const size_t len = table.recordLength();
  std::string raw = table.rawHeader();
  uint64_t out = raw.size();
  uint32_t kept = 0;
  if (keepRecords) {
    const uint32_t count = table.knownCount();
    const uint32_t perChunk = static_cast<uint32_t>(std::max<size_t>(1, kChunkBytes / len));
    std::vector<uint8_t> in(static_cast<size_t>(perChunk) * len);
    std::vector<uint8_t> outBuf;
    outBuf.reserve(in.size());
    for (uint32_t first = 1; first <= count; first += perChunk) {
      uint32_t n = std::min(perChunk, count - first + 1);
      Status s = table.file().readExact(table.recordOffset(first), in.data(), static_cast<size_t>(n) * len);
      if (!s.isOk()) return fail(s);
      outBuf.clear();
      for (uint32_t i = 0; i < n; ++i) {
        uint8_t* rec = in.data() + static_cast<size_t>(i) * len;
        if (rec[0] == '*') continue;
        for (size_t fi = 0; fi < table.fields().size(); ++fi) {
          const FieldDef& fd = table.fields()[fi];
          if (!FieldCodec::isMemo(fd)) continue;
          auto text = table.readMemo(rec, static_cast<int>(fi), first + i);
          if (!text) return fail(text.status());
          auto block = memo->write(*text, 0);
          if (!block) return fail(block.status());
          FieldCodec::encodeMemoBlock(*block, fd, rec);
        }
        outBuf.insert(outBuf.end(), rec, rec + len);
        ++kept;
      }
      if (!outBuf.empty()) {
        s = dbf->write(out, outBuf.data(), outBuf.size());
        if (!s.isOk()) return fail(s);
        out += outBuf.size();
      }
    }
  }

  DbfHeader header = table.header();
  header.recCount = kept;
  header.lastUpdate = platform.today();
  header.encodeDateAndCount(reinterpret_cast<uint8_t*>(raw.data()) + 1);
  Status s = dbf->write(0, raw.data(), raw.size());
  const uint8_t eof = 0x1A;
  if (s.isOk()) s = dbf->write(out, &eof, 1);
  if (s.isOk()) s = dbf->sync();
  if (s.isOk() && memo) s = memo->file().sync();
  // Hold the new files exclusively before they get their final names.
  if (s.isOk()) s = Table::takeOpenLocks(*dbf, true, false, dbfPath.filename().string());
  if (s.isOk() && memo) s = Table::takeOpenLocks(memo->file(), true, false, memoPath.filename().string());
  if (!s.isOk()) return fail(s);

  std::vector<FileSwap::Move> moves;
  if (memo) moves.emplace_back(memoTemp, memoPath);
  moves.emplace_back(dbfTemp, dbfPath);
  s = FileSwap::commit(platform, FileSwap::markerFor(dbfPath), moves);
  if (!s.isOk()) {
    return s.withContext(std::string(what) + " von " + table.name() +
                         " nicht abgeschlossen; es wird beim nächsten Öffnen vollendet");
  }
  if (memo) memo->setPath(memoPath);
  table.adoptFiles(std::move(dbf), std::move(memo), std::move(header), std::move(raw), kept);
  return Status::ok();
}

}  // namespace zev::xbase
