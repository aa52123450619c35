#include "members/LockedMemberWrite.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"

namespace zev::members {

std::string LockedMemberWrite::goneText(std::string_view cMitgnr) {
  return "Mitglied >" + std::string(trim(cMitgnr)) + "< bereits gelöscht !!! ";
}

Status LockedMemberWrite::run(xbase::WorkArea& m, std::string_view cMitgnr,
                              const std::function<Status(xbase::WorkArea&)>& write,
                              std::optional<std::string> gone, std::string locked) {
  data::KeptPosition keep(m);
  ZEV_RETURN_IF_ERROR(m.setOrder("IMITGNR"));
  auto found = common::seekMemberNumber(m, cMitgnr);
  if (!found.isOk()) return found.status();
  if (!*found) return Status::notFound(gone ? *gone : goneText(cMitgnr));
  const uint32_t rec = m.recNo();
  if (!m.lockRecord(rec, true).isOk()) return Status::locked(locked);
  Status s = write(m);
  if (s.isOk()) s = m.commit();
  if (!s.isOk()) (void)m.revert();
  (void)m.unlockRecord(rec);
  return s;
}

}  // namespace zev::members
