// A debit slot as the run hands it to the SEPA writers: the association's
// SEPA master data and members with German accounts, in small tables.
#pragma once

#include <string>
#include <vector>

#include "payments/Iban.h"
#include "payments/sepa/DebitFilePlanner.h"

namespace zev::payments::sepa::test {

inline Creditor associationCreditor() {
  return {"Mieterverein Musterstadt e.V.", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "DE98ZZZ09999999999"};
}

// A request of the dues writer on 2 March 2026, 09:15 in Germany.
inline DebitFileRequest duesRequest(const std::filesystem::path& fileName) {
  DebitFileRequest r;
  r.fileName = fileName;
  r.creditor = associationCreditor();
  r.clerkCode = "ab";
  r.slot = "A";
  r.firstRunningNumber = 42;
  r.collectionDate = Date::fromYmd(2026, 3, 5);
  r.createdUtc = DateTime{Date::fromYmd(2026, 3, 2), 8 * 3600 + 15 * 60, 0};
  r.today = Date::fromYmd(2026, 3, 2);
  return r;
}

// A member paying from a German account (the account number follows the
// member number, so every IBAN differs and is valid).
inline DebitOrder member(const std::string& number, SequenceType type, int64_t cents) {
  DebitOrder o;
  o.memberNumber = number;
  o.mandateSequence = "001";
  o.sequenceType = type;
  o.amount = Money::fromCents(cents);
  o.accountHolder = "Mitglied " + number;
  o.iban = makeIban("37040044", std::to_string(100000 + std::stoi(number))).valueOr("");
  o.bic = "COBADEFFXXX";
  o.mandateSignatureDate = Date::fromYmd(2020, 5, 4);
  o.remittance = number + ": Beitrag bis 31.03.2026";
  return o;
}

// `count` members numbered from `first` with the same sequence type.
inline std::vector<DebitOrder> members(int first, int count, SequenceType type, int64_t cents = 3000) {
  std::vector<DebitOrder> out;
  for (int i = 0; i < count; ++i) out.push_back(member(std::to_string(first + i), type, cents));
  return out;
}

inline std::vector<DebitOrder> operator+(std::vector<DebitOrder> a, const std::vector<DebitOrder>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace zev::payments::sepa::test
