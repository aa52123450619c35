// A new, empty, working data set from the template: every table with its
// fields (per-clerk print tables excepted: their runs create them with the
// clerk code), the rows of the index catalogue INDEX, the starting rows with
// their placeholders filled, the data directory's ZEV4W.INI with the
// [System] settings every workstation reads, and every index the catalogue
// lists. Used by `zevdb init` and by tests that need a data set.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "data/DataSession.h"
#include "data/DataSetPlaceholders.h"
#include "data/DataSetSchema.h"
#include "xbase/FieldDef.h"

namespace zev::data {

struct NewDataSetOptions {
  std::string verein = "01";               // association number, two digits
  std::string name = "Mieterverein";       // association name (ZEVSTAM2.ZEVNAM)
  Date today;                              // empty: the platform's today
  bool buildIndexes = true;
};

struct NewDataSetReport {
  int tables = 0;
  int rows = 0;
  int tags = 0;
};

class DataSetCreator {
 public:
  DataSetCreator(DataSession& session, const DataSetSchema& schema) : session_(session), schema_(schema) {}

  // Creates the data set in `dir` (made when missing). A folder that holds
  // a data set already (ZEVSTAM1.DBF) is refused and left alone.
  Result<NewDataSetReport> create(const std::filesystem::path& dir, const NewDataSetOptions& options);

  // The [System] settings of a new data directory's ZEV4W.INI.
  static Status writeSettings(Platform& platform, const std::filesystem::path& dir, const std::string& vereinsname);
  // The engine's field definitions of a template table, in record order.
  static std::vector<xbase::FieldDef> fieldDefs(const TableSpec& table);

 private:
  Status createTable(const std::filesystem::path& dir, const TableSpec& table);
  Result<int> writeRows(const std::filesystem::path& dir, const TableSpec& table, const StartingRows& rows,
                        const DataSetPlaceholders& placeholders);

  DataSession& session_;
  const DataSetSchema& schema_;
};

}  // namespace zev::data
