// The amounts of a reminder or dues-invoice run (window MAHNUNG): what one
// member owes up to the end of a chosen month, from the open amounts of the
// member record and the insurance record. Plain values in and out; the run
// (DunningRun) reads the tables.
//
// A reminder run ("1M", "2M" ...) asks what is open and due:
//   - December of the current year: everything open (years 0 to -3);
//   - December of the previous year: the older years only;
//   - a month 2 to 11 of the current year: the part of the yearly amount
//     that falls after the month is not due yet. With s the first month of
//     the dues in this year (BTGAB, else 1) and e the last (ENDEM, else 12),
//     not yet due = yearly/12 x (e-s+1) - yearly/12 x (m-s+1); the current
//     part is the open amount less that (never below 0), plus the older
//     years; when m >= e everything open is due;
//   - any other month (January, the previous year before December): 0.
//   The premiums of the insurance record the same way (PRM1, OPRM1, PRMGAB,
//   ENDER; the current year's total also holds OPRMNEXT).
//
// An invoice run ("1R") asks what the year's dues come to up to the month:
// the yearly amount of the year (BTRG, BTRG1 .. BTRG3 for 0 to 3 years back)
// / 12 x the month, or x the month the membership ends when that is
// earlier in the year, or 0 when it ended before the year.
//
// Amounts since a date ("Beträge nur mahnen ab"): instead of the open
// amounts of the records, the member's journal rows booked on or after the
// date are summed per booking kind (debits and payments for a reminder,
// debits only for an invoice). A dues row ("01") of an older year counts
// as that year's dues ("06", "07", "08"); a row whose text holds the
// admission-fee caption as admission fee ("02"); an opening balance ("00",
// "ALTSYSTEM") as dues. What is owed is then: each older year's dues and
// premiums when their sum is a debit; the current dues (and premium) sum,
// less a credit on the member record; each fee when the member still owes
// that fee; special costs when their sum is a debit.
//
//   DunningSettings s{.month = 6, .year = 2026, .accountingYear = 2026};
//   DunningAmounts a = reminderAmounts(member, s);   // a.dues == 60.00
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "payments/debit/DebitAmounts.h"

namespace zev::payments::dunning {

struct DunningMember {
  std::string memberNumber;
  Money yearlyDues[4];      // BTRG, BTRG1, BTRG2, BTRG3
  Money yearlyPremium[4];   // PRM1 .. PRM4 of the insurance record
  debit::OpenAmounts open;  // OBTRG .., OPRM1 .., fees, OALLG, OBTRGNEXT, OPRMNEXT
  Date duesStart;           // BTGAB
  Date membershipEnd;       // ENDEM
  Date premiumStart;        // PRMGAB
  Date insuranceEnd;        // ENDER
  bool insured = false;     // has an insurance record
};

struct DunningSettings {
  int month = 0;            // 1035 "Mahnen bis Monat"
  int year = 0;             // 1036
  int accountingYear = 0;   // JH1
  bool invoice = false;     // run code ends in "R"
  bool duesAndPremiums = true;  // 1030 "Beiträge und Prämien berücksichtigen"
  bool fees = false;            // 1024 "Ausstehende Gebühren mahnen"
  bool specialCosts = false;    // 1023 "Sonderkosten berücksichtigen"
  Date since;                   // 1044 "Beträge nur mahnen ab" (empty: the open amounts)
  std::string admissionCaption = "Aufnahmegebühr";  // the association's caption of the admission fee
};

// One journal row of the member as the amounts since a date read it.
struct JournalEntry {
  std::string kind;  // BUCHART
  Date date;         // BUDAT
  Money soll, haben;
  std::string text;  // BUTEXT
};

// The parts of a control row (`CONTROL`), without the fee of the run.
struct DunningAmounts {
  Money dues;                 // SUBEITRG, the current part
  Money dues1, dues2, dues3;  // VJ1 .. VJ3
  Money premiums;             // ALLRS, all premiums
  Money premium1, premium2, premium3;  // RSVJ1 .. RSVJ3
  Money admission, fee1, fee2, dunning;  // AUFNGEB, NACH1GEB, NACH2GEB, MAHNGEB
  Money special;              // ALLKOST

  Money currentPremium() const { return premiums - premium1 - premium2 - premium3; }
  Money total() const {
    return dues + dues1 + dues2 + dues3 + premiums + admission + fee1 + fee2 + dunning + special;
  }
};

DunningAmounts reminderAmounts(const DunningMember& member, const DunningSettings& settings);
DunningAmounts invoiceAmounts(const DunningMember& member, const DunningSettings& settings);
inline DunningAmounts dunningAmounts(const DunningMember& m, const DunningSettings& s) {
  return s.invoice ? invoiceAmounts(m, s) : reminderAmounts(m, s);
}

// The amounts from the journal rows booked on or after settings.since (see
// above); a row of an unknown kind stops with "Unbekannte Buchungsart für
// Mitgl.Nr. ><number>, Buchungsdatum <date>".
Result<DunningAmounts> amountsSince(const DunningMember& member, const std::vector<JournalEntry>& rows,
                                    const DunningSettings& settings);

// yearly / 12 x months, in cents, rounded half away from zero.
Money monthsOf(Money yearly, int months);

}  // namespace zev::payments::dunning
