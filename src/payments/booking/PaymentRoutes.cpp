#include "payments/booking/PaymentRoutes.h"

#include "base/StringUtil.h"
#include "payments/booking/MemberIndex.h"

namespace zev::payments::booking {

Result<PaymentRoutes> PaymentRoutes::load(xbase::WorkArea& tabelle) {
  PaymentRoutes out;
  ZEV_RETURN_IF_ERROR(tabelle.setOrder(0));
  for (Status s = tabelle.goTop();; s = tabelle.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (tabelle.eof()) break;
    if (tabelle.isDeleted()) continue;
    ZEV_ASSIGN_OR_RETURN(std::string typ, tabelle.getText("TYP"));
    if (trim(typ) != "ZWEG") continue;
    PaymentRoute r;
    ZEV_ASSIGN_OR_RETURN(std::string code, tabelle.getText("TABNR"));
    ZEV_ASSIGN_OR_RETURN(std::string accounts, tabelle.getText("TABZUSATZ"));
    r.code = std::string(trim(code));
    for (const auto& a : split(accounts, ';')) {
      std::string t(trim(a));
      if (!t.empty()) r.accounts.push_back(t);
    }
    out.add(std::move(r));
  }
  return out;
}

std::string PaymentRoutes::routeOf(const statements::AccountId& account) const {
  const std::string iban = compactIban(account.iban);
  for (const auto& r : routes_)
    for (const auto& a : r.accounts) {
      if (!iban.empty() && compactIban(a) == iban) return r.code;
      if (account.hasAccountNumber(a)) return r.code;
    }
  return "";
}

}  // namespace zev::payments::booking
