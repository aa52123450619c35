// The view types of the table view whose data the program has now: the
// lookup lists of TABELLE, dues, fees and premiums (BEITRAG), postcodes
// (ZEVPLZ), stored selections (QUERIES), text blocks, own bank codes,
// invoice items and districts. The other types arrive with their Parts
// (DbViewRegistry::registerView).
#pragma once

#include <string>

#include "framework/DbViewRegistry.h"

namespace zev::fw {

class StandardDbViews {
 public:
  static void addTo(DbViewRegistry& registry);
  // A list of TABELLE rows of one type code, scoped to the code, sorted by
  // key or text, searched by typing behind the code.
  static Result<DbViewSpec> lookupView(const DbViewRequest& r, const std::string& code, std::string title,
                                   std::vector<BrowseColumn> columns);
  // Opens a table of the data set for a view; a table that cannot be opened
  // is reported in the view's words.
  static Result<data::SharedTable::Ptr> openTable(const DbViewRequest& r, const std::string& name);
  // The number of the order with that tag (0 when the table has none).
  static int orderOf(const data::SharedTable::Ptr& table, const std::string& tag);
};

}  // namespace zev::fw
