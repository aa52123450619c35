// One row of the index catalogue table INDEX.
#pragma once

#include <string>

namespace zev::data {

struct CatalogueRow {
  std::string folge;       // FOLGE: application group
  std::string database;    // DATABASE: table name without extension
  std::string indexFile;   // INDEXFILE: tag name; empty = table listed for packing only
  std::string index;       // INDEX: key expression
  std::string anwGruppe;   // ANWGRUPPE: caption of the group
  std::string indexOrder;  // INDEXORDER: "01", "02", ... sequence of the tag in its table
  bool unique = false;     // UNIQUE
  bool descending = false; // DESC
  std::string rdd;         // RDD
};

}  // namespace zev::data
