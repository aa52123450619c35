#include "members/LandlordRegister.h"

#include <iomanip>
#include <sstream>
#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/LookupTable.h"

namespace zev::members {
namespace {

constexpr const char* kLocked = "-Datensatz bereits gesperrt. ";

std::string text(const xbase::WorkArea& a, const char* name) { return std::string(trim(a.getText(name).valueOr(""))); }

std::string keyOf(std::string_view s, size_t width) { return utf8ToCp850(padRight(trimRight(s), width)); }

bool seekExact(xbase::WorkArea& a, const std::string& key) {
  auto found = a.seek(xbase::SeekKey::ofText(key));
  return found.isOk() && *found;
}

}  // namespace

bool LandlordRegister::open() {
  landlords_ = tables_.openExtra("VERMIETR");
  administrators_ = tables_.openExtra("VERWALTR");
  objects_ = tables_.openExtra("MOBJEKT");
  if (!landlords_ || !administrators_ || !objects_) return false;
  (void)landlords().setOrder("IVEVMIET");
  (void)administrators().setOrder("IVVERWAL");
  (void)objects().setOrder("IVMOBJKT");
  return true;
}

bool LandlordRegister::findLandlord(xbase::WorkArea& vermietr, std::string_view nr) {
  if (trim(nr).empty() || !vermietr.setOrder("IVEVMIET").isOk()) return false;
  return seekExact(vermietr, keyOf(nr, 12));
}

bool LandlordRegister::findObject(xbase::WorkArea& mobjekt, std::string_view vermtrnr, std::string_view objektnr) {
  if (!mobjekt.setOrder("IVMOBJKT").isOk()) return false;
  return seekExact(mobjekt, keyOf(vermtrnr, 12) + keyOf(objektnr, 4));
}

bool LandlordRegister::lockMember(std::string_view mitgnr, bool tellMissing) {
  xbase::WorkArea& m = tables_.mitglied();
  auto found = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, mitgnr) : Result<bool>(false);
  if (!found.isOk() || !*found) {
    if (tellMissing) ui_.notice("Mitglieds-Nr. " + std::string(mitgnr) + " nicht mehr gespeichert!");
    return false;
  }
  if (!m.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mitglieds") + kLocked);
    return false;
  }
  return true;
}

bool LandlordRegister::checkNew(std::string_view nr, std::string_view name) {
  data::KeptPosition keep(landlords());
  if (trim(nr).empty() || findLandlord(landlords(), nr)) {
    ui_.notice("Vermieter-Nr. >" + std::string(trim(nr)) + "< leer oder bereits vorhanden.");
    return false;
  }
  if (trim(name).empty()) {
    ui_.notice("Namensangabe fehlt.");
    return false;
  }
  // A landlord of the same name (order 2, over the name's 35 places).
  if (landlords().setOrder("INAVMIET").isOk() && seekExact(landlords(), keyOf(name, 35))) {
    std::string other = text(landlords(), "VERMTRNR");
    Answer a = ui_.messageBox({"Hinweis",
                               "Gleicher Vermietername schon gespeichert, siehe Vermieter-Nr. >" + other + "< ",
                               Buttons::OkCancel});
    if (a != Answer::Ok) return false;
  }
  return true;
}

bool LandlordRegister::stamp() { return stampAddress(landlords(), "Vermieter"); }

bool LandlordRegister::stampAdministrator() { return stampAddress(administrators(), "Verwalter"); }

bool LandlordRegister::stampAddress(xbase::WorkArea& v, const char* dataName) {
  if (v.eof()) return false;
  if (!v.lockCurrent(true).isOk()) {
    ui_.notice(std::string(dataName) + kLocked);
    return false;
  }
  std::string anrede;
  if (std::string kz = text(v, "ANREDKZ"); !kz.empty()) anrede = LookupTable::text(tables_.tabelle(), "ANRD", kz).valueOr("");
  (void)v.putDate("GUELTIG", today_);
  (void)v.putText("SACHB", common::clerkText(facts_));
  (void)v.putText("ANREDE", anrede);
  std::string alort;
  if (std::string plz = text(v, "PLZ"); !plz.empty()) {
    xbase::WorkArea& p = tables_.zevPlz();
    data::KeptPosition keepP(p);
    if (p.setOrder("IPLZ").isOk() && seekExact(p, utf8ToCp850(plz))) alort = text(p, "ALORT");
  }
  (void)v.putText("ALORT", alort);
  Status w = v.commit();
  (void)v.unlockRecord(v.recNo());
  return w.isOk();
}

