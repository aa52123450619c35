// Texts of the data layer: the numbered texts the table object and the index
// builder show (error title, missing table, table busy, faulty index files,
// the progress line), and the application's standard texts aNachricht that
// the record conventions use. Line breaks are CR LF.
#pragma once

#include <string>
#include <vector>

namespace zev::data {

class DataTexts {
 public:
  // 106: title of the table object's error messages.
  static std::string errorTitle();
  // 213: the table does not exist.
  static std::string tableMissing(const std::string& name);
  // 214: the table cannot be opened now; Yes tries again.
  static std::string tableBusy(const std::string& name);
  // 216, 217, 218: not an index file, cannot be opened, faulty or not matching.
  static std::string notAnIndex(const std::string& file);
  static std::string indexCannotOpen(const std::string& file);
  static std::string indexFaulty(const std::string& file, const std::string& table, int step);
  // 108: the progress window's line under the index name.
  static std::string pleaseWait();

  // aNachricht: the ten standard texts (1-based numbers as the program uses them).
  static const std::vector<std::string>& standardTexts();
  static const std::string& nachricht(int number);
};

}  // namespace zev::data
