// One tag of a CDX file (or the file's tag directory, which is a tag whose
// keys are tag names and whose record numbers are header offsets): its
// 1024-byte header and its B+ tree of 512-byte pages, whose interior entries
// carry the greatest (key, record) of their child. Leaves of one level are
// chained both ways.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase/index/CdxPage.h"
#include "xbase/index/KeyBatch.h"
#include "xbase/index/PageTree.h"

namespace zev::xbase::idx {

class CdxTag final : public PageTree {
 public:
  static constexpr uint32_t kHeaderSize = 1024;
  static constexpr size_t kCachedPages = 50000;
  enum Option : uint8_t { kUnique = 0x01, kHasFor = 0x08, kCompact = 0x20, kCompound = 0x40, kBag = 0x80 };

  struct Header {
    uint32_t root = 0;
    uint16_t keyLength = 0;
    uint8_t options = kCompact | kCompound;
    bool descending = false;
    std::string keyExpression;
    std::string forExpression;
  };
  static bool parseHeader(const uint8_t* bytes, Header& out, std::string* error);
  // The 1024 header bytes; the file header (offset 0) also gets the
  // page-size fields' signature.
  static void formatHeader(const Header& h, bool fileHeader, uint8_t* out);

  CdxTag(PagedFile& file, uint32_t headerOffset, std::string name, Header header, KeyType type,
         Collation collation);
  ~CdxTag() override;

  const std::string& name() const { return name_; }
  uint32_t headerOffset() const { return headerOffset_; }
  const Header& header() const { return header_; }
  const std::string& keyExpression() const { return header_.keyExpression; }
  const std::string& forExpression() const { return header_.forExpression; }
  bool descending() const { return header_.descending; }
  KeyType keyType() const { return keyType_; }
  // The key type decides the fill byte and whether the collation applies.
  void setKeyType(KeyType type, Collation collation);
  uint8_t fillByte() const { return keyType_ == KeyType::Character ? ' ' : 0; }

  PagedFile& file() override { return file_; }
  const KeyOrdering& ordering() const override { return ordering_; }
  uint16_t keyLength() const override { return header_.keyLength; }
  bool unique() const override { return (header_.options & kUnique) != 0; }
  bool navigatesBackwards() const override { return header_.descending; }
  std::unique_ptr<TreeIterator> iterator() override;
  Result<bool> insert(std::string_view key, uint32_t recno) override;
  Result<bool> remove(std::string_view key, uint32_t recno) override;

  // Replaces the tree by one built from `batch` (sorted here): full leaves
  // left to right, every full page handing its last key up a level.
  Status build(const KeyBatch& batch, const BuildOptions& options) override;
  // Empties the tree (one empty root leaf).
  Status clear() override;
  // Frees every page of the tree (not the header).
  void freeTree() { freeAllPages(); }

 protected:
  Result<uint32_t> readRoot() override;
  bool decodePage(const uint8_t* page, TreeNode& out, std::string* error) override;
  bool pageAllowed(uint32_t off) override { return file_.validPage(off) && off != headerOffset_; }
  bool interiorKeysAreEntries() const override { return false; }
  Result<std::optional<uint64_t>> leafCountOfPage(uint32_t off, const uint8_t* page) override;
  std::string treeName() const override { return name_.empty() ? " im Tag-Verzeichnis" : " im Tag " + name_; }

 private:
  struct Change {
    bool found = true;   // remove: the entry was there
    bool empty = false;  // remove: the node has no entries left
    bool split = false;
    std::string maxKey;
    uint32_t maxRecno = 0;
    uint32_t rightOff = 0;
    std::string rightMaxKey;
    uint32_t rightMaxRecno = 0;
  };

  Status store(uint32_t off, TreeNode node);
  Status setRoot(uint32_t off);
  Status insertInto(uint32_t off, int depth, std::string_view key, uint32_t recno, Change& out);
  Status removeFrom(uint32_t off, int depth, std::string_view key, uint32_t recno, Change& out);
  Status splitNode(uint32_t off, TreeNode& node, bool appending, Change& out);
  Status unlinkPage(const TreeNode& node);
  Status tryMerge(TreeNode& parent, size_t i);
  Status collapseRoot();
  bool fits(const TreeNode& node) const;
  size_t childFor(const TreeNode& node, const KeyProbe& probe) const;
  Result<bool> containsKey(std::string_view key);

  PagedFile& file_;
  uint32_t headerOffset_;
  std::string name_;
  Header header_;
  KeyType keyType_;
  KeyOrdering ordering_;
};

}  // namespace zev::xbase::idx
