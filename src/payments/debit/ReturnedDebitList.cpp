#include "payments/debit/ReturnedDebitList.h"

#include <algorithm>

#include "payments/debit/DebitListTable.h"
#include "payments/debit/DebitRecords.h"

namespace zev::payments::debit {

std::string ReturnedDebitList::stateWord(bool hasBankRecord, const std::string& kzls) {
  if (!hasBankRecord) return "gelöscht";
  if (kzls == "B") return "gebucht";
  if (kzls == "R") return "Rück-LS";
  if (kzls.empty() || kzls == "L") return "gültig";
  return "?";
}

std::string ReturnedDebitList::actionWord(const std::string& lsdel) {
  if (lsdel == "S") return "sperren";
  if (lsdel == "L") return "löschen";
  if (lsdel.empty()) return "bleibt aktiv";
  return "?";
}

Result<std::vector<ReturnedDebitLine>> ReturnedDebitList::lines(DebitTables& t, const std::string& mandant,
                                                                bool alphabetical) {
  std::vector<ReturnedDebitLine> out;
  xbase::WorkArea& n = t.nonzahl;
  ZEV_RETURN_IF_ERROR(n.setOrder("IMINONZA"));
  for (Status s = n.goTop();; s = n.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (n.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(n, "MDT"));
    if (mdt != mandant) continue;
    ReturnedDebitLine l;
    ZEV_ASSIGN_OR_RETURN(l.memberNumber, field(n, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(l.slot, field(n, "LSFACH"));
    ZEV_ASSIGN_OR_RETURN(l.statement, field(n, "AUSZUGNR"));
    ZEV_ASSIGN_OR_RETURN(l.reason, field(n, "NFKZ"));
    ZEV_ASSIGN_OR_RETURN(std::string kind, field(n, "RGEB"));
    l.feeKind = kind.empty() ? ' ' : kind.front();
    ZEV_ASSIGN_OR_RETURN(l.fee, n.getMoney("RBETRAG"));
    ZEV_ASSIGN_OR_RETURN(std::string lsdel, field(n, "LSDEL"));
    l.action = actionWord(lsdel);
    ZEV_ASSIGN_OR_RETURN(bool bank, seekMember(t.mitgbank, "IMIMITGB", l.memberNumber));
    std::string kzls;
    if (bank) {
      ZEV_ASSIGN_OR_RETURN(kzls, field(t.mitgbank, "KZLS"));
      ZEV_ASSIGN_OR_RETURN(l.holder, field(t.mitgbank, "KTOINH"));
    }
    l.state = stateWord(bank, kzls);
    ZEV_ASSIGN_OR_RETURN(l.name, DebitListTable::memberName(t.mitglied, l.memberNumber));
    out.push_back(std::move(l));
  }
  if (alphabetical)
    std::stable_sort(out.begin(), out.end(), [](const ReturnedDebitLine& a, const ReturnedDebitLine& b) {
      return DebitListTable::nameBefore(a.name, a.memberNumber, b.name, b.memberNumber);
    });
  return out;
}

std::vector<xbase::FieldDef> ReturnedDebitList::fields() {
  return {{"MITGNR", 'C', 12, 0, 0},  {"NAME", 'C', 57, 0, 0},   {"KTOINH", 'C', 40, 0, 0},
          {"LSFACH", 'C', 1, 0, 0},   {"AUSZUGNR", 'C', 8, 0, 0}, {"NFKZ", 'C', 2, 0, 0},
          {"RGEB", 'C', 1, 0, 0},     {"RBETRAG", 'N', 9, 2, 0},  {"STATUS", 'C', 12, 0, 0},
          {"AKTION", 'C', 12, 0, 0}};
}

Status ReturnedDebitList::write(data::DataSession& session, const std::filesystem::path& table,
                                const std::vector<ReturnedDebitLine>& lines, const std::function<void()>& idle) {
  auto fill = [&](xbase::WorkArea& out, size_t i) -> Status {
    const ReturnedDebitLine& l = lines[i];
    for (auto [f, v] : std::initializer_list<std::pair<const char*, std::string>>{
             {"MITGNR", l.memberNumber}, {"NAME", l.name}, {"KTOINH", l.holder}, {"LSFACH", l.slot},
             {"AUSZUGNR", l.statement}, {"NFKZ", l.reason}, {"RGEB", std::string(1, l.feeKind)},
             {"STATUS", l.state}, {"AKTION", l.action}})
      ZEV_RETURN_IF_ERROR(out.putText(f, v));
    return out.putMoney("RBETRAG", l.fee);
  };
  return DebitListTable::write(session, table, fields(), lines.size(), fill, idle);
}

}  // namespace zev::payments::debit
