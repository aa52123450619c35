// A CDX compound index file: the file header (the tag directory's own tag
// header, with the free-page list and the change counter), the directory of
// tag names, and one CdxTag per tag. Order numbers follow the position of
// the tag headers in the file (creation order), not the directory's
// alphabetical order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/index/CdxTag.h"
#include "xbase/index/PagedFile.h"

namespace zev::xbase::idx {

struct CdxOpenOptions : OpenOptions {
  Collation collation = Collation::German850;
  // The key type of a tag is not kept in the file; the opener decides it
  // (from the key expression). Without this, every tag counts as text.
  std::function<KeyType(const std::string& tagName, const CdxTag::Header& header)> keyTypeOf;
};

class CdxFile {
 public:
  static PagedFileLayout layout();

  static Result<std::unique_ptr<CdxFile>> open(Platform& platform, const std::filesystem::path& path,
                                               const CdxOpenOptions& options);
  // A new file without tags (an existing one is replaced).
  static Result<std::unique_ptr<CdxFile>> create(Platform& platform, const std::filesystem::path& path,
                                                 const CdxOpenOptions& options);
  // Deletes an index file from disk.
  static Status remove(Platform& platform, const std::filesystem::path& path);

  ~CdxFile();

  PagedFile& file() { return *file_; }
  const std::filesystem::path& path() const { return file_->path(); }
  // File name without extension, upper case.
  std::string bagName() const;

  // Tags in order-number sequence (1-based order n is tags()[n-1]).
  const std::vector<CdxTag*>& tags();
  CdxTag* tag(std::string_view name);
  // Order number (1-based) of a tag, 0 when unknown.
  size_t orderNumber(std::string_view name);
  // The directory of tag names as a tree (for verification).
  CdxTag& directory() { return *bag_; }

  // Adds an empty tag; its keys come through insert() or CdxTag::build().
  Result<CdxTag*> addTag(const TagSpec& spec);
  // Removes a tag and frees its pages.
  Status deleteTag(std::string_view name);

  // Re-reads the tag directory when another process changed the file.
  Status refresh();

  Status sync() { return file_->sync(); }

 private:
  CdxFile(std::unique_ptr<PagedFile> file, const CdxOpenOptions& options);
  Status loadTags();

  std::unique_ptr<PagedFile> file_;
  CdxOpenOptions options_;
  std::unique_ptr<CdxTag> bag_;
  std::vector<std::unique_ptr<CdxTag>> owned_;
  std::vector<std::unique_ptr<CdxTag>> retired_;
  std::vector<CdxTag*> tags_;
  uint64_t loadedGen_ = 0;
};

}  // namespace zev::xbase::idx
