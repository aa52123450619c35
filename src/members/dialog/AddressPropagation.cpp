#include "members/dialog/AddressPropagation.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "payments/SepaText.h"
#include "base/Trimmed.h"

namespace zev::members {

namespace {

constexpr const char* kAdresse = ": kann Adresse nicht ändern !";
constexpr const char* kKontoinhaber = ": kann Kontoinhaber nicht ändern !";

// Seeks the member in the member-number order (the first) of a member-keyed
// table; the caller's KeptPosition puts order and record back.
bool seekMember(xbase::WorkArea& area, const std::string& mitgnr) {
  if (!area.setOrder(1).isOk()) return false;
  return common::seekMemberNumber(area, mitgnr).valueOr(false);
}
}  // namespace

bool AddressPropagation::ask(const std::string& text) {
  return ui_.messageBox({"Frage", text, Buttons::YesNo, MessageIcon::Question, 0}) == Answer::Yes;
}

bool AddressPropagation::change(xbase::WorkArea& area, const std::string& table, const std::string& what,
                                const std::function<void(xbase::WorkArea&)>& write) {
  if (!area.lockCurrent(true).isOk()) {
    ui_.notice(table + "-Datensatz bereits gesperrt. " + what, 20);
    return false;
  }
  write(area);
  Status s = area.commit();
  (void)area.unlockRecord(area.recNo());
  return s.isOk();
}

void AddressPropagation::propagate(const Member& m, bool newAddress, bool newName) {
  if (newAddress) {
    xbase::WorkArea& r = tables_.rechtsch();
    data::KeptPosition keep(r);
    if (seekMember(r, m.mitgnr)) {
      Date end = r.getDate("ENDER").valueOr(Date());
      if ((end.isEmpty() || end >= today_) && ask("Soll Adressenänderung auch für den Rechtsschutz gelten ?")) {
        change(r, "RECHTSCH", kAdresse, [&](xbase::WorkArea& a) {
          (void)a.putText("RSVSTR", m.strasse);
          (void)a.putText("RSVPLZ", m.plz);
          (void)a.putText("RSVORT", m.ort);
          (void)a.putText("ALORT", m.alort);
        });
        if (trimmed(m.ort).empty())
          ui_.messageBox({"Hinweis", "Ortsanagbe im Rechtsschutz fehlt.", Buttons::Ok, MessageIcon::Exclamation, 0});
      }
    }
  }
  if (newAddress) {
    xbase::WorkArea& p = tables_.miPerson();
    data::KeptPosition keep(p);
    if (seekMember(p, m.mitgnr) && ask("Soll Adressenänderung auch für die 2.Person gelten ?"))
      change(p, "MIPERSON", kAdresse, [&](xbase::WorkArea& a) {
        (void)a.putText("STRASSE2", m.strasse);
        (void)a.putText("PLZ2", m.plz);
        (void)a.putText("ORT2", m.ort);
        (void)a.putText("ALORT2", m.alort);
      });
  }
  if (newAddress && m.mb) {
    xbase::WorkArea& b = tables_.mahnB();
    data::KeptPosition keep(b);
    if (seekMember(b, m.mitgnr)) {
      // An application without a second respondent gets no address for
      // one: it would count as a respondent without a name.
      bool second = lZweiterAntragsgegner && (!trimmed(b.getText("NAMEG2").valueOr("")).empty() ||
                                              !trimmed(b.getText("VNAMEG2").valueOr("")).empty());
      change(b, "MAHNB", kAdresse, [&](xbase::WorkArea& a) {
        (void)a.putText("STRG1", m.strasse);
        (void)a.putText("PLZG1", m.plz);
        (void)a.putText("ORTG1", m.ort);
        (void)a.putText("ALORT1", m.alort);
        if (second) {
          (void)a.putText("STRG2", m.strasse);
          (void)a.putText("PLZG2", m.plz);
          (void)a.putText("ORTG2", m.ort);
          (void)a.putText("ALORT2", m.alort);
        }
      });
    }
  }
  if (newName) {
    xbase::WorkArea& k = tables_.mitgBank();
    data::KeptPosition keep(k);
    if (seekMember(k, m.mitgnr) &&
        trimmed(k.getText("ZAHLRYMS").valueOr("")) != "0" &&
        ask("Soll Namensänderung auch für den Kontoinhaber (LS) gelten ?"))
      change(k, "MITGBANK", kKontoinhaber, [&](xbase::WorkArea& a) {
        (void)a.putText("KTOINH", payments::replaceUmlauts(m.name + ", " + m.vname).substr(0, 40));
      });
  }
  if (newName && m.mb) {
    xbase::WorkArea& b = tables_.mahnB();
    data::KeptPosition keep(b);
    if (seekMember(b, m.mitgnr) &&
        ask("Soll Namensänderung auch für den 1.Antragsgegner (MB) gelten ?"))
      change(b, "MAHNB", kAdresse, [&](xbase::WorkArea& a) {
        (void)a.putText("NAMEG1", m.name.substr(0, 25));
        (void)a.putText("VNAMEG1", m.vname.substr(0, 25));
        (void)a.putText("ANREDEG1", m.anredkz.substr(0, 1));
      });
  }
}

}  // namespace zev::members
