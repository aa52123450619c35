// One entry of a bank statement: a booking on the account, or one
// transaction of a batch booking, with everything the bank said about it.
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "payments/statements/AccountId.h"

namespace zev::payments::statements {

// Which way the money went, seen from the statement's account.
enum class Direction { Credit, Debit };

struct StatementEntry {
  // Where the entry stands in the file, for messages: the line of its
  // ":61:" or "<Ntry>", the running number of that entry in its statement
  // (1-based) and, for a batch booking split into its transactions, the
  // transaction's number in the batch (1-based; 0 when not split).
  int line = 0;
  int entryNumber = 0;
  int batchPart = 0;
  int batchSize = 0;  // transactions in the batch (0 or 1 for a single booking)

  Money amount;  // always positive, exact cents
  Direction direction = Direction::Credit;
  // A reversal (MT940 "RC"/"RD", camt RvslInd): a debit that takes back an
  // earlier credit or a credit that takes back an earlier debit.
  bool reversal = false;
  std::string currency;
  Date bookingDate;
  Date valueDate;
  // False for camt entries that are pending or for information only; such
  // entries are listed but never booked.
  bool booked = true;
  std::string status;  // camt Sts ("BOOK", "PDNG", "INFO"); "BOOK" for MT940

  // Codes: the German three-digit business transaction code ("166"), the
  // SWIFT transaction type of ":61:" or the camt proprietary code ("NTRF"),
  // the ISO bank transaction code ("PMNT-RCDT-ESCT"), and the text-key
  // extension of ":86:" subfield 34.
  std::string transactionCode;
  std::string swiftCode;
  std::string isoTransactionCode;
  std::string textKeyExtension;
  std::string bookingText;  // ":86:" subfield 00, camt AddtlNtryInf
  std::string primanota;    // ":86:" subfield 10

  AccountId counterpartyAccount;
  std::string counterpartyName;
  // The party on whose behalf the counterparty paid or received ("ABWA+",
  // "ABWE+", camt UltmtDbtr/UltmtCdtr).
  std::string ultimateName;

  // The remittance as delivered, one piece per subfield ?20–?29, ?60–?63 or
  // per camt Ustrd; the same pieces joined into one text (keywords kept);
  // and the purpose proper: the text after "SVWZ+" plus any text not
  // belonging to a SEPA keyword.
  std::vector<std::string> remittanceLines;
  std::string remittanceText;
  std::string purpose;
  std::string endToEndId;         // "EREF+", EndToEndId ("NOTPROVIDED" left out)
  std::string customerReference;  // "KREF+", ":61:" customer reference
  std::string mandateReference;   // "MREF+", MndtId
  std::string creditorId;         // "CRED+", creditor scheme identification
  std::string creditorReference;  // camt structured creditor reference (RF…, ISR)
  std::string bankReference;      // ":61:" after "//", camt AcctSvcrRef
  std::string supplementaryDetails;  // second line of ":61:"

  // A returned payment (camt RtrInf; MT940 business transaction codes 109
  // returned direct debit and 159 returned transfer), its reason code (the
  // three-digit "?34" of MT940, camt RtrInf/Rsn/Cd such as "AC04", "MD06")
  // and the bank's explanation.
  bool returned = false;
  std::string returnReason;
  std::string returnText;

  // The entry's identity for telling whether it was imported before: the
  // statement's key, the entry's running number and part, and the bank's
  // reference. Filled by the parsers.
  std::string key;

  Money signedAmount() const { return direction == Direction::Credit ? amount : -amount; }
  // A direct debit of the association that the member's bank sent back.
  bool isReturnedDebit() const { return direction == Direction::Debit && returned; }
};

// The German business transaction codes of returned payments: 109 (a
// returned SEPA direct debit) and 159 (a returned SEPA transfer).
bool isReturnTransactionCode(const std::string& code);

}  // namespace zev::payments::statements
