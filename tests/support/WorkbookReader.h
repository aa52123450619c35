// Reading an Excel workbook (.xlsx) the way a second program does: with
// Debian's python3-openpyxl (/usr/bin/python3), independent of the library that wrote it. The cells come
// back in the form the CSV export of the same run shows them, so a test can
// compare the two files row by row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zev::test {

struct WorkbookCell {
  char type = ' ';    // 's' text, 'n' number, 'd' date, 'b' logical, ' ' empty
  std::string shown;  // text as is; numbers with their format's decimals and a
                      // decimal comma ("72,50"); dates "dd.mm.yyyy"
};

struct Workbook {
  std::string problem;             // "" when openpyxl read the file
  bool workbookContentType = false; // [Content_Types].xml names a worksheet workbook
  std::string sheet;               // the first sheet's name
  bool boldHeader = false;         // every cell of row 1 bold
  std::vector<double> widths;      // the first columns' widths
  std::vector<std::vector<WorkbookCell>> rows;

  // The rows as the CSV export shows them (trailing empty cells dropped).
  std::vector<std::vector<std::string>> shownRows() const;
};

Workbook readWorkbook(const std::filesystem::path& file);

}  // namespace zev::test
