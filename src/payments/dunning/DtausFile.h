// A transfer file of the cheque-less payment-slip procedure (DTAUS, "BZÜ"):
// the A record of the receiving account, the C records of the transfers in
// 128-byte blocks, the E record. Only reading; positions counted from 1 as
// in the record descriptions.
//
//   A record: "0128AGB", bank code 16-23, bank name 24-50, date 51-56
//             (DDMMYY), account 61-70
//   C record: length in 1-4, payer bank code 14-21, payer account 22-31,
//             text key 45-46, amount in cents 80-90, payer name 94-120
//             (continued 129-155), remittance 156-182, number of
//             extensions 186-187, then extensions of 29 characters
//             (2-character kind + 27 text)
//
// The characters of the procedure's set are given back as UTF-8 ("[" "\"
// "]" "~" are Ä, Ö, Ü and ß).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"

namespace zev::payments::dunning {

struct DtausTransfer {
  std::string payerBankCode;
  std::string payerAccount;
  std::string textKey;  // "67": payment slip with check-digit reference
  Money amount;
  std::string payerName;
  // The remittance line, then the extensions of kind "02" (remittance
  // continued); the other extensions are left out.
  std::vector<std::string> remittance;
};

struct DtausFile {
  std::string bankCode;  // of the receiving account
  std::string bankName;
  std::string account;
  std::string dateText;  // DDMMYY as in the file
  Date date;
  std::vector<DtausTransfer> transfers;

  Money amountSum() const;
  // Sums of the payer account numbers and bank codes (the file's control sums).
  int64_t accountSum() const;
  int64_t bankCodeSum() const;
};

// Reads a whole file's bytes; a clear message for a file that is not one.
Result<DtausFile> readDtausFile(std::string_view bytes);

// The reference numbers a transfer quotes: each run of 13 characters in its
// remittance texts that starts with a digit and holds no blank, in order.
std::vector<std::string> referenceCandidates(const DtausTransfer& transfer);

}  // namespace zev::payments::dunning
