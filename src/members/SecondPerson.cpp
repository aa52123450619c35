#include "members/SecondPerson.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/LockedMemberWrite.h"
#include "members/LookupTable.h"
#include "members/TownLookup.h"
#include "xbase/FieldText.h"

namespace zev::members {

std::string SecondPerson::missingText(std::string_view cMitgnr) {
  return "Kein Satz (2.P) für " + std::string(trim(cMitgnr)) + " gespeichert! ";
}

SecondPersonProposal SecondPerson::propose(const xbase::WorkArea& m, xbase::WorkArea& zevplz,
                                           const MemberSettings& settings) {
  SecondPersonProposal p;
  if (m.eof()) return p;
  p.name2 = xbase::fieldText(m, "NAME");
  p.strasse2 = xbase::fieldText(m, "STRASSE");
  p.plz2 = xbase::fieldText(m, "PLZ");
  if (p.plz2.empty()) return p;
  MemberSettings s = settings;
  auto r = TownLookup(s).find(zevplz, nullptr, p.plz2, "", "", true);
  if (!r.isOk() || !r->consulted) {
    p.ort2 = xbase::fieldText(m, "ORT");
    p.alort2 = xbase::fieldText(m, "ALORT");
    return p;
  }
  if (!r->found) {
    p.notice = r->message;
    return p;
  }
  p.ort2 = r->ort;
  p.alort2 = r->alort;
  return p;
}

Status SecondPerson::afterSave(xbase::WorkArea& mitglied, xbase::WorkArea& miperson, xbase::WorkArea* tabelle,
                               std::string_view cMitgnr, std::string_view clerk, Date today) {
  return LockedMemberWrite::run(mitglied, cMitgnr, [&](xbase::WorkArea& m) -> Status {
    data::KeptPosition keep(miperson);
    ZEV_RETURN_IF_ERROR(miperson.setOrder("IMIPERS2"));
    auto found = common::seekMemberNumber(miperson, cMitgnr);
    if (!found.isOk()) return found.status();
    if (!*found) return Status::notFound(missingText(cMitgnr));
    const uint32_t rec = miperson.recNo();
    if (!miperson.lockRecord(rec, true).isOk()) return Status::locked(kLockedText);
    std::string anrede;
    if (tabelle) anrede = LookupTable::text(*tabelle, "ANRD", xbase::fieldText(miperson, "ANREDKZ")).valueOr("");
    Status s = miperson.putText("ANREDE", anrede);
    if (s.isOk()) s = miperson.putDate("GUELTIG", today);
    if (s.isOk()) s = miperson.putText("SACHB", clerk);
    if (s.isOk()) s = miperson.commit();
    if (!s.isOk()) (void)miperson.revert();
    (void)miperson.unlockRecord(rec);
    ZEV_RETURN_IF_ERROR(s);
    return m.putLogical("PERS2", true);
  });
}

Status SecondPerson::copyToSecondRespondent(xbase::WorkArea& mahnb, xbase::WorkArea& miperson,
                                            std::string_view cMitgnr) {
  data::KeptPosition keepPerson(miperson);
  ZEV_RETURN_IF_ERROR(miperson.setOrder("IMIPERS2"));
  auto person = common::seekMemberNumber(miperson, cMitgnr);
  if (!person.isOk()) return person.status();
  if (!*person) return Status::notFound(missingText(cMitgnr));
  data::KeptPosition keep(mahnb);
  ZEV_RETURN_IF_ERROR(mahnb.setOrder("IMIMAHNB"));
  auto found = common::seekMemberNumber(mahnb, cMitgnr);
  if (!found.isOk()) return found.status();
  if (!*found) return Status::ok();
  const uint32_t rec = mahnb.recNo();
  if (!mahnb.lockRecord(rec, true).isOk()) return Status::locked(kRespondentLocked);
  Status s;
  for (auto [to, from] : {std::pair{"ANREDEG2", "ANREDKZ"}, std::pair{"NAMEG2", "NAME2"},
                          std::pair{"VNAMEG2", "VNAME2"}, std::pair{"STRG2", "STRASSE2"}, std::pair{"PLZG2", "PLZ2"},
                          std::pair{"ORTG2", "ORT2"}, std::pair{"ALORT2", "ALORT2"}})
    if (s.isOk()) s = mahnb.putText(to, xbase::fieldText(miperson, from));
  if (s.isOk()) s = mahnb.commit();
  if (!s.isOk()) (void)mahnb.revert();
  (void)mahnb.unlockRecord(rec);
  return s;
}

Status SecondPerson::beforeDelete(xbase::WorkArea& mitglied, std::string_view cMitgnr) {
  return LockedMemberWrite::run(mitglied, cMitgnr, [](xbase::WorkArea& m) { return m.putLogical("PERS2", false); });
}

}  // namespace zev::members
