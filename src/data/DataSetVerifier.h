// Checks a data set table by table: every table of the data-set list is
// there, every record can be read, the fields are those of the template,
// every tag the index catalogue lists is in the table's index file, and the
// engine's verification finds every index file sound and every order
// holding exactly the keys of the records. Used by `zevdb verify`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"

namespace zev::data {

struct TableCheck {
  std::string table;
  uint32_t records = 0;
  int tags = 0;
  std::vector<std::string> problems;  // German, one per finding
  std::vector<std::string> notes;     // worth knowing, no fault
  bool ok() const { return problems.empty(); }
};

struct DataSetCheck {
  std::vector<TableCheck> tables;
  int problems() const;
  bool ok() const { return problems() == 0; }
};

class DataSetVerifier {
 public:
  // Without a schema the fields are not compared.
  DataSetVerifier(DataSession& session, const DataSetSchema* schema) : session_(session), schema_(schema) {}

  // A unique order that another xBase program kept without the keys it does
  // not pass on is a note unless this is set (see OrderVerifier).
  bool strictUnique = false;

  // Errors only when the folder cannot be read at all; findings are in the result.
  Result<DataSetCheck> verify(const std::filesystem::path& dir);

 private:
  TableCheck checkTable(const std::filesystem::path& dir, const std::string& table,
                        const std::vector<std::string>& tags);

  DataSession& session_;
  const DataSetSchema* schema_;
};

}  // namespace zev::data
