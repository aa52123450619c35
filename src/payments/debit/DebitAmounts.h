// The amount engine of the direct-debit run (window LASTSCHRIFT): what one
// member's debit collects in a run for a quarter of a year, from the open
// amounts of the member record, the insurance record and the bank record.
// Plain values in and out; the run (DebitRun) reads the tables.
//
// The current year's dues d and premium p are collected by the debit rhythm
// of the bank record and the run's quarter:
//
//   rhythm "1" yearly      everything open, up to 31 December
//   rhythm "2" half-yearly quarters 1, 2: what is open beyond half a year
//                          (up to 30 June); quarters 3, 4: everything open
//   rhythm "4" quarterly   quarter n of 1..3: what is open beyond (4 - n)
//                          quarters; quarter 4: everything open
//
// so that "the part of the year after the period" stays open: a quarterly
// member with 120.00 open in quarter 2 pays 120 - 2 x 30 = 60.00. Arrears
// (years -1 to -3), fees and special costs are collected in full. Special
// cases in this order: a credit in the current year is collected as it
// stands (negative); an individual rate (`LSRATE`) is spread over the fees
// (only with `UPD20` "N"), then the premiums and dues from the oldest year
// on; a membership ending within the period collects everything open up to
// its end; a run for the previous accounting year collects no current-year
// amounts at all.
//
//   DebitRunSettings s{.year = 2026, .quarter = 2, .accountingYear = 2026, ...};
//   DebitAmounts a = computeDebit(member, s);
//   if (a.debited()) ... a.total() ... remittanceLines(member, a, s)
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "data/AssociationVariant.h"

namespace zev::payments::debit {

// The open amounts of a member: MITGLIED and the member's RECHTSCH record.
struct OpenAmounts {
  Money dues;       // OBTRG, current year
  Money dues1;      // OBTRG1, year -1
  Money dues2;      // OBTRG2
  Money dues3;      // OBTRG3, year -3 and older
  Money premium;    // OPRM1, current year
  Money premium1;   // OPRM2, year -1
  Money premium2;   // OPRM3
  Money premium3;   // OPRM4
  Money admission;  // OAUFNG
  Money dunning;    // OMAHNG
  Money fee1;       // ONACHG1
  Money fee2;       // ONACHG2
  Money special;    // OALLG
  Money duesNext;     // OBTRGNEXT (counts only as a credit)
  Money premiumNext;  // OPRMNEXT (counts only as a credit)
};

struct DebitMember {
  std::string memberNumber;
  Money yearlyDues;     // BTRG
  Money yearlyPremium;  // PRM1 of the insurance record
  OpenAmounts open;
  Date duesStart;       // BTGAB
  Date premiumStart;    // PRMGAB of the insurance record
  Date membershipEnd;   // ENDEM
  char rhythm = '0';    // ZAHLRYMS of the bank record
  char insuranceRhythm = ' ';  // ZAHLRYMS of the insurance record
  Money rate;           // LSRATE
  Date debitFrom;       // LSDATUM
  bool mandateBlocked = false;  // MNDTSPERRE
};

struct DebitRunSettings {
  int year = 0;              // 1128 "Jahr"
  int quarter = 1;           // 1123 "Quartalsnummer"
  int accountingYear = 0;    // JH1
  Money minimum;             // 1125 "Nur Lastschriften größer als"
  bool includeSpecialCosts = true;  // 1120
  bool spreadRateOverFees = false;  // setting UPD20 "N"
  // Option 1144 of the association that collects a whole year.
  bool fullYear = false;
  bool fullYearPremium = false;  // the answer to "Auch eine vollständige RSV-Prämie einziehen?"
  // Option 1144 of the association that collects the comfort-letter premiums.
  bool comfortLetterOnly = false;
  data::AssociationVariant variant;
  std::string extraLine1, extraLine2;  // 1165, 1166

  // A run for the year before the accounting year collects arrears and fees only.
  bool previousYearRun() const { return year == accountingYear - 1; }
  Date quarterStart() const;
  Date quarterEnd() const;
};

enum class SkipReason {
  None,
  NoDebit,           // rhythm "0"
  NotYetDue,         // LSDATUM after the run's quarter
  MandateBlocked,
  MembershipEnded,   // ended before the period, no individual rate
  UnknownRhythm,
  NotSelected,       // the comfort-letter run takes prospects only
  BelowMinimum,      // total not above the minimum amount
};

// What one debit collects (the amounts of its control row).
struct DebitAmounts {
  SkipReason skip = SkipReason::None;
  Money dues;       // LSBTRG
  Money dues1, dues2, dues3;           // LSBTRG1..3
  Money premium;                       // LSRS1
  Money premium1, premium2, premium3;  // LSRS2..4
  Money admission, dunning, fee1, fee2, special;  // LSAUFNG, LSMAHNG, LSNACHG1, LSNACHG2, LSKOSTEN
  Money advanceCredit;  // negative OBTRGNEXT + OPRMNEXT: counted for the minimum only
  Date periodEnd;
  bool isRate = false;

  bool debited() const { return skip == SkipReason::None; }
  Money fees() const { return admission + dunning + fee1 + fee2 + special; }
  Money arrears() const { return dues1 + dues2 + dues3 + premium1 + premium2 + premium3; }
  // The amount of the debit (NULL11 / 100, `InstdAmt`).
  Money total() const { return fees() + arrears() + dues + premium; }
};

DebitAmounts computeDebit(const DebitMember& member, const DebitRunSettings& settings);

// The lines of the remittance text, in order; joinRemittanceLines makes
// `VZWECK` of them.
//   "1000042: Beitrag+RSV bis 30.06.2026", "Su. Gebuehren 5,00 EUR",
//   "Rueckst. bis 2025 60,00 EUR", extra lines
std::vector<std::string> remittanceLines(const DebitMember& member, const DebitAmounts& amounts,
                                         const DebitRunSettings& settings);

// Step for a member without a debit: a credit in year -1 (OBTRG1 < 0) pays
// the open admission fee, fee 1, fee 2 and dunning fee in this order; what
// is left of it moves into the current year's dues when those are open.
struct CreditOffset {
  bool changed = false;
  OpenAmounts open;  // the amounts afterwards
};
CreditOffset offsetPriorYearCredit(const OpenAmounts& open, Money currentDues);

// "1234,50"
std::string commaAmount(Money amount);

}  // namespace zev::payments::debit
