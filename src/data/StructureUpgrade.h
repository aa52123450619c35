// Brings a data set made by an earlier version to the table structure of the
// data-set template, losing nothing:
//   - a table of the template the data set lacks is created empty;
//   - a table that lacks fields of the template, or holds one narrower than
//     the template's, is written anew: the template's fields in its order,
//     each at least as wide as before, then every field the table has beyond
//     the template; every record is copied field by field under the same
//     record number (deleted records stay deleted). The old files are first
//     copied into "Sicherung<yyyymmdd>/" of the data folder; the new ones are
//     written into a folder beside them, synced and swapped in with FileSwap,
//     so that a crash leaves the old or the new table, complete. The old
//     structural CDX is removed before the swap; the index builder makes
//     the tags again;
//   - the index catalogue INDEX gets the template's rows it lacks, and the
//     index builder then makes every missing tag.
// A field whose type differs from the template's is not converted: the
// table is left alone and named. Every table is opened exclusively, so the
// program must be closed on every workstation. Used by `zevdb upgrade`.
//
//   StructureUpgrade up(session, schema);
//   auto changes = up.compare(dir);           // what would change
//   auto done = up.apply(dir);                // change it
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"

namespace zev::data {

struct TableChange {
  std::string table;
  bool missing = false;                    // the table is created
  std::vector<std::string> addedFields;    // fields the table lacks
  std::vector<std::string> widenedFields;  // "AUSZUG C 10 -> C 20"
  std::string problem;                     // why the table cannot be changed ("" none)

  bool rewrite() const { return !missing && problem.empty() && (!addedFields.empty() || !widenedFields.empty()); }
  // One German line: "MT940: Felder ergänzt: SH, ART; verbreitert: AUSZUG C 10 -> C 20".
  std::string text() const;
};

struct UpgradeReport {
  std::vector<TableChange> changes;  // every table that differed
  int catalogueRows = 0;             // rows added to INDEX
  int tagsBuilt = 0;
  std::filesystem::path backup;      // folder of the copies ("" when none was made)
  std::vector<std::string> problems; // tables left alone, tags that failed
};

class StructureUpgrade {
 public:
  StructureUpgrade(DataSession& session, const DataSetSchema& schema) : session_(session), schema_(schema) {}

  // The data tables of the template that differ from the data set in `dir`.
  Result<std::vector<TableChange>> compare(const std::filesystem::path& dir);
  // Makes the changes. The first failure stops the run; what was done
  // before stays done and is complete.
  Result<UpgradeReport> apply(const std::filesystem::path& dir);

 private:
  Result<TableChange> compareTable(const std::filesystem::path& dir, const TableSpec& wanted);
  Status rewriteTable(const std::filesystem::path& dir, const TableSpec& wanted, const std::filesystem::path& backup);
  Result<int> addCatalogueRows(const std::filesystem::path& dir);

  DataSession& session_;
  const DataSetSchema& schema_;
};

}  // namespace zev::data
