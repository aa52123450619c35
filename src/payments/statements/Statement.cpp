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

namespace {

std::string balanceKey(const Balance& b) {
  if (!b.present) return "-";
  return b.date.toDtos() + "/" + b.amount.toPlainString();
}

}  // namespace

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

void assignEntryKeys(Statement& statement) {
  const std::string base = statement.key();
  for (auto& e : statement.entries) {
    e.key = base + "|" + std::to_string(e.entryNumber) + (e.batchPart ? "." + std::to_string(e.batchPart) : "") + "|" +
            e.bankReference + "|" + e.signedAmount().toPlainString();
  }
}

}  // namespace zev::payments::statements
