#include "members/OldAddress.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/LockedMemberWrite.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

std::string gone(std::string_view nr) { return "Mitglied " + std::string(trim(nr)) + " bereits gelöscht !!! "; }

}  // namespace

OldAddressEntry OldAddress::propose(const xbase::WorkArea& m, Date today) {
  OldAddressEntry e;
  e.adrdat = today;
  if (m.eof()) return e;
  e.stradr = xbase::fieldText(m, "STRASSE");
  e.zuadr = xbase::fieldText(m, "ZUADRESSE");
  e.plzadr = xbase::fieldText(m, "PLZ");
  e.ortadr = xbase::fieldText(m, "ORT");
  return e;
}

Result<uint32_t> OldAddress::save(xbase::WorkArea& adrold, xbase::WorkArea& mitglied, std::string_view cMitgnr,
                                  const OldAddressEntry& e, bool lUpd, std::string_view clerk, Date today,
                                  uint32_t record) {
  if (!lUpd) return Status::invalid(kNoRight);
  if (e.adrdat.isEmpty()) return Status::invalid(kNoDate);
  // The member must be there before a row is written for it.
  {
    data::KeptPosition keep(mitglied);
    ZEV_RETURN_IF_ERROR(mitglied.setOrder("IMITGNR"));
    auto found = common::seekMemberNumber(mitglied, cMitgnr);
    if (!found.isOk()) return found.status();
    if (!*found) return Status::notFound(gone(cMitgnr));
  }
  data::KeptPosition keep(adrold);
  ZEV_RETURN_IF_ERROR(adrold.setOrder("IMIADRO"));
  const std::string nr = padRight(std::string(trim(cMitgnr)), 12);
  if (record == 0) {
    auto found = adrold.seek(xbase::SeekKey::ofText(utf8ToCp850(nr) + e.adrdat.toDtos()));
    if (!found.isOk()) return found.status();
    if (*found) record = adrold.recNo();
  }
  Status s;
  if (record == 0) {
    ZEV_RETURN_IF_ERROR(adrold.appendBlank(true));
    record = adrold.recNo();
  } else {
    ZEV_RETURN_IF_ERROR(adrold.goTo(record));
    if (!adrold.lockRecord(record, true).isOk()) return Status::locked("Alte Adressen-Datensatz bereits gesperrt. ");
  }
  s = adrold.putText("MITGNR", trim(cMitgnr));
  if (s.isOk()) s = adrold.putDate("ADRDAT", e.adrdat);
  if (s.isOk()) s = adrold.putText("STRADR", trim(e.stradr));
  if (s.isOk()) s = adrold.putText("ZUADR", trim(e.zuadr));
  if (s.isOk()) s = adrold.putText("PLZADR", trim(e.plzadr));
  if (s.isOk()) s = adrold.putText("ORTADR", trim(e.ortadr));
  if (s.isOk()) s = adrold.putText("ADRGRUND", toUpperAscii(std::string(trim(e.adrgrund))));
  if (s.isOk()) s = adrold.commit();
  if (!s.isOk()) (void)adrold.revert();
  (void)adrold.unlockRecord(record);
  ZEV_RETURN_IF_ERROR(s);
  Status m = LockedMemberWrite::run(
      mitglied, cMitgnr,
      [&](xbase::WorkArea& a) -> Status {
        ZEV_RETURN_IF_ERROR(a.putDate("LEINZA", e.adrdat));
        ZEV_RETURN_IF_ERROR(a.putDate("GUELTIG", today));
        return a.putText("SACHB", clerk);
      },
      gone(cMitgnr), kMemberLocked);
  ZEV_RETURN_IF_ERROR(m);
  return record;
}

Status OldAddress::clearWhenNoneLeft(xbase::WorkArea& adrold, xbase::WorkArea& mitglied, std::string_view cMitgnr) {
  {
    data::KeptPosition keep(adrold);
    ZEV_RETURN_IF_ERROR(adrold.setOrder("IMIADRO"));
    auto found = common::seekMemberNumber(adrold, cMitgnr);
    if (!found.isOk()) return found.status();
    if (*found) return Status::ok();
  }
  return LockedMemberWrite::run(mitglied, cMitgnr, [](xbase::WorkArea& m) { return m.putDate("LEINZA", Date()); },
                                gone(cMitgnr), kMemberLocked);
}

}  // namespace zev::members
