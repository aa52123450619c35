#include "payments/statements/AccountId.h"

namespace zev::payments::statements {
namespace {

std::string significantDigits(const std::string& number) {
  std::string out;
  for (char c : number)
    if (c != ' ' && !(out.empty() && c == '0')) out += c;
  return out;
}

}  // namespace

std::string AccountId::text() const {
  if (!iban.empty()) return iban;
  std::string bank = bankCode.empty() ? bic : bankCode;
  if (bank.empty()) return accountNumber;
  if (accountNumber.empty()) return bank;
  return bank + "/" + accountNumber;
}

bool AccountId::hasAccountNumber(const std::string& number) const {
  std::string wanted = significantDigits(number);
  return !wanted.empty() && wanted == significantDigits(accountNumber);
}

void AccountId::fillFromGermanIban() {
  if (iban.size() != 22 || iban.compare(0, 2, "DE") != 0) return;
  bankCode = iban.substr(4, 8);
  accountNumber = significantDigits(iban.substr(12));
  if (accountNumber.empty()) accountNumber = "0";
}

bool looksLikeIban(const std::string& s) {
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (s.size() < 15 || s.size() > 34 || !upper(s[0]) || !upper(s[1]) || !digit(s[2]) || !digit(s[3])) return false;
  for (char c : s)
    if (!upper(c) && !digit(c)) return false;
  return true;
}

}  // namespace zev::payments::statements
