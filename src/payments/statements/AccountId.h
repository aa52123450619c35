// An account as bank statements name it, the statement's own or the
// counterparty's.
#pragma once

#include <string>

namespace zev::payments::statements {

// An account as statements name it: an IBAN (with BIC), or a national bank
// code (or BIC) with an account number.
struct AccountId {
  std::string iban;           // upper case, no blanks
  std::string bic;
  std::string bankCode;       // German bank code or other national clearing code
  std::string accountNumber;  // as delivered ("0194774600888"); from a German IBAN without leading zeros
  // "DE89370400440532013000", "37040044/532013000" or "" when nothing is known.
  std::string text() const;
  bool isEmpty() const { return iban.empty() && bankCode.empty() && accountNumber.empty() && bic.empty(); }
  // True when the account number is this account's, leading zeros and
  // blanks aside ("0532013000" and "532013000" are one account); the
  // association's payment routes list their accounts by number.
  bool hasAccountNumber(const std::string& number) const;
  // Takes bank code and account number (without leading zeros) from a
  // German IBAN; other IBANs leave them as they are.
  void fillFromGermanIban();
};

// True for the shape of an IBAN: two capital letters, two digits, then
// letters and digits, 15 to 34 characters in all (the check digits are
// the booking's business, not the reader's).
bool looksLikeIban(const std::string& text);

}  // namespace zev::payments::statements
