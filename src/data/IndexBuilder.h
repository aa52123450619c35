// Class QD_INDEX, the index builder: creates every index the catalogue lists and that is
// missing, with a progress window (the current index and the whole run) and
// a cancel button. The catalogue is a catalogue table (INDEX in the data
// directory; a relative name is taken in the folder) or, for work tables, a
// list of rows {table, tag, key[, driver]} whose indexes are always built
// anew.
//
//   IndexBuilder builder(session);
//   builder.init("INDEX", dataDir, options);   // builder.lOK false: cancelled
//
// The rules:
//   - The catalogue's own index (tag IFOINDEX on FOLGE+DATABASE+INDEXORDER,
//     parts only for present columns, INDEXFILE when INDEXORDER is missing)
//     is kept while the catalogue file's date and time equal the stamp in
//     [Indexklasse] of the central ZEV4W.INI, else built anew.
//   - Compound driver: a table without its CDX gets all its tags; a table
//     whose CDX lacks some catalogued tags gets those tags (the others are
//     left alone). Single-index driver: every missing index file is built.
//   - A row whose table file is missing, or whose tag is empty, is skipped.
//   - A key ending in " UNIQUE" (or the UNIQUE column) makes the tag unique;
//     the DESC column makes it descending.
//   - A key that does not fit its table is reported per tag and skipped.
//   - Cancel stops after the current step; the unfinished index is removed,
//     the log gets an entry and, with lEndOnCancel, the main window is told
//     (message 17408 with 1).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "base/Status.h"
#include "data/DataSession.h"
#include "data/IndexCatalogue.h"
#include "data/TagBuilder.h"

namespace zev::data {

// A row of an index definition given in code.
struct IndexRowDef {
  std::string table;
  std::string tag;
  std::string key;
  std::string driver;  // "" = the builder's driver
};

class IndexBuilder {
 public:
  struct Options {
    bool lEndOnCancel = true;
    std::string cIndexExt;          // "" = ".CDX" (compound) or ".NTX" (single-index)
    std::string cTableExt = ".DBF";
    std::string cDriver;            // "" = the application's driver
    IniFile* central = nullptr;     // for the catalogue's time stamp; none: the catalogue index is kept
  };

  explicit IndexBuilder(DataSession& session) : session_(session), tags_(session) {}

  // Builds from a catalogue table (`catalogue` relative to `folder`).
  // Errors: the catalogue cannot be read. lOK tells whether the run ended
  // without cancel.
  Status init(const std::string& catalogue, const std::filesystem::path& folder, const Options& options);
  // Builds from rows given in code; their index files are built anew.
  Status init(const std::vector<IndexRowDef>& rows, const std::filesystem::path& folder, const Options& options);

  bool lOK = true;
  int tagsBuilt() const { return built_; }
  // Tags whose key did not fit ("TABLE TAG").
  const std::vector<std::string>& failedTags() const { return failed_; }

  // The catalogue's own index: kept when its stamp is current, else built.
  // Public for the reorganisation, which builds it when it is missing.
  Status ensureCatalogueIndex(const std::filesystem::path& catalogue, IniFile* central);
  // "dd.mm.yyyyhh:mm:ss" of a file.
  Result<std::string> fileStamp(const std::filesystem::path& file);

 private:
  struct Work {
    std::string table;                  // upper case, without extension
    std::filesystem::path tableFile;
    std::string driver;
    std::vector<const CatalogueEntry*> rows;  // tags to build, catalogue order
    bool createdFile = false;           // compound: the CDX did not exist
    uint32_t records = 0;
  };

  Status run(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& folder, bool rebuild);
  std::string driverOf(const CatalogueEntry& row) const;
  std::filesystem::path indexFileFor(const Work& w, const CatalogueEntry& row, const std::filesystem::path& folder) const;
  std::filesystem::path tableFileFor(const std::string& database, const std::filesystem::path& folder) const;
  Status buildTable(Work& w, const std::filesystem::path& folder, ProgressSink& progress, uint64_t& done,
                    uint64_t grandTotal);
  void reportBadKey(const std::filesystem::path& folder, const Work& w, const CatalogueEntry& row);

  DataSession& session_;
  TagBuilder tags_;
  Options options_;
  int built_ = 0;
  std::vector<std::string> failed_;
  bool cancelled_ = false;
};

}  // namespace zev::data
