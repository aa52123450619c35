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
#include "payments/statements/AccountId.h"
#include "payments/statements/StatementEntry.h"

namespace zev::payments::statements {

enum class StatementFormat { Mt940, Camt052, Camt053, Camt054 };

// "MT940", "camt.053" …
const char* formatName(StatementFormat format);

// A balance with its sign and date; `present` is false when the statement
// has none.
struct Balance {
  bool present = false;
  Money amount;  // negative for a debit balance
  Date date;
  std::string currency;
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

// Fills every entry's key from its statement's key; the parsers call it
// after a statement is complete.
void assignEntryKeys(Statement& statement);

}  // namespace zev::payments::statements
