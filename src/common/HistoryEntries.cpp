#include "common/HistoryEntries.h"

#include "base/StringUtil.h"
#include "common/HistoryFunctions.h"

namespace zev::common {

void HistoryEntries::add(std::string_view cMitgnr, std::string_view cBaustein, Date dEreignis, Money nWert) {
  std::string nr(trim(cMitgnr));
  if (nr.empty() || !members_.insert(nr).second) return;
  entries_.push_back({std::move(nr), std::string(trim(cBaustein)), dEreignis, nWert});
}

size_t HistoryEntries::write(data::SharedTable& historie, const AppFacts& facts, DateTime now) const {
  size_t written = 0;
  for (const Entry& e : entries_) {
    if (!appendHistoryEntry(historie, facts, now, id_, e.mitgnr, e.baustein, e.ereignis, e.wert, remark_)) break;
    ++written;
  }
  return written;
}

}  // namespace zev::common