bool LandlordRegister::saveObject(const RentalObject& o, std::string_view mitgnr) {
  if (trim(mitgnr).empty()) {
    ui_.notice("Bezug zur Mitglieds-Nr. fehlt !");
    return false;
  }
  xbase::WorkArea& m = tables_.mitglied();
  data::KeptPosition keepM(m);
  // A number that does not exist leaves the object without member.
  auto exists = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, mitgnr) : Result<bool>(false);
  uint32_t memberRec = 0;
  if (exists.isOk() && *exists) {
    if (!m.lockCurrent(true).isOk()) {
      ui_.notice(std::string("Mitglieds") + kLocked);
      return false;
    }
    memberRec = m.recNo();
  }
  xbase::WorkArea& b = objects();
  if (!findObject(b, o.vermtrnr, o.objektnr)) {
    if (!b.appendBlank(true).isOk()) {
      if (memberRec) (void)m.unlockRecord(memberRec);
      ui_.notice("Kann keinen MOBJEKT-Satz anfügen, bitte noch mal versuchen ! ");
      return false;
    }
    (void)b.putText("VERMTRNR", o.vermtrnr);
    (void)b.putText("OBJEKTNR", o.objektnr);
  } else if (!b.lockCurrent(true).isOk()) {
    if (memberRec) (void)m.unlockRecord(memberRec);
    ui_.notice(std::string("Mobjekt") + kLocked);
    return false;
  }
  auto yn = [](bool on) { return on ? "J" : "N"; };
  (void)b.putText("OBJEKT", o.objekt);
  (void)b.putText("BAUJAHR", o.baujahr);
  (void)b.putDecimal("ANZRAUM", Decimal::fromInt(o.anzraum));
  (void)b.putDecimal("WOHNQM", o.wohnqm);
  (void)b.putDecimal("ANZFM", Decimal::fromInt(o.anzfm));
  (void)b.putDecimal("KINDER", Decimal::fromInt(o.kinder));
  (void)b.putMoney("MIETE", o.miete);
  (void)b.putMoney("GMIETE", o.gmiete);
  (void)b.putMoney("BKOSTEN", o.bkosten);
  (void)b.putMoney("HKOSTEN", o.hkosten);
  (void)b.putText("HART", o.hart);
  (void)b.putText("WCINNEN", yn(o.wcinnen));
  (void)b.putText("MIETVTRG", yn(o.mietvtrg));
  (void)b.putText("WOHNGELD", yn(o.wohngeld));
  (void)b.putText("INVEST", yn(o.invest));
  (void)b.putText("MITGNR", memberRec ? std::string(trim(mitgnr)) : std::string());
  Status w = b.commit();
  (void)b.unlockRecord(b.recNo());
  if (memberRec) {
    if (w.isOk()) {
      (void)m.goTo(memberRec);
      (void)m.putText("VERMTRNR", o.vermtrnr);
      w = m.commit();
    }
    (void)m.unlockRecord(memberRec);
  }
  return w.isOk();
}

bool LandlordRegister::removeObject(std::string_view vermtrnr, std::string_view objektnr, bool unlinkMember) {
  xbase::WorkArea& b = objects();
  if (!findObject(b, vermtrnr, objektnr)) {
    ui_.notice("Mietobjekt " + std::string(trim(objektnr)) + "nicht mehr vorhanden !! ");
    return false;
  }
  if (!b.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mobjekt") + kLocked);
    return false;
  }
  std::string mitgnr = text(b, "MITGNR");
  uint32_t rec = b.recNo();
  Status w = b.deleteRecord();
  if (w.isOk()) w = b.commit();
  (void)b.unlockRecord(rec);
  if (!w.isOk()) return false;
  if (unlinkMember && !mitgnr.empty()) {
    data::KeptPosition keepM(tables_.mitglied());
    if (lockMember(mitgnr, false)) {
      xbase::WorkArea& m = tables_.mitglied();
      if (trim(text(m, "VERMTRNR")) == trim(vermtrnr)) (void)m.putText("VERMTRNR", "");
      (void)m.commit();
      (void)m.unlockRecord(m.recNo());
    }
  }
  return true;
}

