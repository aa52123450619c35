#include "common/HistoryEntryForm.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/HistoryFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"

namespace zev::common {

namespace {

struct Kind {
  bool found = false;
  std::string name;
  std::string aktiv;
};

Kind kindOf(xbase::WorkArea& hprofile, std::string_view id) {
  Kind k;
  std::string key(trim(id));
  if (key.empty()) return k;
  data::KeptPosition keep(hprofile);
  auto found = hprofile.seek(xbase::SeekKey::ofText(utf8ToCp850(key)));
  if (!found.isOk() || !*found) return k;
  auto stored = hprofile.getText("ID");
  if (!stored || std::string(trim(*stored)) != key) return k;
  k.found = true;
  k.name = std::string(trim(hprofile.getText("FUNKTION").valueOr("")));
  k.aktiv = std::string(trim(hprofile.getText("AKTIV").valueOr("")));
  return k;
}

std::string inactive(std::string_view id) { return "Kürzel >" + std::string(trim(id)) + "< ist nicht aktiv."; }

}  // namespace

const char* HistoryEntryForm::typeCode(HistoryPurpose p) {
  switch (p) {
    case HistoryPurpose::Cancellation: return "KUE";
    case HistoryPurpose::Recommendation: return "EMP";
    case HistoryPurpose::Event: break;
  }
  return "HIS";
}

const char* HistoryEntryForm::caption(HistoryPurpose p) {
  switch (p) {
    case HistoryPurpose::Cancellation: return "Kündigungsgrund";
    case HistoryPurpose::Recommendation: return "Empfehlungen";
    case HistoryPurpose::Event: break;
  }
  return "Sonderereignis";
}

std::string HistoryEntryForm::kindText(xbase::WorkArea& hprofile, std::string_view id) {
  Kind k = kindOf(hprofile, id);
  if (!k.found) return {};
  return k.aktiv == "N" ? inactive(id) : k.name;
}

Status HistoryEntryForm::check(xbase::WorkArea& hprofile, const HistoryEntryValues& v, bool mayChange) {
  if (!mayChange) return Status::invalid("Nicht berechtigt !");
  if (v.date.isEmpty()) return Status::invalid("Bitte geben Sie ein Datum ein !");
  Kind k = kindOf(hprofile, v.id);
  if (!k.found) return Status::notFound("Kürzel >" + std::string(trim(v.id)) + " ist unbekannt.");
  // The editor wants a kind switched on explicitly (a blank AKTIV is refused).
  if (k.aktiv != "J") return Status::invalid(inactive(v.id));
  return Status::ok();
}

int HistoryEntryForm::secondsOf(std::string_view time) {
  std::string t(trim(time));
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return 0;
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (t[i] < '0' || t[i] > '9') return 0;
  const int h = std::stoi(t.substr(0, 2)), m = std::stoi(t.substr(3, 2)), s = std::stoi(t.substr(6, 2));
  if (h > 23 || m > 59 || s > 59) return 0;
  return h * 3600 + m * 60 + s;
}

HistoryEntryValues HistoryEntryForm::newEntry(xbase::WorkArea& historie, const std::string& mitgnr, HistoryPurpose p,
                                              bool fromMemberDialog, DateTime now) {
  HistoryEntryValues v;
  v.mitgnr = mitgnr;
  v.date = now.date;
  if (p != HistoryPurpose::Event || !fromMemberDialog) return v;
  v.time = now.timeText();
  data::KeptPosition keep(historie);
  auto last = historie.lastRec();
  if (!last || *last == 0 || !historie.goTo(*last).isOk() || historie.eof()) return v;
  v.id = std::string(trim(historie.getText("ID").valueOr("")));
  v.date = historie.getDate("EREIGNIS").valueOr(now.date);
  if (v.date.isEmpty()) v.date = now.date;
  v.remark = std::string(trim(historie.getText("BEMERKUNG").valueOr("")));
  return v;
}

bool HistoryEntryForm::save(data::SharedTable& historie, const AppFacts& facts, const HistoryEntryValues& v,
                            HistoryPurpose p, uint32_t record) {
  auto write = [&](xbase::WorkArea& a) -> Status {
    ZEV_RETURN_IF_ERROR(a.putText("MITGNR", trim(v.mitgnr)));
    ZEV_RETURN_IF_ERROR(a.putText("ID", trim(v.id)));
    ZEV_RETURN_IF_ERROR(a.putText("TYP", typeCode(p)));
    ZEV_RETURN_IF_ERROR(a.putDate("EREIGNIS", v.date));
    ZEV_RETURN_IF_ERROR(a.putText("ZEIT", trim(v.time)));
    ZEV_RETURN_IF_ERROR(a.putText("IDINDEX", historySortKey(v.date, secondsOf(v.time))));
    ZEV_RETURN_IF_ERROR(a.putMoney("WERT", v.value));
    ZEV_RETURN_IF_ERROR(a.putText("BEMERKUNG", v.remark));
    return a.putText("SB", clerkText(facts));
  };
  if (record == 0) return historie.appendRecord(write);
  xbase::WorkArea* a = historie.area();
  if (!a || !a->goTo(record).isOk() || a->eof()) return false;
  return historie.changeCurrent("Historie", write);
}

}  // namespace zev::common
