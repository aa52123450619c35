// The stored conditions (table QUERIES, key TYP + QNAME): saving a condition
// under a name and reading one back. Types: "0" member conditions, "1"
// field lists and formats, "2" properties, "3" invoices, "4" history, "5"
// legal-advice register.
//
//   QueryStore store(*data.oQuery, data.ui());
//   store.saveQuery('0', "Säumige", "SUMOBG > 0", data.cUserid, today);
//   auto c = store.condition('0', "Säumige");   // "SUMOBG > 0"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "data/SharedTable.h"

namespace zev::selection {

inline constexpr const char* kQueryLocked = "Queries-Datensatz bereits gesperrt";
inline constexpr const char* kQueryNotSaved = "Datensatz kann nicht gespeichert werden !\r\nBitte noch einmal speichern !";
inline constexpr int kQueryNameLength = 25;

class QueryStore {
 public:
  QueryStore(data::SharedTable& queries, Ui& ui) : queries_(queries), ui_(ui) {}

  enum class Saved { Nothing, Appended, Replaced, Failed };

  // Writes TYP, QNAME (padded to 25), SACHB, ANGELEGT and CONDITION (UTF-8
  // in, stored in the table's code page). Nothing happens when name or
  // condition is empty. An existing row of the same type and name is
  // replaced; it must be locked first ("Queries-Datensatz bereits gesperrt"
  // otherwise, and nothing is written). A failed write is reported
  // ("Datensatz kann nicht gespeichert werden !" ...). The table's order and
  // record are left as they were.
  // Routine SAVEQUERY.
  Saved saveQuery(char type, std::string_view name, std::string_view condition, std::string_view sachb,
                  Date today);

  // The condition stored under type + name (UTF-8), nullopt when there is
  // no such row.
  Result<std::optional<std::string>> condition(char type, std::string_view name);

 private:
  data::SharedTable& queries_;
  Ui& ui_;
};

}  // namespace zev::selection
