#include "payments/sepa/DirectDebitDocument.h"

#include <algorithm>
#include <array>

namespace zev::payments::sepa {

std::string_view painName(PainVersion version) {
  return version == PainVersion::Pain008_001_02 ? "pain.008.001.02" : "pain.008.001.08";
}

std::string_view painNamespace(PainVersion version) {
  return version == PainVersion::Pain008_001_02 ? "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02"
                                                : "urn:iso:std:iso:20022:tech:xsd:pain.008.001.08";
}

std::string_view sequenceCode(SequenceType type) {
  switch (type) {
    case SequenceType::Rcur: return "RCUR";
    case SequenceType::Ooff: return "OOFF";
    case SequenceType::Fnal: return "FNAL";
    case SequenceType::Frst: return "FRST";
  }
  return "RCUR";
}

Money PaymentBlock::total() const {
  Money sum;
  for (const auto& d : debits) sum += d.amount;
  return sum;
}

int DirectDebitDocument::transactionCount() const {
  int n = 0;
  for (const auto& b : blocks) n += static_cast<int>(b.debits.size());
  return n;
}

Money DirectDebitDocument::total() const {
  Money sum;
  for (const auto& b : blocks) sum += b.total();
  return sum;
}

bool addressRequired(std::string_view iban) {
  // The EU states, Iceland, Liechtenstein and Norway, and the parts of EU
  // states that have IBAN country codes of their own.
  static constexpr std::array<std::string_view, 37> kEea = {
      "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GR", "HR",
      "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI",
      "SK", "IS", "LI", "NO", "AX", "GF", "GP", "MQ", "RE", "YT", "MF"};
  if (iban.size() < 2) return false;
  std::string_view country = iban.substr(0, 2);
  return std::find(kEea.begin(), kEea.end(), country) == kEea.end();
}

}  // namespace zev::payments::sepa
