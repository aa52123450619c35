#include "members/ExtraAddress.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"

namespace zev::members {

Result<uint32_t> ExtraAddress::recordOf(xbase::WorkArea& extraadr, std::string_view cMitgnr) {
  data::KeptPosition keep(extraadr);
  ZEV_RETURN_IF_ERROR(extraadr.setOrder("IMIEXTRA"));
  auto found = common::seekMemberNumber(extraadr, cMitgnr);
  if (!found.isOk()) return found.status();
  return *found ? extraadr.recNo() : 0u;
}

Status ExtraAddress::checkSave(xbase::WorkArea& extraadr, xbase::WorkArea& mitglied, std::string_view cMitgnr,
                               const ExtraAddressEntry& e, bool lUpd, uint32_t record) {
  if (!lUpd) return Status::invalid(kNoRight);
  if (trim(e.strasse).empty() || trim(e.ort).empty()) return Status::invalid(kIncomplete);
  {
    data::KeptPosition keep(mitglied);
    ZEV_RETURN_IF_ERROR(mitglied.setOrder("IMITGNR"));
    auto found = common::seekMemberNumber(mitglied, cMitgnr);
    if (!found.isOk()) return found.status();
    if (!*found) return Status::notFound("Mitglied " + std::string(trim(cMitgnr)) + " bereits gelöscht!");
  }
  auto existing = recordOf(extraadr, cMitgnr);
  if (!existing.isOk()) return existing.status();
  if (*existing != 0 && *existing != record) return Status::exists(kOnlyOne);
  return Status::ok();
}

}  // namespace zev::members
