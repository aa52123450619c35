#include "payments/AssociationAccounts.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "payments/BankCodeTable.h"
#include "payments/Iban.h"

namespace zev::payments {
namespace {

constexpr const char* kFields[] = {"ZEVNR", "MDT", "TYP", "KTONR", "BLZ", "BANKNAME", "IBANNR", "BIC"};

std::string* slot(AssociationAccount& a, size_t i) {
  std::string* slots[] = {&a.zevnr, &a.mdt, &a.typ, &a.ktonr, &a.blz, &a.bankname, &a.iban, &a.bic};
  return slots[i];
}

// The account number as its value without leading zeros; "" when it is not
// a number.
std::string accountValue(std::string_view konto) {
  const std::string digits(trim(konto));
  if (digits.empty()) return {};
  for (char c : digits)
    if (c < '0' || c > '9') return {};
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

}  // namespace

Result<AssociationAccount> AssociationAccount::read(const xbase::WorkArea& v) {
  AssociationAccount a;
  for (size_t i = 0; i < std::size(kFields); ++i) {
    auto t = v.getText(kFields[i]);
    if (!t) return t.status();
    *slot(a, i) = *t;
  }
  return a;
}

Status AssociationAccount::writeTo(xbase::WorkArea& v) const {
  AssociationAccount copy = *this;
  for (size_t i = 0; i < std::size(kFields); ++i) ZEV_RETURN_IF_ERROR(v.putText(kFields[i], *slot(copy, i)));
  return Status::ok();
}

Result<AccountBank> AssociationAccounts::lookupBank(xbase::WorkArea& zevblz, std::string_view blz,
                                                    std::string_view konto) {
  AccountBank out;
  auto bank = BankCodeTable::find(zevblz, blz);
  if (!bank) return bank.status();
  if (!*bank) {
    out.message = std::string(trim(blz)) + ": BLZ ist unbekannt.";
    return out;
  }
  out.known = true;
  out.bankname = (*bank)->name;
  out.bic = (*bank)->bic;
  auto iban = groupedIbanOf(konto, blz);
  if (iban) out.iban = *iban;
  return out;
}

Result<AssociationAccount> AssociationAccounts::prepareSave(AssociationAccount a) {
  if (trim(a.blz).empty()) return Status::invalid("BLZ fehlt");
  if (trim(a.ktonr).empty()) return Status::invalid("Kontonummer fehlt");
  const std::string value = accountValue(a.ktonr);
  if (value.empty() || value == "0" || value.size() > 10) return Status::invalid(kKontoFehlerhaft);
  a.ktonr = padLeft(value, 11, '0');
  auto iban = groupedIbanOf(a.ktonr, a.blz);
  if (!iban) return iban.status();
  a.iban = *iban;
  a.typ = toUpperAscii(a.typ);
  return a;
}

Result<std::vector<AssociationAccount>> AssociationAccounts::forPurpose(xbase::WorkArea& v, std::string_view zevnr,
                                                                        std::string_view mdt,
                                                                        std::string_view purpose) {
  data::KeptPosition before(v);
  ZEV_RETURN_IF_ERROR(v.setOrder("IVKONTEN"));
  const std::string prefix = padRight(trim(zevnr), 2) + padRight(trim(mdt), 1) + std::string(trim(purpose));
  std::vector<AssociationAccount> out;
  auto found = v.seek(xbase::SeekKey::ofText(utf8ToCp850(prefix)));
  if (!found) return found.status();
  for (bool more = *found; more && !v.eof();) {
    auto a = AssociationAccount::read(v);
    if (!a) return a.status();
    if (padRight(a->zevnr, 2) + padRight(a->mdt, 1) + a->typ.substr(0, std::min(a->typ.size(), trim(purpose).size())) !=
        prefix)
      break;
    out.push_back(std::move(*a));
    ZEV_RETURN_IF_ERROR(v.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return out;
}

std::vector<std::string> AssociationAccounts::bankDataList(const std::vector<AssociationAccount>& accounts) {
  if (accounts.empty()) return {"???"};
  std::vector<std::string> out;
  for (const auto& a : accounts) {
    out.push_back(a.bankname);
    out.push_back(a.blz);
    out.push_back(a.ktonr);
    out.push_back(a.iban);
    out.push_back(a.bic);
  }
  return out;
}

std::string AssociationAccounts::missingNotice(std::string_view purpose, std::string_view name) {
  return "Bankdaten für Kontoart " + std::string(trim(purpose)) + " für " + std::string(trim(name)) +
         "\r\nnicht gespeichert !";
}

Result<bool> AssociationAccounts::isTransferAccount(xbase::WorkArea& v, std::string_view zevnr, std::string_view mdt,
                                                    std::string_view blz, std::string_view konto) {
  auto accounts = forPurpose(v, zevnr, mdt, "BZ");
  if (!accounts) return accounts.status();
  const std::string value = accountValue(konto);
  for (const auto& a : *accounts)
    if (trim(a.blz) == trim(blz) && !value.empty() && accountValue(a.ktonr) == value) return true;
  return false;
}

}  // namespace zev::payments
