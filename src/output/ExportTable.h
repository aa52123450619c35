// The rows of an export as typed cells, independent of the file format:
// the report runtime's detail or statistic rows and the lists' own exports
// are collected into one and written by the writer of the format the file
// name asks for (exportFormatOf). Header only: the report runtime's library
// fills it without linking the program's side.
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"

namespace zev::output {

struct ExportCell {
  enum class Kind { Empty, Text, Number, Date, Logical };
  Kind kind = Kind::Empty;
  std::string text;  // Text: UTF-8; Logical: its shown form ("J", "ja", ...)
  Decimal number;    // Number (its scale gives the decimals shown)
  zev::Date date;    // Date (an empty date is an empty cell)
  bool logical = false;

  static ExportCell ofText(std::string utf8) {
    ExportCell c;
    c.kind = Kind::Text;
    c.text = std::move(utf8);
    return c;
  }
  static ExportCell ofNumber(Decimal d) {
    ExportCell c;
    c.kind = Kind::Number;
    c.number = d;
    return c;
  }
  static ExportCell ofDate(zev::Date d) {
    ExportCell c;
    c.kind = d.isEmpty() ? Kind::Empty : Kind::Date;
    c.date = d;
    return c;
  }
  static ExportCell ofLogical(bool b, std::string shown) {
    ExportCell c;
    c.kind = Kind::Logical;
    c.logical = b;
    c.text = std::move(shown);
    return c;
  }
};

struct ExportTable {
  std::string title;                           // the sheet's name (the report's title)
  std::vector<std::string> columns;            // captions; may be empty (statistic rows)
  std::vector<std::vector<ExportCell>> rows;   // rows may be shorter than others
  // The number of columns: the captions or the longest row.
  size_t width() const {
    size_t w = columns.size();
    for (const auto& r : rows) w = r.size() > w ? r.size() : w;
    return w;
  }
};

}  // namespace zev::output
