#include "payments/statements/Statement.h"

namespace zev::payments::statements {

const char* formatName(StatementFormat format) {
  switch (format) {
    case StatementFormat::Mt940: return "MT940";
    case StatementFormat::Camt052: return "camt.052";
    case StatementFormat::Camt053: return "camt.053";
    case StatementFormat::Camt054: return "camt.054";
  }
  return "";
}

std::string AccountId::text() const {
  if (!iban.empty()) return iban;
  std::string bank = bankCode.empty() ? bic : bankCode;
  if (bank.empty()) return accountNumber;
  if (accountNumber.empty()) return bank;
  return bank + "/" + accountNumber;
}

namespace {

std::string significantDigits(const std::string& number) {
  std::string out;
  for (char c : number)
    if (c != ' ' && !(out.empty() && c == '0')) out += c;
  return out;
}

std::string balanceKey(const Balance& b) {
  if (!b.present) return "-";
  return b.date.toDtos() + "/" + b.amount.toPlainString();
}

}  // namespace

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

bool isReturnTransactionCode(const std::string& code) { return code == "109" || code == "159"; }

std::string Statement::key() const {
  return std::string(formatName(format)) + "|" + account.text() + "|" + statementId + "|" + statementNumber + "|" +
         balanceKey(opening) + "|" + balanceKey(closing);
}

Money Statement::entrySum() const {
  Money sum;
  for (const auto& e : entries)
    if (e.booked) sum += e.signedAmount();
  return sum;
}

size_t StatementFile::entryCount() const {
  size_t n = 0;
  for (const auto& s : statements) n += s.entries.size();
  return n;
}

void assignEntryKeys(Statement& statement) {
  const std::string base = statement.key();
  for (auto& e : statement.entries) {
    e.key = base + "|" + std::to_string(e.entryNumber) + (e.batchPart ? "." + std::to_string(e.batchPart) : "") + "|" +
            e.bankReference + "|" + e.signedAmount().toPlainString();
  }
}

}  // namespace zev::payments::statements
