// Page "Buchen" of window LASTSCHRIFT: booking the debits of a slot into the
// journal and the open amounts, and booking the returned debits recorded on
// page "Nichtzahler" (`NONZAHL`).
//
// Booking the debits ("B&uchungslauf" with "Lastschriften buchen"): every
// control row of the slot not yet booked ("L") reduces the member's open
// amounts (OBTRG … OALLG) and premiums (OPRM1 … OPRM4) by exactly its
// amounts, clears the dunning state, gets one journal row per amount
// (`ZAHLWEG` "L", `HABEN` the amount, `BUCHART` by kind) and stage "B"; the
// bank record gets `KZLS` "B", a first debit's mandate `SEQTYPE` 1, and an
// amendment reported in the file marks the old bank data `ERLEDIGT`. A slot
// whose rows were not written to a SEPA file (test run, faulty, stopped or
// crashed run) is refused as a whole: its money never reached the bank.
//
// Recording a returned debit ("Über&nehmen") and booking the returned
// debits ("Rücklastschriften buchen"): the booked amounts go back onto the
// member's open amounts (journal rows with the amounts negated), the fee
// is charged to fee 1 or fee 2 with its reason code (a journal row `SOLL`
// = fee), the dunning state is cleared, and the account is kept, blocked or
// deleted as recorded; the control row becomes "R".
//
// Each member is changed under the record locks of member, insurance and
// bank record and the control row; all changes of one member are made in
// the areas first and written together, the control row last, so a stop
// ends between two members. A lock held elsewhere stops the run naming the
// table and member; members booked before stay booked and the rest is
// booked by starting the run again (rows already "B" are passed over).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "payments/debit/DebitTables.h"

namespace zev::payments::debit {

struct BookingRequest {
  std::string mandant;  // "" with one mandant
  std::string slot;
  Date bookingDate;     // 3125 "Buchungsdatum"
  std::string clerk;
  // The journal text of every kind ("LASTSCHR. 2/2026", "RÜCK-LS 2/2026").
  std::string text;
  std::string statementNumber;  // returned debits: " - <number>" after the text
  bool severalMandants = false;  // MDT of the journal rows
  // Returned debits: 3127 "Mitglieder jetzt als Ratenzahler führen" and
  // 3128 "auf jährlichen Zahlungsrhythmus setzen".
  bool markInstalments = false;
  bool setYearly = false;
  // Asked when a bank record is gone or blocked meanwhile ("Trotzdem
  // buchen?"): 'J' book, 'N' skip, 'A' stop. Without it: skip.
  std::function<char(const std::string& memberNumber)> blockedAccount;
  std::function<bool()> stopRequested;
  std::function<void(int done, int total)> progress;
};

struct BookingResult {
  int booked = 0;
  Money total;  // the sum of what was booked
  std::vector<std::string> skipped;  // "Mitglied >…< inzwischen gelöscht!" and the like
  bool stopped = false;
  std::string message;
};

// "LASTSCHR. <quarter>/<year>" of the last run.
std::string debitBookingText(int quarter, int year);

Result<BookingResult> bookDebits(DebitTables& tables, Ui& ui, const BookingRequest& request);

// A returned debit as page "Nichtzahler" records it.
struct ReturnedDebit {
  std::string mandant, slot, association, memberNumber;
  char feeKind = '1';  // 4113: "1" fee 1, "2" fee 2
  Money fee;           // 4115
  std::string reason;  // 4123, NFRG code
  char accountAction = ' ';  // 4105 'S' block, 4106 'L' delete, 4107 ' ' keep
  std::string statementNumber;  // 4119
};
// Checks and stores the row (updated when the member has one in the slot).
// True when a row was appended.
Result<bool> recordReturnedDebit(DebitTables& tables, const ReturnedDebit& returned);

Result<BookingResult> bookReturnedDebits(DebitTables& tables, Ui& ui, const BookingRequest& request);

}  // namespace zev::payments::debit
