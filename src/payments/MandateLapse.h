// A SEPA mandate lapses when no debit has been made under it for 36 months.
// The reference date is the later of the last direct debit booked for the
// member (the newest JOURNAL row with payment route "L" and a positive
// HABEN) and the mandate's date of signature (MANDATDAT): a new mandate
// starts the count afresh, one never used counts from its signature.
//
//   auto rows = MandateLapse::query(mitgbank, journal, today, 3);
//   for (auto& r : *rows) if (r.lapsed) ...   // the debit run leaves them out
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct MandateLapseRow {
  std::string mitgnr;
  std::string reference;  // MndtId
  Date lastDebit;         // empty: never debited
  Date signedOn;          // MANDATDAT
  Date lapsesOn;          // the day from which the mandate is no longer valid
  bool lapsed = false;    // lapsesOn <= today
};

class MandateLapse {
 public:
  static constexpr int kMonths = 36;

  // The day the mandate lapses: 36 months after the later of the two
  // dates; empty when both are empty.
  static Date lapsesOn(Date lastDebit, Date signedOn);
  // The booking date of the member's newest direct debit; empty when none.
  static Result<Date> lastDebit(xbase::WorkArea& journal, std::string_view mitgnr);
  // True when the member's mandate has lapsed by today. A mandate signed
  // less than 36 months ago cannot have lapsed, so the journal is read only
  // for older ones (the run asks this for every debit).
  static Result<bool> isLapsed(xbase::WorkArea& journal, std::string_view mitgnr, Date signedOn, Date today);
  // "Mandat seit <date> erloschen (36 Monate ohne Lastschrift)." or
  // "Mandat erlischt am <date>." for a row; "" for one that is far from it.
  static std::string lapseNotice(const MandateLapseRow& row, Date today, int warnMonths);

  // The mandates of the bank table (records with a debit rhythm other than
  // "0") that have lapsed by today or lapse within `warnMonths` months, in
  // member-number order. The tables' orders and records are restored.
  static Result<std::vector<MandateLapseRow>> query(xbase::WorkArea& mitgbank, xbase::WorkArea& journal, Date today,
                                                    int warnMonths);
};

}  // namespace zev::payments
