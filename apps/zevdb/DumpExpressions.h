// zevdb dump --where BEDINGUNG --columns AUSDRUCK,AUSDRUCK: which records a
// dump prints and which values, as dBASE expressions over the table.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::tool {

struct ExpressionColumn {
  std::string title;  // the expression as written
  std::function<Result<std::string>(const xbase::WorkArea&)> json;
  std::function<Result<std::string>(const xbase::WorkArea&)> text;
};

struct ExpressionSelection {
  std::function<Result<bool>(const xbase::WorkArea&)> filter;  // empty without --where
  std::vector<ExpressionColumn> columns;                       // empty without --columns
};

// Compiles the options "where" (a selection condition, checked like the
// "Prüfen" button does on the current record) and "columns". A faulty
// expression gives its description, prefixed with the option.
Status buildExpressionSelection(const CommandLine& cl, const xbase::WorkArea& area, ExpressionSelection& sel);

// Splits a column list at the commas outside parentheses and strings, so
// "NAME, STR(BEITRAG,9,2)" gives two columns.
std::vector<std::string> splitColumns(std::string_view list);

}  // namespace zev::tool
