#include "members/PropertyRegister.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "xbase/expr/Selektion.h"

namespace zev::members {
namespace {

constexpr const char* kLocked = "-Datensatz bereits gesperrt. ";
constexpr const char* kFaulty = "Fehlerhafte Selektion, bitte Schreibweise überprüfen !";

// The fields a comparison copies into WOHNUNG (all of them EIGENTUM's).
constexpr const char* kFlatFields[] = {
    "MITGNR",     "OBJEKT",     "ORT",        "STRASSE",    "PLZ",        "APPARTNR",   "LAGE",
    "STOCKWERK",  "BAUJAHR",    "HAUSTYP",    "WFLAECHE",   "ZIMMERZAHL", "GMIETE",     "MIETEPROQM",
    "UMLAGEBKST", "MVTRGDATUM", "DMIETEPLUS", "ERSTVERMTG", "KUECHE",     "BADWC",      "BAD",
    "WC",         "DUSCHE",     "KOCHNISCHE", "KAMMER",     "LIFT",       "BALKON",     "ISOGLAS",
    "GARAGE",     "TIEFGARAGE", "STELLPLATZ", "ZENTRALHZG", "OFENHZG",    "TERASSE",    "GARTEN",
    "PARKETT"};

std::string text(const xbase::WorkArea& a, const char* name) { return std::string(trim(a.getText(name).valueOr(""))); }

std::string memberKey(std::string_view mitgnr) { return utf8ToCp850(padRight(trim(mitgnr), 12)); }

std::string oneLine(std::string_view condition) {
  std::string s(condition);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

bool PropertyRegister::open() {
  properties_ = tables_.openExtra("EIGENTUM");
  fieldList_ = tables_.openExtra("EIGENMDF");
  if (!properties_ || !fieldList_) return false;
  (void)properties().setOrder("IMIEIGEN");
  return true;
}

bool PropertyRegister::checkSave(std::string_view objekt) {
  if (!trim(objekt).empty()) return true;
  ui_.notice("Kennung Objekt fehlt !");
  return false;
}

bool PropertyRegister::findFirst(std::string_view mitgnr) {
  xbase::WorkArea& e = properties();
  if (trim(mitgnr).empty() || !e.setOrder("IMIEIGEN").isOk()) return false;
  auto found = e.seek(xbase::SeekKey::ofText(memberKey(mitgnr)));
  return found.isOk() && *found;
}

int PropertyRegister::count(std::string_view mitgnr) {
  xbase::WorkArea& e = properties();
  data::KeptPosition keep(e);
  int n = 0;
  if (!findFirst(mitgnr)) return 0;
  for (; !e.eof() && text(e, "MITGNR") == trim(mitgnr); (void)e.skip(1)) ++n;
  return n;
}

bool PropertyRegister::writeMemberObject(std::string_view mitgnr, const std::string& objekt) {
  xbase::WorkArea& m = tables_.mitglied();
  data::KeptPosition keep(m);
  auto found = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, mitgnr) : Result<bool>(false);
  if (!found.isOk() || !*found) {
    ui_.notice("Mitglied >" + std::string(trim(mitgnr)) + "< bereits gelöscht !!! ");
    return false;
  }
  if (!m.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mitglieds") + kLocked);
    return false;
  }
  (void)m.putText("VERMTRNR", objekt);
  Status w = m.commit();
  (void)m.unlockRecord(m.recNo());
  return w.isOk();
}

bool PropertyRegister::afterSave(std::string_view mitgnr) {
  xbase::WorkArea& e = properties();
  if (e.eof()) return false;
  if (!e.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Eigentum") + kLocked);
    return false;
  }
  std::string alort;
  if (std::string plz = text(e, "PLZ"); !plz.empty()) {
    xbase::WorkArea& p = tables_.zevPlz();
    data::KeptPosition keepP(p);
    auto at = p.setOrder("IPLZ").isOk() ? p.seek(xbase::SeekKey::ofText(utf8ToCp850(plz))) : Result<bool>(false);
    if (at.isOk() && *at) alort = text(p, "ALORT");
  }
  (void)e.putText("MITGNR", std::string(trim(mitgnr)));
  (void)e.putDate("GUELTIG", today_);
  (void)e.putText("SACHB", common::clerkText(facts_));
  if (!alort.empty() || text(e, "PLZ").empty()) (void)e.putText("ALORT", alort);
  std::string objekt = text(e, "OBJEKT");
  Status w = e.commit();
  (void)e.unlockRecord(e.recNo());
  if (!w.isOk()) return false;
  return writeMemberObject(mitgnr, objekt);
}

bool PropertyRegister::afterDelete(std::string_view mitgnr) {
  std::string last;
  {
    xbase::WorkArea& e = properties();
    data::KeptPosition keep(e);
    if (findFirst(mitgnr))
      for (; !e.eof() && text(e, "MITGNR") == trim(mitgnr); (void)e.skip(1)) last = text(e, "OBJEKT");
  }
  return writeMemberObject(mitgnr, last);
}

bool PropertyRegister::testCondition(std::string_view condition, bool show) {
  xbase::expr::CompileOptions co;
  co.area = &properties();
  auto check = xbase::expr::checkSelektion(oneLine(condition), co, false);
  if (!show) return check.valid;
  if (!check.valid)
    ui_.messageBox({"Hinweis", kFaulty, Buttons::Ok, MessageIcon::Exclamation, 0});
  else
    ui_.info("Hinweis", "Aktive Bedingung: \r\n" + oneLine(condition));
  return check.valid;
}

std::optional<int> PropertyRegister::compare(std::string_view condition) {
  xbase::WorkArea& e = properties();
  xbase::expr::CompileOptions co;
  co.area = &e;
  auto check = xbase::expr::checkSelektion(oneLine(condition), co, false);
  if (!check.valid) {
    ui_.messageBox({"Hinweis", kFaulty, Buttons::Ok, MessageIcon::Exclamation, 0});
    return std::nullopt;
  }
  // The work table, emptied; one that cannot be opened is told by the table object.
  auto flats = data::SharedTable::open(tables_.session(), tables_.names().cWOHNUNG, false);
  if (!flats || !flats->lOK) return std::nullopt;
  xbase::WorkArea& w = *flats->area();
  if (!w.zap().isOk()) {
    flats->release();
    return std::nullopt;
  }
  data::KeptPosition keep(e);
  (void)e.setOrder(0);
  int n = 0;
  bool failed = false;
  for (Status s = e.goTop(); s.isOk() && !e.eof(); s = e.skip(1)) {
    if (check.expression) {
      auto meets = check.expression->test(e);
      if (!meets.isOk() || !*meets) continue;
    }
    if (!w.appendBlank().isOk()) {
      failed = true;
      break;
    }
    for (const char* f : kFlatFields)
      if (auto v = e.get(f); v.isOk()) (void)w.put(f, *v);
    if (!w.commit().isOk()) {
      failed = true;
      break;
    }
    (void)w.unlockRecord(w.recNo());
    ++n;
  }
  flats->release();
  if (failed) {
    ui_.error("WOHNUNG", "Vergleichswohnungen konnten nicht vollständig geschrieben werden.");
    return std::nullopt;
  }
  if (n == 0) ui_.info("Hinweis", "Keine Vergleichswohnungen gefunden !");
  return n;
}

}  // namespace zev::members
