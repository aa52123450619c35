#include "members/DueAddressChanges.h"

#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/LookupTable.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

constexpr const char* kLocked = "-Datensatz bereits gesperrt. ";

bool seekMember(xbase::WorkArea& a, const char* order, std::string_view nr) {
  if (!a.setOrder(order).isOk()) return false;
  auto found = common::seekMemberNumber(a, nr);
  return found.isOk() && *found;
}

}  // namespace

DueAddressChanges::Outcome DueAddressChanges::apply(Date today) {
  Outcome out;
  data::KeptPosition keepNew(adrneu_), keepOld(adrold_);
  // One workstation applies the changes; the others skip them.
  if (!adrneu_.lockFile().isOk()) {
    out.skipped = true;
    return out;
  }
  if (!adrold_.lockFile().isOk()) {
    (void)adrneu_.unlockAll();
    out.skipped = true;
    return out;
  }
  std::vector<uint32_t> due;
  if (adrneu_.setOrder(0).isOk())
    for (Status s = adrneu_.goTop(); s.isOk() && !adrneu_.eof(); s = adrneu_.skip(1)) {
      Date wirksam = adrneu_.getDate("WIRKSAM").valueOr(Date());
      if (!wirksam.isEmpty() && wirksam <= today) due.push_back(adrneu_.recNo());
    }
  for (uint32_t rec : due) {
    if (!adrneu_.goTo(rec).isOk() || adrneu_.eof()) continue;
    if (!applyRow(out)) {
      out.stopped = true;
      break;
    }
  }
  (void)adrold_.unlockAll();
  (void)adrneu_.unlockAll();
  return out;
}

bool DueAddressChanges::applyRow(Outcome& out) {
  const uint32_t rec = adrneu_.recNo();
  const std::string nr = xbase::fieldText(adrneu_, "MITGNR");
  auto dropRow = [&] {
    if (adrneu_.goTo(rec).isOk()) {
      (void)adrneu_.deleteRecord();
      (void)adrneu_.commit();
    }
  };
  xbase::WorkArea& m = tables_.mitglied();
  data::KeptPosition keepM(m);
  if (!seekMember(m, "IMITGNR", nr)) {
    dropRow();
    ++out.dropped;
    return true;
  }
  if (!m.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mitglieds") + kLocked);
    return false;
  }
  const Date wirksam = adrneu_.getDate("WIRKSAM").valueOr(Date());

  // The address given up goes to the old addresses first: nothing is lost
  // when the member cannot be written afterwards.
  {
    std::string key = utf8ToCp850(padRight(nr, 12)) + wirksam.toDtos();
    auto found = adrold_.setOrder("IMIADRO").isOk() ? adrold_.seek(xbase::SeekKey::ofText(key)) : Result<bool>(false);
    if (!found.isOk() || !*found) {
      if (!adrold_.appendBlank(true).isOk()) {
        (void)m.unlockRecord(m.recNo());
        ui_.error("Fehler", kAppendFailed);
        return false;
      }
    }
    Status s = adrold_.putText("MITGNR", nr);
    if (s.isOk()) s = adrold_.putDate("ADRDAT", wirksam);
    if (s.isOk()) s = adrold_.putText("STRADR", xbase::fieldText(m, "STRASSE"));
    if (s.isOk()) s = adrold_.putText("ZUADR", xbase::fieldText(m, "ZUADRESSE"));
    if (s.isOk()) s = adrold_.putText("PLZADR", xbase::fieldText(m, "PLZ"));
    if (s.isOk()) s = adrold_.putText("ORTADR", xbase::fieldText(m, "ORT"));
    if (s.isOk()) s = adrold_.commit();
    if (!s.isOk()) {
      (void)adrold_.revert();
      (void)m.unlockRecord(m.recNo());
      ui_.error("Fehler", kAppendFailed);
      return false;
    }
  }

  // The member's new address, numbers and codes.
  const std::string plz = xbase::fieldText(adrneu_, "PLZADR");
  const std::pair<const char*, const char*> copied[] = {
      {"STRASSE", "STRADR"}, {"ZUADRESSE", "ZUADR"}, {"PLZ", "PLZADR"},   {"ALORT", "ALORT"},
      {"ORT", "ORTADR"},     {"TELEF", "TELFAX"},    {"TELPRIV", "TELPRIV"}, {"TELDI", "TELDI"},
      {"FAXNR", "FAXNR"},    {"HANDYNR", "HANDYNR"}, {"EMAILADR", "EMAILADR"}, {"STAAT", "STAAT"},
      {"BERUF", "BERUF"},    {"KZNADEL", "KZNADEL"}};
  Status s;
  for (const auto& [to, from] : copied)
    if (s.isOk()) s = m.putText(to, xbase::fieldText(adrneu_, from));
  if (s.isOk()) s = m.putDate("LEINZA", wirksam);
  if (s.isOk() && rbrFromPostcode_) {
    auto rbr = LookupTable::find(tables_.tabelle(), "ZRBR", plz);
    if (rbr.isOk() && !*rbr) rbr = LookupTable::find(tables_.tabelle(), "ZRBR", "00000");
    if (rbr.isOk() && *rbr) s = m.putText("RBR", (**rbr).substr(0, 3));
  }
  if (s.isOk()) s = m.commit();
  if (!s.isOk()) (void)m.revert();
  const bool courtDunning = m.getLogical("MB").valueOr(false);
  (void)m.unlockRecord(m.recNo());
  if (!s.isOk()) {
    ui_.error("Fehler", "Adressänderung für " + nr + " nicht gespeichert: " + s.message());
    return false;
  }

  if (adrneu_.getLogical("PERS2").valueOr(false))
    follow(tables_.miPerson(), "IMIPERS2", "2. Person", "STRASSE2", "ALORT2", "PLZ2", "ORT2");
  if (adrneu_.getLogical("RSV").valueOr(false))
    follow(tables_.rechtsch(), "IMIRECHT", "Rechtsschutz", "RSVSTR", "ALORT", "RSVPLZ", "RSVORT");
  if (courtDunning) follow(tables_.mahnB(), "IMIMAHNB", "MahnB", "STRG1", "ALORT1", "PLZG1", "ORTG1");
  dropRow();
  ++out.applied;
  return true;
}

void DueAddressChanges::follow(xbase::WorkArea& a, const char* order, const char* dataName, const char* street,
                               const char* alort, const char* plz, const char* ort) {
  data::KeptPosition keep(a);
  if (!seekMember(a, order, xbase::fieldText(adrneu_, "MITGNR"))) return;
  if (!a.lockCurrent(true).isOk()) {
    ui_.notice(std::string(dataName) + kLocked);
    return;
  }
  Status s = a.putText(street, xbase::fieldText(adrneu_, "STRADR"));
  if (s.isOk()) s = a.putText(alort, xbase::fieldText(adrneu_, "ALORT"));
  if (s.isOk()) s = a.putText(plz, xbase::fieldText(adrneu_, "PLZADR"));
  if (s.isOk()) s = a.putText(ort, xbase::fieldText(adrneu_, "ORTADR"));
  if (s.isOk()) s = a.commit();
  if (!s.isOk()) (void)a.revert();
  (void)a.unlockRecord(a.recNo());
}

}  // namespace zev::members
