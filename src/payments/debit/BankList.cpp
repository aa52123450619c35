#include "payments/debit/BankList.h"

#include <algorithm>

#include "payments/debit/DebitListTable.h"
#include "payments/debit/DebitRecords.h"

namespace zev::payments::debit {
namespace {

// What the bank list adds up besides the dues and fees: service invoices
// collected by one debit with their dunning fees.
constexpr const char* kInvoiceAmounts[] = {"LSREWERT1", "LSREWERT2", "LSREWERT3", "LSREWERT4",
                                           "LSMAHN1",   "LSMAHN2",   "LSMAHN3",   "LSMAHN4"};

}  // namespace

Result<std::vector<BankListLine>> BankList::lines(DebitTables& t, const std::string& mandant, const std::string& slot,
                                                  BankListOrder order, const std::function<bool()>& stop) {
  std::vector<BankListLine> out;
  xbase::WorkArea& c = t.lscontrl;
  ZEV_RETURN_IF_ERROR(c.setOrder("ILSCONTR"));
  for (Status s = c.goTop();; s = c.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (c.eof()) break;
    if (stop && stop()) return Status::cancelled("Bankliste abgebrochen !");
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(c, "MDT"));
    ZEV_ASSIGN_OR_RETURN(std::string fach, field(c, "LSFACH"));
    if (mdt != mandant || fach != slot) continue;
    BankListLine l;
    ZEV_ASSIGN_OR_RETURN(l.memberNumber, field(c, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(l.ktonr, field(c, "KTONR"));
    ZEV_ASSIGN_OR_RETURN(l.blz, field(c, "BLZ"));
    ZEV_ASSIGN_OR_RETURN(l.iban, field(c, "IBAN"));
    ZEV_ASSIGN_OR_RETURN(l.holder, field(c, "KTOINH"));
    ZEV_ASSIGN_OR_RETURN(l.created, c.getDate("ERSTELLDAT"));
    for (const DebitAmountField& f : kDebitAmountFields) {
      ZEV_ASSIGN_OR_RETURN(Money m, c.getMoney(f.control));
      (f.premium ? l.premiums : l.debit) += m;
    }
    for (const char* f : kInvoiceAmounts) {
      ZEV_ASSIGN_OR_RETURN(Money m, c.getMoney(f));
      l.debit += m;
    }
    for (const char* f : {"LSRENR1", "LSRENR2", "LSRENR3", "LSRENR4"}) {
      ZEV_ASSIGN_OR_RETURN(std::string nr, field(c, f));
      if (nr.empty()) continue;
      if (!l.invoices.empty()) l.invoices += " ";
      l.invoices += nr;
    }
    ZEV_ASSIGN_OR_RETURN(l.name, DebitListTable::memberName(t.mitglied, l.memberNumber));
    out.push_back(std::move(l));
  }
  auto byName = [](const BankListLine& a, const BankListLine& b) {
    return DebitListTable::nameBefore(a.name, a.memberNumber, b.name, b.memberNumber);
  };
  if (order == BankListOrder::ByAmount)
    std::stable_sort(out.begin(), out.end(), [&](const BankListLine& a, const BankListLine& b) {
      return a.debit != b.debit ? a.debit < b.debit : byName(a, b);
    });
  else
    std::stable_sort(out.begin(), out.end(), byName);
  return out;
}

std::vector<xbase::FieldDef> BankList::fields() {
  return {{"NAM01", 'C', 40, 0, 0},  {"MITGLIED", 'C', 12, 0, 0},  {"KTONR", 'C', 12, 0, 0},
          {"BLZ", 'C', 8, 0, 0},     {"IBANNR", 'C', 33, 0, 0},    {"ZAHLENDER", 'C', 30, 0, 0},
          {"SUMMELS", 'N', 8, 2, 0}, {"SUMMERSV", 'N', 8, 2, 0},   {"RENR", 'C', 31, 0, 0},
          {"KEYVEREIN", 'C', 3, 0, 0}, {"KEYKONTO", 'C', 5, 0, 0}, {"ERSTELLD", 'D', 8, 0, 0}};
}

Status BankList::write(data::DataSession& session, const std::filesystem::path& table,
                       const std::vector<BankListLine>& lines, const std::string& keyVerein,
                       const std::function<void()>& idle) {
  auto fill = [&](xbase::WorkArea& out, size_t i) -> Status {
    const BankListLine& l = lines[i];
    for (auto [f, v] : std::initializer_list<std::pair<const char*, const std::string*>>{
             {"NAM01", &l.name}, {"MITGLIED", &l.memberNumber}, {"KTONR", &l.ktonr}, {"BLZ", &l.blz},
             {"IBANNR", &l.iban}, {"RENR", &l.invoices}})
      ZEV_RETURN_IF_ERROR(out.putText(f, *v));
    ZEV_RETURN_IF_ERROR(out.putText("ZAHLENDER", l.holder.substr(0, 30)));
    ZEV_RETURN_IF_ERROR(out.putText("KEYVEREIN", keyVerein));
    ZEV_RETURN_IF_ERROR(out.putText("KEYKONTO", keyVerein + "LS"));
    ZEV_RETURN_IF_ERROR(out.putMoney("SUMMELS", l.debit));
    ZEV_RETURN_IF_ERROR(out.putMoney("SUMMERSV", l.premiums));
    return out.putDate("ERSTELLD", l.created);
  };
  return DebitListTable::write(session, table, fields(), lines.size(), fill, idle);
}

}  // namespace zev::payments::debit
