#include "payments/booking/PayerAccounts.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "payments/booking/MemberIndex.h"

namespace zev::payments::booking {

Result<PayerAccounts> PayerAccounts::load(xbase::WorkArea& a) {
  PayerAccounts p;
  ZEV_RETURN_IF_ERROR(a.setOrder(0));
  for (Status s = a.goTop();; s = a.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (a.eof()) break;
    if (a.isDeleted()) continue;
    RememberedPayer r;
    r.recNo = a.recNo();
    ZEV_ASSIGN_OR_RETURN(std::string nr, a.getText("MITGNR"));
    ZEV_ASSIGN_OR_RETURN(std::string iban, a.getText("IBAN"));
    ZEV_ASSIGN_OR_RETURN(std::string name, a.getText("AUFTRGEBER"));
    ZEV_ASSIGN_OR_RETURN(std::string clerk, a.getText("SACHB"));
    ZEV_ASSIGN_OR_RETURN(r.created, a.getDate("ERSTELLD"));
    r.memberNumber = std::string(trim(nr));
    r.iban = compactIban(iban);
    r.payerName = std::string(trim(name));
    r.clerk = std::string(trim(clerk));
    if (!r.iban.empty() && !r.memberNumber.empty()) p.payers_.push_back(std::move(r));
  }
  return p;
}

std::vector<std::string> PayerAccounts::membersOf(const std::string& iban) const {
  std::vector<std::string> out;
  const std::string key = compactIban(iban);
  if (key.empty()) return out;
  for (const auto& r : payers_)
    if (r.iban == key) out.push_back(r.memberNumber);
  return out;
}

Result<bool> PayerAccounts::remember(xbase::WorkArea& a, const RememberedPayer& payer) {
  const std::string iban = compactIban(payer.iban);
  if (iban.empty() || payer.memberNumber.empty()) return false;
  ZEV_ASSIGN_OR_RETURN(PayerAccounts known, load(a));
  uint32_t existing = 0;
  for (const auto& r : known.payers_)
    if (r.iban == iban && r.memberNumber == payer.memberNumber) existing = r.recNo;
  if (existing) {
    ZEV_RETURN_IF_ERROR(a.goTo(existing));
    if (!a.lockCurrent(true).isOk())
      return Status::locked("Gemerktes Konto gesperrt, Mitgl.Nr. " + payer.memberNumber);
  } else {
    ZEV_RETURN_IF_ERROR(a.appendBlank(true));
  }
  const uint32_t rec = a.recNo();
  Status s = a.putText("MITGNR", payer.memberNumber);
  if (s.isOk()) s = a.putText("IBAN", iban);
  if (s.isOk()) s = a.putText("AUFTRGEBER", payer.payerName.substr(0, 54));
  if (s.isOk()) s = a.putText("KEYNAME", common::nameSearchKey(payer.payerName).substr(0, 60));
  if (s.isOk()) s = a.putDate("ERSTELLD", payer.created);
  if (s.isOk()) s = a.putText("SACHB", payer.clerk);
  if (s.isOk()) s = a.commit();
  if (!s.isOk()) (void)a.revert();
  (void)a.unlockRecord(rec);
  ZEV_RETURN_IF_ERROR(s);
  return true;
}

Status PayerAccounts::forget(xbase::WorkArea& a, uint32_t recNo) {
  ZEV_RETURN_IF_ERROR(a.goTo(recNo));
  if (!a.lockCurrent(true).isOk()) return Status::locked("Gemerktes Konto wird gerade bearbeitet.");
  Status s = a.deleteRecord();
  if (s.isOk()) s = a.commit();
  (void)a.unlockRecord(recNo);
  return s;
}

}  // namespace zev::payments::booking
