// The template of a new data set: every table with its fields and index
// tags, the application groups of the index catalogue, and the rows the
// tables start with. Read from a template folder (datasets/ in the source
// tree) that holds tables.schema and rows/<TABLE>.rows.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "data/CatalogueRow.h"
#include "data/GroupSpec.h"
#include "data/StartingRows.h"
#include "data/TableSpec.h"

namespace zev::data {

class DataSetSchema {
 public:
  // Reads `templateDir`/tables.schema and every `templateDir`/rows/*.rows
  // (in name order). Errors name the file and line.
  static Result<DataSetSchema> load(Platform& platform, const std::filesystem::path& templateDir);
  // Parses the table definitions alone.
  static Result<DataSetSchema> fromText(std::string_view schemaText, const std::string& fileName = "tables.schema");
  // Adds the starting rows of one rows file; the table is the file name
  // without ".rows". Columns must be fields of that table and values must fit.
  Status addRows(std::string_view rowsText, const std::string& fileName);

  const std::vector<GroupSpec>& groups() const { return groups_; }
  const GroupSpec* findGroup(const std::string& folge) const;
  // Field names used with different shapes in different tables, with the reason.
  const std::map<std::string, std::string>& variesReasons() const { return varies_; }
  const std::vector<TableSpec>& tables() const { return tables_; }
  // Case-insensitive; nullptr when the template has no such table.
  const TableSpec* findTable(std::string_view name) const;
  const std::vector<StartingRows>& startingRows() const { return rows_; }
  const StartingRows* findRows(std::string_view table) const;

  // The rows of the index catalogue INDEX in catalogue order (FOLGE +
  // DATABASE + INDEXORDER): one row per tag of every catalogued data table,
  // numbered within the table in the declared sequence, and one row with an
  // empty tag for a catalogued table without tags (listed for packing).
  std::vector<CatalogueRow> catalogueRows() const;
  // The same rows as starting rows of the table INDEX.
  StartingRows catalogueAsRows() const;

  // Used by the parsers while building a schema.
  Status addGroup(GroupSpec group);
  Status addVaries(const std::string& field, const std::string& reason);
  Status addTable(TableSpec table);

 private:
  std::vector<GroupSpec> groups_;
  std::map<std::string, std::string> varies_;
  std::vector<TableSpec> tables_;
  std::vector<StartingRows> rows_;
};

}  // namespace zev::data
