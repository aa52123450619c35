#include "members/AdviceFile.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/LockedMemberWrite.h"
#include "xbase/FieldText.h"

namespace zev::members {

std::string AdviceFile::vanishedText(std::string_view cMitgnr) {
  return "Kein Rechtsberater-Satz für " + std::string(trim(cMitgnr)) + " gespeichert ! ";
}

std::string AdviceFile::opponentCaption(bool lMieter) { return lMieter ? "Vermieter" : "Mieter"; }

Status AdviceFile::checkSave(std::string_view aktenz) {
  return trim(aktenz).empty() ? Status::invalid(kNoReference) : Status::ok();
}

Status AdviceFile::afterSave(xbase::WorkArea& mitglied, xbase::WorkArea& rbrakte, uint32_t record,
                             std::string_view clerk, Date today) {
  data::KeptPosition keep(rbrakte);
  if (record == 0 || !rbrakte.goTo(record).isOk() || rbrakte.eof() || rbrakte.isDeleted())
    return Status::notFound(vanishedText(""));
  const std::string nr = xbase::fieldText(rbrakte, "MITGNR");
  const std::string aktenz = xbase::fieldText(rbrakte, "AKTENZ");
  return LockedMemberWrite::run(mitglied, nr, [&](xbase::WorkArea& m) -> Status {
    if (!rbrakte.lockRecord(record, true).isOk()) return Status::locked(kLockedText);
    Status s = rbrakte.putDate("GUELTIG", today);
    if (s.isOk()) s = rbrakte.putText("SACHB", clerk);
    if (s.isOk()) s = rbrakte.commit();
    if (!s.isOk()) (void)rbrakte.revert();
    (void)rbrakte.unlockRecord(record);
    ZEV_RETURN_IF_ERROR(s);
    return m.putText("AKTENZ", aktenz);
  });
}

Status AdviceFile::afterDelete(xbase::WorkArea& mitglied, xbase::WorkArea& rbrakte, std::string_view cMitgnr) {
  std::string first;
  {
    data::KeptPosition keep(rbrakte);
    ZEV_RETURN_IF_ERROR(rbrakte.setOrder("IMIRBRAK"));
    auto found = common::seekMemberNumber(rbrakte, cMitgnr);
    if (!found.isOk()) return found.status();
    if (*found) first = xbase::fieldText(rbrakte, "AKTENZ");
  }
  return LockedMemberWrite::run(mitglied, cMitgnr, [&](xbase::WorkArea& m) { return m.putText("AKTENZ", first); });
}

Result<AdviceResubmissions> AdviceFile::dueOn(xbase::WorkArea& rbrakte, Date day) {
  AdviceResubmissions out;
  data::KeptPosition keep(rbrakte);
  ZEV_RETURN_IF_ERROR(rbrakte.setOrder("IWVORBRA"));
  auto found = rbrakte.seek(xbase::SeekKey::ofText(day.toDtos()));
  if (!found.isOk()) return found.status();
  for (; *found && !rbrakte.eof(); ) {
    if (rbrakte.getDate("WVORLAGE").valueOr(Date()) != day) break;
    if (out.files.size() >= kMaxResubmissions) {
      out.more = true;
      break;
    }
    out.files.push_back({xbase::fieldText(rbrakte, "RBNAME"), xbase::fieldText(rbrakte, "MITGNR"), xbase::fieldText(rbrakte, "AKTENZ"), day,
                         rbrakte.recNo()});
    if (!rbrakte.skip(1).isOk()) break;
  }
  return out;
}

std::string AdviceFile::flatAddress(const xbase::WorkArea& m) {
  if (m.eof()) return {};
  return xbase::fieldText(m, "STRASSE") + ", " + xbase::fieldText(m, "PLZ") + " " + xbase::fieldText(m, "ORT");
}

}  // namespace zev::members
