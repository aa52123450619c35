// The registry of open tables of one workstation: for every table opened
// through the table object its opening name, how many openings share it, and
// the table object. A table is opened once per program; further openings of
// the same name reuse its work area and raise the count.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zev::data {

class SharedTable;

class OpenTableRegistry {
 public:
  struct Entry {
    std::string cName;  // upper-case file name as opened (".DBF" added)
    int count = 0;
    std::shared_ptr<SharedTable> table;
  };

  // Exact comparison of the name; nullptr when not open.
  Entry* find(const std::string& cName);
  // The entry whose table holds work area `area`.
  Entry* findByArea(int area);
  Entry* findByTable(const SharedTable* table);
  void add(const std::string& cName, std::shared_ptr<SharedTable> table);
  void remove(const std::string& cName);
  // The open count of a name, 0 when it is not open.
  int count(const std::string& cName) const;
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // Takes every entry out (the caller closes the areas).
  std::vector<Entry> takeAll();

 private:
  std::vector<Entry> entries_;
};

}  // namespace zev::data
