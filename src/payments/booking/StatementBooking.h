// Window MT940_BUCHEN, "&Buchen" with several rows: the selected statement
// rows booked in one run, with a protocol.
//
// A credit assigned to a member with an expected payment is booked with
// the expected parts when the amount equals their sum (else it is logged
// "Überweisungsbetrag (…) geändert in: …" and not booked). A credit without
// an expected payment is booked when it pays exactly the member's open
// amounts, each onto its own amount; any other amount is logged and left
// for booking by hand (with "Buchen, auch ohne offene Posten." it goes onto
// the premium of the current year up to its open amount and the rest onto
// the dues, as the member dialog proposes it). Each part reduces the open
// amount, gets one journal row (`ZAHLWEG` the statement's route, `BUDAT`
// the statement's booking date, `BUTEXT` "MT940/<date>/…") and the dunning
// state is cleared when the association says so.
//
// A returned direct debit is booked through the returned-debit booking of
// the direct-debit run: it is recorded for the member's last booked debit
// (the bank's charge, the amount above the debit, as fee 1, the return
// reason as the fee reason) and that slot's returned debits are booked.
// Other debits and reversals are never booked; they are named in the
// protocol.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "payments/booking/ExpectedPayments.h"
#include "payments/booking/StatementTables.h"

namespace zev::payments::booking {

struct StatementBookingRequest {
  std::vector<uint32_t> rows;  // record numbers of `MT940`
  // 160 "Buchen, auch ohne offene Posten.": also members without open
  // amounts and rows already booked (these become "D").
  bool alsoWithoutOpenAmounts = false;
  common::AppFacts facts;  // clerk and mandants of the journal rows
  Date today;
  bool clearDunning = false;  // UPD21 "J"
  int accountingYear = 0;     // JH1
  // The captions of admission fee, fee 1, fee 2, dunning fee and special costs.
  std::array<std::string, 5> feeCaptions{"Aufnahmegebühr", "Gebühr 1", "Gebühr 2", "Mahngebühr", "Sonderkosten"};
  ExpectedPaymentLookup expected;
  std::function<bool()> stopRequested;
  std::function<void(int done, int total)> progress;
};

struct StatementBookingResult {
  int booked = 0;          // rows booked (credits and returned debits)
  int returnedDebits = 0;  // of them returned debits
  Money total;             // sum of the booked credits
  std::vector<std::string> protocol;
  bool stopped = false;
  std::string message;  // "<n> Datensätze gebucht." / "Buchungslauf abgebrochen!"
};

// The journal text of a part (0 … 12, the kinds 01 … 13).
std::string statementJournalText(Date bookingDate, size_t part, const StatementBookingRequest& request);

Result<StatementBookingResult> bookStatementRows(StatementTables& tables, Ui& ui,
                                                 const StatementBookingRequest& request);

// A row the clerk booked at the member dialog's booking page becomes "J".
// The row is found by its record number and must still be the same entry
// (a later import packs the table); false when it is not there any more.
Result<bool> markRowBooked(xbase::WorkArea& mt940, uint32_t rec, const std::string& entryKey);

// Writes the protocol into the work table `MTKONTR` (emptied first); a
// separator line is marked "þ".
Status writeProtocol(xbase::WorkArea& mtkontr, const std::vector<std::string>& lines);

}  // namespace zev::payments::booking
