// One bank statement as the bank delivered it, whatever the file format
// (MT940, camt.052/053/054): the account, the statement's identity and
// balances, and its entries with amount, sign, dates, counterparty and
// references. The parsers fill it; booking and listing read it.
//
//   auto file = readStatementFile(platform, "/daten/auszug.sta", {});
//   for (const Statement& s : file->statements)
//     for (const StatementEntry& e : s.entries)
//       if (e.direction == Direction::Credit && !e.returned) ... match e.counterpartyName, e.purpose
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"

namespace zev::payments::statements {

enum class StatementFormat { Mt940, Camt052, Camt053, Camt054 };

// "MT940", "camt.053" …
const char* formatName(StatementFormat format);

// Which way the money went, seen from the statement's account.
enum class Direction { Credit, Debit };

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

// A balance with its sign and date; `present` is false when the statement
// has none.
struct Balance {
  bool present = false;
  Money amount;  // negative for a debit balance
  Date date;
  std::string currency;
};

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

struct Statement {
  StatementFormat format = StatementFormat::Mt940;
  std::string version;  // camt: "053.001.08"; MT940: ""
  std::string source;   // file name, "archiv.zip: 2026-01-05.xml" inside a ZIP
  int line = 0;         // where the statement begins in its file

  AccountId account;
  std::string currency;
  std::string statementId;      // ":20:", camt Stmt/Id
  std::string statementNumber;  // ":28C:" ("00004/00001"), camt LglSeqNb or ElctrncSeqNb
  Date created;                 // camt CreDtTm; empty for MT940
  Balance opening;
  Balance closing;
  std::vector<StatementEntry> entries;
  // Findings that do not make the statement unusable, in German: entries
  // that do not add up to the closing balance, a batch whose transactions do
  // not add up to the booked amount, …
  std::vector<std::string> notes;

  // The statement's identity for telling whether it was imported before:
  // account, statement id and number, and the balances with their dates (a
  // bank's ":20:" is often a fixed word like "STARTUMS", so the balances
  // make it unique).
  std::string key() const;
  // Sum of the booked entries' signed amounts (pending ones are left out,
  // as the bank's balances leave them out).
  Money entrySum() const;
};

// What one file held: its statements (in file order) and how its bytes
// were read.
struct StatementFile {
  std::string name;
  std::string encoding;  // "UTF-8", "ISO-8859-1", "CP850", "Windows-1252"
  std::vector<Statement> statements;
  size_t entryCount() const;
};

// The German business transaction codes of returned payments: 109 (a
// returned SEPA direct debit) and 159 (a returned SEPA transfer).
bool isReturnTransactionCode(const std::string& code);

// Fills every entry's key from its statement's key; the parsers call it
// after a statement is complete.
void assignEntryKeys(Statement& statement);

}  // namespace zev::payments::statements
