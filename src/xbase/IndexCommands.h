// The index commands of dBASE programs on one work area: INDEX ON (a tag of
// the structural CDX, created when missing, of another CDX, or an NTX file),
// temporary indexes, REINDEX, DELETE TAG, deleting index files, and the key
// and FOR texts of an order (INDEXKEY()). The Environment must have its
// index support installed (StandardIndexes::install).
//
//   IndexOnOptions o;
//   o.tag = "IMITGNAM";
//   o.key = "UPPER(NAME+VORNAME)";
//   o.progress = [&](uint64_t done, uint64_t total) { bar.set(done, total); };
//   o.cancel = &stopRequested;
//   auto order = IndexCommands::indexOn(*members, o);   // now the current order
//
// Changes to index files that other workstations have open need the table
// opened exclusively (INDEX ON, REINDEX, DELETE TAG); temporary indexes do
// not, and may be made over tables opened for reading only. A build that
// fails or is cancelled leaves the index files as they were: a tag added to
// an existing CDX is taken out again, a file made for the build is deleted.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/OrderSource.h"
#include "xbase/WorkArea.h"

namespace zev::xbase {

// Progress of a build: records done of the total, called every few hundred
// records and once at the end.
using IndexProgress = std::function<void(uint64_t done, uint64_t total)>;

struct IndexOnOptions {
  // Tag name (CDX: required, 1 to 10 letters, digits or "_"); for an NTX
  // file the order's name, by default the file name.
  std::string tag;
  // Key expression and FOR condition as the program writes them (UTF-8).
  std::string key;
  std::string forCondition;
  bool unique = false;
  bool descending = false;
  // Empty: the table's structural CDX. Otherwise a ".CDX" or ".NTX" file; a
  // name without folder lies beside the table, one without extension is an
  // NTX file. For temporary indexes only the extension counts (default CDX).
  std::filesystem::path file;
  IndexProgress progress;
  const std::atomic<bool>* cancel = nullptr;
};

class IndexCommands {
 public:
  // INDEX ON: builds the order over every record (deleted ones included)
  // and makes it the current order, at the top. A tag of the same name in
  // the same CDX is replaced; an NTX file is written anew.
  static Result<OrderSource*> indexOn(WorkArea& area, const IndexOnOptions& options);
  // INDEX ON ... into a new file in the temp folder that is deleted when
  // the area closes (or the file is deleted with deleteIndexFile).
  static Result<OrderSource*> indexOnTemporary(WorkArea& area, const IndexOnOptions& options);
  // REINDEX: builds every order of every attached file anew from the
  // records. Progress runs over all files together.
  static Status reindex(WorkArea& area, const IndexProgress& progress = {},
                        const std::atomic<bool>* cancel = nullptr);
  // Writes the table's structural CDX anew with exactly these tags (in this
  // sequence; options.file is not used), built from every record: how the
  // table of a data set gets back the tags its catalogue lists, also when
  // its index file is damaged beyond opening. The old file is replaced only
  // when the new one is complete. Exclusive use only.
  static Status rebuildStructuralIndex(WorkArea& area, const std::vector<IndexOnOptions>& tags,
                                       const IndexProgress& progress = {}, const std::atomic<bool>* cancel = nullptr);
  // DELETE TAG: removes an order; the file goes with its last order (an
  // NTX file always).
  static Status deleteTag(WorkArea& area, std::string_view tag);
  // Detaches the file when the area has it and deletes it from disk.
  static Status deleteIndexFile(WorkArea& area, const std::filesystem::path& file);

  // INDEXKEY(): the key expression of an order (0 = the current one) in
  // UTF-8, "" for natural order; the FOR condition likewise.
  static std::string indexKey(const WorkArea& area, int order = 0);
  static std::string forCondition(const WorkArea& area, int order = 0);
  // Where a file named in options or calls lies (see IndexOnOptions::file).
  static std::filesystem::path resolve(const WorkArea& area, const std::filesystem::path& file);
};

}  // namespace zev::xbase
