// A Clipper-style NTX index: one order per file, a 1024-byte header, and a
// B-tree of 1024-byte pages whose keys are text (numbers written as Str()
// with a sortable form for negatives, dates as "yyyymmdd"). Every key sits
// in exactly one page, interior pages included. Descending files are stored
// in descending key order, equal keys by ascending record number.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/index/KeyBatch.h"
#include "xbase/index/PageTree.h"
#include "xbase/index/NtxPage.h"

namespace zev::xbase::idx {

struct NtxOpenOptions : OpenOptions {
  Collation collation = Collation::German850;
  KeyType keyType = KeyType::Character;  // not kept in the file; decides the seek encoding only
};

// Result of the header check that precedes attaching an NTX file.
struct NtxHeaderCheck {
  enum class Outcome { Ok, CannotOpen, TooSmall, BadSignature, BadVersion, BadRootOffset, BadKeySize };
  Outcome outcome = Outcome::Ok;
  std::string reason;         // German, e.g. "Datei zu klein"
  std::string keyExpression;  // the zero-terminated text from byte 23
  bool ok() const { return outcome == Outcome::Ok; }
  // The file is not an index at all (as opposed to a faulty one).
  bool notAnIndex() const { return outcome == Outcome::TooSmall || outcome == Outcome::BadSignature; }
};

class NtxFile final : public PageTree {
 public:
  static constexpr uint32_t kHeaderCheckSize = 278;
  static constexpr size_t kCachedPages = 20000;

  struct Header {
    uint16_t signature = 0x0006;
    uint16_t version = 1;
    uint32_t root = 0;
    uint32_t freeHead = 0;
    uint16_t itemSize = 0;
    uint16_t keyLength = 0;
    uint16_t decimals = 0;
    uint16_t maxItems = 0;
    uint16_t halfItems = 0;
    std::string keyExpression;
    bool unique = false;
    bool descending = false;
    std::string forExpression;
    std::string tagName;
  };

  static PagedFileLayout layout();
  // Checks the first bytes of a file the way the table object does before
  // it attaches an NTX file.
  static NtxHeaderCheck checkHeader(const uint8_t* bytes, size_t size);
  static NtxHeaderCheck checkFile(Platform& platform, const std::filesystem::path& path);

  static Result<std::unique_ptr<NtxFile>> open(Platform& platform, const std::filesystem::path& path,
                                               const NtxOpenOptions& options);
  // A new, empty index for the order described by `spec`.
  static Result<std::unique_ptr<NtxFile>> create(Platform& platform, const std::filesystem::path& path,
                                                 const TagSpec& spec, const NtxOpenOptions& options);
  static Status remove(Platform& platform, const std::filesystem::path& path);

  ~NtxFile() override;

  const Header& header() const { return header_; }
  // The order's name: the tag name in the header, else the file name.
  std::string tagName() const;
  const std::string& keyExpression() const { return header_.keyExpression; }
  const std::string& forExpression() const { return header_.forExpression; }
  bool descending() const { return header_.descending; }
  KeyType keyType() const { return keyType_; }

  PagedFile& file() override { return *file_; }
  const KeyOrdering& ordering() const override { return ordering_; }
  uint16_t keyLength() const override { return header_.keyLength; }
  bool unique() const override { return header_.unique; }
  bool navigatesBackwards() const override { return false; }
  std::unique_ptr<TreeIterator> iterator() override;
  Result<bool> insert(std::string_view key, uint32_t recno) override;
  Result<bool> remove(std::string_view key, uint32_t recno) override;

  // Replaces the tree by a balanced one built from `batch`.
  Status build(const KeyBatch& batch, const BuildOptions& options) override;
  Status clear() override;

 protected:
  Result<uint32_t> readRoot() override;
  bool decodePage(const uint8_t* page, TreeNode& out, std::string* error) override;
  bool interiorKeysAreEntries() const override { return true; }
  std::string treeName() const override { return " im Index " + tagName(); }

 private:
  NtxFile(std::unique_ptr<PagedFile> file, Header header, const NtxOpenOptions& options);
  static bool parseHeader(const uint8_t* bytes, Header& out, std::string* error);
  static void formatHeader(const Header& h, uint8_t* out);

  struct Split {
    bool found = true;
    bool split = false;
    std::string key;
    uint32_t recno = 0;
    uint32_t rightOff = 0;
  };
  Status store(uint32_t off, TreeNode node);
  Status setRoot(uint32_t off);
  Status insertInto(uint32_t off, int depth, std::string_view key, uint32_t recno, Split& out);
  Status removeFrom(uint32_t off, int depth, std::string_view key, uint32_t recno, bool& found);
  Status rebalance(TreeNode& parent, size_t i);
  Result<bool> containsKey(std::string_view key);

  std::unique_ptr<PagedFile> file_;
  Header header_;
  KeyType keyType_;
  KeyOrdering ordering_;
};

}  // namespace zev::xbase::idx
