// Window MT940_BUCHEN, "&Importieren": a bank statement file (MT940, camt or
// a ZIP of them, read by the statement reader) into the table `MT940`.
//
// Every entry keeps its sign. Credits are assigned to members by the
// payment matcher, which records the rule that made the match; returned
// direct debits are assigned to the member whose debit came back (mandate
// reference, end-to-end reference, or the member's bank account) and keep
// their return reason; other debits and reversals are listed and never
// booked. Entries with a German business transaction code outside the
// codes of member payments (and returns) are not imported, nor are entries
// the bank marks pending or for information.
//
// A statement is known by its own identity (format, account, statement id
// and number, balances), kept in `KTOAUSZ`: a statement read before is
// passed over and named, whatever its file is called and whether its rows
// were booked and deleted meanwhile. A statement's rows are written as a
// whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "payments/booking/ExpectedPayments.h"
#include "payments/booking/MemberIndex.h"
#include "payments/booking/PayerAccounts.h"
#include "payments/booking/PaymentRoutes.h"
#include "payments/booking/StatementRow.h"
#include "payments/booking/StatementTables.h"
#include "payments/statements/StatementFile.h"

namespace zev::payments::booking {

struct ImportRequest {
  std::string memberPicture = "9999999";
  std::string clerk;
  Date today;
  // Asked for a statement whose account belongs to no payment route
  // ("KontoNr. ><account>< unbekannt." + "Abbrechen?"): true stops the
  // import, false passes the statement over. Without it: passed over.
  std::function<bool(const std::string& account)> stopOnUnknownAccount;
  ExpectedPaymentLookup expected;
  std::function<bool()> stopRequested;
  std::function<void(int done, int total)> progress;
};

struct ImportResult {
  int imported = 0;       // rows written
  int notImported = 0;    // entries left out (transaction code, pending)
  int statements = 0;     // statements imported
  int alreadyImported = 0;
  int matched = 0;        // credits assigned to a member
  std::vector<std::string> notes;  // German, one line each
  bool stopped = false;
  std::string message;  // "<n> MT940-Datensätze importiert."
};

// The German business transaction codes of member payments that are
// imported (transfers, standing orders, cash and cheque credits).
bool isImportedTransactionCode(const std::string& code);

// The 16-digit hexadecimal fingerprint of a statement's or entry's key.
std::string fingerprint(const std::string& key);

// The row for one entry (without member assignment).
StatementRow rowOf(const statements::Statement& statement, const statements::StatementEntry& entry,
                   const std::string& route);

// The member of a returned direct debit: the member number before "/" of
// the mandate reference, after "MNR." of the end-to-end reference, or the
// one member whose bank record holds the account; "" when not found.
std::string memberOfReturnedDebit(const statements::StatementEntry& entry, const MemberIndex& members);

// Deletes the rows already booked ("J") and packs the table when it is
// opened exclusively.
Status removeBookedRows(xbase::WorkArea& mt940);

Result<ImportResult> importStatements(StatementTables& tables, const statements::StatementFile& file,
                                      const MemberIndex& members, const PayerAccounts& payers,
                                      const PaymentRoutes& routes, const ImportRequest& request);

}  // namespace zev::payments::booking
