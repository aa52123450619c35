// The index catalogue INDEX as the program reads it: one row per index tag
// (table, tag, key expression, application group, optional columns), in
// the order of the catalogue's own key. The key is FOLGE + DATABASE +
// INDEXORDER, each part only when the catalogue has the column, and
// INDEXFILE when INDEXORDER is missing.
//
// AINDEXALL, the program's copy of the catalogue, holds {DATABASE,
// INDEXFILE, upper(INDEX)} of every row, as the rows stand.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::data {

// One element of AINDEXALL.
struct AIndexRow {
  std::string cTable;  // DATABASE as written (with or without ".DBF")
  std::string cTag;    // INDEXFILE, "" for a table listed for packing only
  std::string cKey;    // upper(INDEX)
  friend bool operator==(const AIndexRow&, const AIndexRow&) = default;
};

// One catalogue row, read for the index builder and the reorganisation.
struct CatalogueEntry {
  uint32_t recNo = 0;
  std::string folge;
  std::string database;    // trimmed, as written
  std::string table;       // DATABASE without ".DBF", upper case
  std::string indexFile;   // tag name, trimmed
  std::string index;       // INDEX, trimmed, as written
  std::string key;         // INDEX without a trailing " UNIQUE"
  std::string anwGruppe;
  std::string indexOrder;
  bool unique = false;     // " UNIQUE" suffix or the column UNIQUE
  bool descending = false; // column DESC
  std::string rdd;         // column RDD, "" when missing or empty
};

class IndexCatalogue {
 public:
  // Reads every row of an open catalogue table (deleted rows are hidden as
  // everywhere) and puts them in catalogue-key order.
  static Result<IndexCatalogue> read(xbase::WorkArea& catalogue);

  // Splits " UNIQUE" (blank + word, any case) off the end of a key.
  static std::string withoutUnique(std::string_view key, bool* unique = nullptr);
  // The catalogue's own key expression for a table with these columns.
  static std::string keyExpressionFor(const xbase::WorkArea& catalogue);
  // DATABASE without ".DBF", upper case.
  static std::string tableOf(std::string_view database);

  const std::vector<CatalogueEntry>& entries() const { return entries_; }
  std::vector<AIndexRow> indexRows() const;
  const std::string& keyExpression() const { return keyExpression_; }
  bool hasFolge() const { return hasFolge_; }

 private:
  std::vector<CatalogueEntry> entries_;
  std::string keyExpression_;
  bool hasFolge_ = false;
};

}  // namespace zev::data
