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

size_t HistoryEntries::writeTo(data::DataSession& session, const std::filesystem::path& dataDir,
                               const AppFacts& facts) const {
  if (entries_.empty()) return 0;
  auto historie = data::SharedTable::open(session, (dataDir / "HISTORIE").string());
  if (!historie || !historie->lOK || !historie->area()) return 0;
  (void)historie->setOrder("IMIHIST");
  const size_t written = write(*historie, facts, session.platform().now());
  historie->release();
  return written;
}

bool HistoryEntries::wanted(data::DataSession& session, const std::filesystem::path& dataDir, bool ticked,
                            std::string_view cId) {
  if (!ticked || trim(cId).empty()) return false;
  auto profile = data::SharedTable::open(session, (dataDir / "HPROFILE").string());
  if (!profile || !profile->lOK || !profile->area()) return false;
  const bool usable = profile->setOrder("IIDHPROF").isOk() && isHistoryKindUsable(*profile->area(), cId);
  profile->release();
  return usable;
}

}  // namespace zev::common
