// The booking row of the member journal: BUCHEN appends one row to JOURNAL
// (or any table of the same structure) the way every writer of journal rows
// fills it.
//
//   AppFacts facts{...};
//   auto rec = bookToJournal(ui, facts, *journal->area(), "1000042", "01", Money::fromCents(7200),
//                     today, "Beitrag 2026");
//   if (!rec) ...   // the person was told when the append failed
//
// The row: MITGNR, BUDAT, BUCHART (two digits), a positive amount as the
// debit SOLL = -amount (no payment route unless lRouteOnDebit), a negative
// amount (or any amount with lAsPayment) as the credit HABEN = -amount with
// the payment route "K" (or the route given), BUTEXT,
// SACHB = clerkText(), MDT = the mandant of the member number
// (CHECKMANDANT), IFELD = the descending date key, RENR when given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "xbase/WorkArea.h"

namespace zev::common {

// The booking kinds (BUCHART) of the member journal.
namespace buchart {
inline constexpr const char* kBeitrag = "01";          // dues of the current year
inline constexpr const char* kAufnahme = "02";         // admission fee
inline constexpr const char* kGebuehr1 = "03";         // fee 1
inline constexpr const char* kGebuehr2 = "04";         // fee 2
inline constexpr const char* kMahngebuehr = "05";      // dunning fee
inline constexpr const char* kBeitragVorjahr = "06";   // dues of year -1 ("07", "08": -2, -3 and older)
inline constexpr const char* kSonderkosten = "09";     // special costs
inline constexpr const char* kPraemie = "10";          // insurance premium of the current year ("11".."13": -1..-3)
inline constexpr const char* kBeitragNaechstes = "14"; // dues of the next year
inline constexpr const char* kPraemieNaechstes = "15"; // premium of the next year
}  // namespace buchart

struct BookingOptions {
  std::string cReNr;    // RENR, the invoice number (empty: none)
  std::string cZahlweg; // payment route of a credit (empty: "K"); a debit gets one only with lRouteOnDebit
  // A debit carries the payment route as well (the dues-class change books
  // its debit with the route "K").
  bool lRouteOnDebit = false;
  // Every amount is a payment: HABEN = -amount with the payment route, so a
  // positive amount is a payment taken back (negative HABEN), not a debit.
  bool lAsPayment = false;
};

// Appends the booking row through the journal append with its retries
// (JOURNALAPPEND: Retry/Cancel, "Mehr als 3 Versuche !") and writes it. The
// row is unlocked afterwards; other locks of the area stay.
//
// Result: the record number of the new row; 0 when the amount is 0 (nothing
// is written). Errors (nothing is left in the table):
//   - Cancelled: the row could not be appended and the person was told;
//   - InvalidArgument: a booking kind that is not two digits, an empty date,
//     an amount the journal's fields cannot hold, an empty member number;
//   - any error of writing the row (the appended row is marked deleted).
Result<uint32_t> bookToJournal(Ui& ui, const AppFacts& facts, xbase::WorkArea& journal, std::string_view cMitgnr,
                        std::string_view cBuchart, Money nAmount, Date dDate, std::string_view cText,
                        const BookingOptions& options = {});

}  // namespace zev::common
