#include "xbase/index/KeyBatch.h"

#include <algorithm>
#include <cstring>

#include "base/UserFolders.h"
#include "xbase/index/SortedKeys.h"

namespace zev::xbase::idx {

namespace {

// The same code, the message saying where it happened.
Status inSortFile(const Status& s, const std::filesystem::path& file) {
  return Status(s.code(), "Beim Sortieren der Schlüssel über die Hilfsdatei " + file.filename().string() + ": " +
                              s.message());
}

}  // namespace

KeyBatch::~KeyBatch() {
  if (!spillFile_) return;
  spillFile_.reset();
  (void)platform_->remove(spillPath_);  // nothing else to do when even that fails
}

KeyBatch::KeyBatch(KeyBatch&& o) noexcept
    : keyLen_(o.keyLen_),
      fill_(o.fill_),
      keys_(std::move(o.keys_)),
      recnos_(std::move(o.recnos_)),
      maxRecno_(o.maxRecno_),
      platform_(o.platform_),
      folder_(std::move(o.folder_)),
      limit_(o.limit_),
      spillOrdering_(o.spillOrdering_),
      spillPath_(std::move(o.spillPath_)),
      spillFile_(std::move(o.spillFile_)),
      runs_(std::move(o.runs_)),
      spilled_(o.spilled_),
      fileEnd_(o.fileEnd_),
      status_(std::move(o.status_)) {}

void KeyBatch::spillTo(Platform& platform, const std::filesystem::path& folder, size_t memoryLimit,
                       const KeyOrdering& ordering) {
  platform_ = &platform;
  folder_ = folder;
  limit_ = memoryLimit;
  spillOrdering_ = ordering;
  // A run's room at once, so that growing never holds two copies; pages
  // not yet written take no memory.
  const size_t run = std::max<size_t>(32, memoryLimit / bytesPerKey()) + 1;
  if (run < (size_t{1} << 28) / std::max<size_t>(1, keyLen_)) reserve(run);
}

void KeyBatch::add(std::string_view key, uint32_t recno) {
  size_t n = std::min<size_t>(key.size(), keyLen_);
  keys_.append(key.data(), n);
  keys_.append(keyLen_ - n, static_cast<char>(fill_));
  recnos_.push_back(recno);
  maxRecno_ = std::max(maxRecno_, recno);
  // At least a few dozen keys a run, so that a tiny limit cannot make a
  // run of every key.
  if (limit_ && status_ && recnos_.size() >= 32 && recnos_.size() * bytesPerKey() >= limit_) status_ = spill();
}

std::vector<uint32_t> KeyBatch::sortMemory(const KeyOrdering& ordering, std::vector<uint8_t>& rec) const {
  // Sort records: the key in its ordering's byte form and the record number
  // big-endian, so that one memcmp decides. The first 16 bytes ride along as
  // two integers: N and D keys (8 bytes and the record) are then decided
  // without touching the records at all, text keys mostly by the first.
  size_t n = recnos_.size();
  size_t width = keyLen_ + 4u;
  rec.assign(n * width, 0);
  struct Item {
    uint64_t head;
    uint64_t tail;
    uint32_t pos;
  };
  auto word = [&](const uint8_t* r, size_t from) {
    uint64_t h = 0;
    for (size_t b = from; b < from + 8; ++b) h = (h << 8) | (b < width ? r[b] : 0);
    return h;
  };
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* r = rec.data() + i * width;
    ordering.sortBytes(std::string_view(keys_).substr(i * keyLen_, keyLen_), r);
    uint32_t v = recnos_[i];
    r[keyLen_] = static_cast<uint8_t>(v >> 24);
    r[keyLen_ + 1] = static_cast<uint8_t>(v >> 16);
    r[keyLen_ + 2] = static_cast<uint8_t>(v >> 8);
    r[keyLen_ + 3] = static_cast<uint8_t>(v);
    items[i] = {word(r, 0), word(r, 8), static_cast<uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.tail != b.tail) return a.tail < b.tail;
    if (width <= 16) return false;
    return std::memcmp(rec.data() + size_t{a.pos} * width + 16, rec.data() + size_t{b.pos} * width + 16,
                       width - 16) < 0;
  });
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = items[i].pos;
  return out;
}

Status KeyBatch::spill() {
  if (!spillFile_) {
    // A name of its own in the work folder: "_" and seven letters, ".SRT".
    // A folder that takes no file (a data set on a read-only medium being
    // verified) leaves the temp folder.
    static uint64_t counter = 0;
    uint64_t seed = static_cast<uint64_t>(platform_->monotonicMillis()) * 6364136223846793005ull +
                    reinterpret_cast<uintptr_t>(this) + ++counter;
    bool inTemp = false;
    for (int attempt = 0;; ++attempt) {
      std::string name = "_";
      uint64_t x = seed;
      for (int i = 0; i < 7; ++i) {
        name += static_cast<char>('A' + x % 26);
        x /= 26;
      }
      auto path = folder_ / (name + ".SRT");
      auto f = platform_->open(path, OpenMode::CreateNew);
      if (f) {
        spillPath_ = path;
        spillFile_ = std::move(f).value();
        break;
      }
      if (f.status().code() != StatusCode::Exists && !inTemp) {
        inTemp = true;
        folder_ = UserFolders(*platform_).systemTemp();
        continue;
      }
      if (f.status().code() != StatusCode::Exists || attempt > 100) return inSortFile(f.status(), path);
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    }
  }
  std::vector<uint8_t> sortBytes;
  std::vector<uint32_t> order = sortMemory(spillOrdering_, sortBytes);
  const size_t sw = keyLen_ + 4u, fw = fileWidth();
  std::vector<uint8_t> chunk;
  chunk.reserve(std::max<size_t>(fw, (size_t{1} << 18) / fw * fw));
  Run run{fileEnd_, order.size()};
  auto flushChunk = [&]() -> Status {
    if (chunk.empty()) return Status::ok();
    Status s = spillFile_->write(fileEnd_, chunk.data(), chunk.size());
    if (!s) return inSortFile(s, spillPath_);
    fileEnd_ += chunk.size();
    chunk.clear();
    return Status::ok();
  };
  for (uint32_t pos : order) {
    const uint8_t* r = sortBytes.data() + size_t{pos} * sw;
    chunk.insert(chunk.end(), r, r + sw);
    if (fw > sw) {
      const auto* k = reinterpret_cast<const uint8_t*>(keys_.data()) + size_t{pos} * keyLen_;
      chunk.insert(chunk.end(), k, k + keyLen_);
    }
    if (chunk.size() + fw > chunk.capacity()) ZEV_RETURN_IF_ERROR(flushChunk());
  }
  ZEV_RETURN_IF_ERROR(flushChunk());
  runs_.push_back(run);
  spilled_ += order.size();
  keys_.clear();
  recnos_.clear();
  return Status::ok();
}

SortedKeys KeyBatch::sorted(const KeyOrdering& ordering, bool unique) const { return SortedKeys(*this, ordering, unique); }

}  // namespace zev::xbase::idx