std::optional<int> LandlordRegister::removeLandlord(std::string_view vermtrnr, bool deleteRecord) {
  xbase::WorkArea& v = landlords();
  if (!findLandlord(v, vermtrnr)) return std::nullopt;
  uint32_t landlordRec = v.recNo();
  if (!v.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Vermieter") + kLocked);
    return std::nullopt;
  }
  std::string nr(trim(vermtrnr));
  // Its rental objects; an object held elsewhere stays.
  xbase::WorkArea& b = objects();
  std::vector<uint32_t> objectRecs;
  if (b.setOrder("IVMOBJKT").isOk()) {
    auto at = b.seek(xbase::SeekKey::ofText(keyOf(nr, 12)));
    if (at.isOk() && *at)
      for (; !b.eof() && text(b, "VERMTRNR") == nr; (void)b.skip(1)) objectRecs.push_back(b.recNo());
  }
  for (uint32_t rec : objectRecs) {
    if (!b.lockRecord(rec, true).isOk()) continue;
    if (b.goTo(rec).isOk() && b.deleteRecord().isOk()) (void)b.commit();
    (void)b.unlockRecord(rec);
  }
  // Every member that rents from it (no order on VERMTRNR: all members).
  xbase::WorkArea& m = tables_.mitglied();
  int count = 0;
  {
    data::KeptPosition keepM(m);
    (void)m.setOrder(0);
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip(1)) {
      if (text(m, "VERMTRNR") != nr) continue;
      if (!m.lockCurrent(true).isOk()) continue;
      (void)m.putText("VERMTRNR", "");
      if (m.commit().isOk()) ++count;
      (void)m.unlockRecord(m.recNo());
    }
  }
  std::ostringstream n;
  n << std::setw(3) << count;
  ui_.info("Hinweis", n.str() + " Einträge zur Vermieter-Nr.: " + nr + " im Mitgliedsstamm gelöscht.");
  (void)v.goTo(landlordRec);
  Status w = deleteRecord ? v.deleteRecord() : Status::ok();
  if (w.isOk() && deleteRecord) w = v.commit();
  (void)v.unlockRecord(landlordRec);
  if (!w.isOk()) return std::nullopt;
  return count;
}

bool LandlordRegister::linkMember(std::string_view vermtrnr, std::string_view mitgnr) {
  data::KeptPosition keepM(tables_.mitglied());
  if (!lockMember(mitgnr, true)) return false;
  xbase::WorkArea& m = tables_.mitglied();
  (void)m.putText("VERMTRNR", std::string(trim(vermtrnr)));
  Status w = m.commit();
  (void)m.unlockRecord(m.recNo());
  return w.isOk();
}

Result<MemberNumberProposal::Outcome> LandlordRegister::proposeNumber(std::string_view typed, std::string_view sMitpic) {
  MemberNumberProposal p(MemberNumberFormat::forLandlords(sMitpic), MemberNumberProposal::kLandlords);
  return p.propose(landlords(), typed);
}

bool LandlordRegister::checkAdministrator(std::string_view nr, bool isNew, std::string_view oldNr) {
  xbase::WorkArea& a = administrators();
  data::KeptPosition keep(a);
  if (!a.setOrder("IVVERWAL").isOk()) return false;
  bool exists = seekExact(a, keyOf(nr, 4));
  if (isNew && exists) {
    ui_.notice("Verwalter-Nr. >" + std::string(trim(nr)) + "< bereits vorhanden.");
    return false;
  }
  if (!isNew && trim(nr) != trim(oldNr) && exists) {
    ui_.notice("Verwalter-Nr. >" + std::string(trim(nr)) + "< gibt es schon.");
    return false;
  }
  return true;
}

}  // namespace zev::members
