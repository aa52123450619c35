// A related table of a layout: for every record of the master table the
// related table is positioned by a seek with a key computed from the master
// record, so the layout can show its fields as ALIAS->FIELD.
//
//   relation VEREIN table=ZEVSTAM2 order=IZEVNR : KEYVEREIN
//
// The table is a file name (found in the master table's folder, then in the
// layout's folder) or RI_ALIAS1, the related table the control record names.
#pragma once

#include <string>

namespace zev::report {

struct LayoutRelation {
  std::string alias;          // upper case
  std::string table;          // file name, or "RI_ALIAS1"
  std::string order;          // tag name to seek in
  std::string keyExpression;  // over the master record
  int line = 0;
};

}  // namespace zev::report
