// What the index builder needs of the engine for one table it holds
// exclusively: prove a key expression on the first record, list the tags of
// a compound index file, create a tag (or a single-index file) over all
// records with progress and cancel, and take an unfinished tag away again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/DataSession.h"
#include "xbase/WorkArea.h"

namespace zev::data {

struct TagRequest {
  std::filesystem::path indexFile;  // the CDX of the table, or the NTX file
  bool compound = true;             // CDX tag (true) or single-index file
  std::string tag;
  std::string key;                  // without " UNIQUE"
  bool unique = false;
  bool descending = false;
};

class TagBuilder {
 public:
  // Called now and then with the records done; returning false cancels.
  using Progress = std::function<bool(uint64_t done, uint64_t total)>;

  explicit TagBuilder(DataSession& session) : session_(session) {}

  // Evaluates the key (UTF-8, as the catalogue gives it) on the first record
  // (a table without records only compiles it). The error names the reason.
  Status proveKey(xbase::WorkArea& table, const std::string& key);
  // Names of the tags of a compound index file (upper case).
  Result<std::vector<std::string>> tagsOf(const std::filesystem::path& cdx);
  // Creates the tag over every record of `table` (opened exclusively, its
  // structural CDX attached): a tag of the structural CDX, which is made
  // when missing, or a single-index file. On cancel: Cancelled, and nothing
  // of the tag is left.
  Status build(xbase::WorkArea& table, const TagRequest& request, const Progress& progress);

 private:
  DataSession& session_;
};

}  // namespace zev::data
