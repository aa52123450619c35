#include "data/OpenTableRegistry.h"

#include <algorithm>

#include "data/SharedTable.h"

namespace zev::data {

OpenTableRegistry::Entry* OpenTableRegistry::find(const std::string& cName) {
  for (auto& e : entries_)
    if (e.cName == cName) return &e;
  return nullptr;
}

OpenTableRegistry::Entry* OpenTableRegistry::findByArea(int area) {
  if (area <= 0) return nullptr;
  for (auto& e : entries_)
    if (e.table && e.table->Area == area) return &e;
  return nullptr;
}

OpenTableRegistry::Entry* OpenTableRegistry::findByTable(const SharedTable* table) {
  for (auto& e : entries_)
    if (e.table.get() == table) return &e;
  return nullptr;
}

void OpenTableRegistry::add(const std::string& cName, std::shared_ptr<SharedTable> table) {
  entries_.push_back({cName, 1, std::move(table)});
}

void OpenTableRegistry::remove(const std::string& cName) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.cName == cName; }),
                 entries_.end());
}

int OpenTableRegistry::count(const std::string& cName) const {
  for (const auto& e : entries_)
    if (e.cName == cName) return e.count;
  return 0;
}

std::vector<OpenTableRegistry::Entry> OpenTableRegistry::takeAll() {
  std::vector<Entry> out;
  out.swap(entries_);
  return out;
}

}  // namespace zev::data
