// Window SPLITBUCHUNG ("Buchung Sonderkosten"): a payment of several special
// costs split over the single charges, so that each charge gets its own
// payment row in the journal.
//
// The grid holds one row per journal row of the member with BUCHART "09" and
// SOLL not 0, in the member's journal order (newest first). The payment of
// each row starts at 0: only what the clerk types is booked.
//
//   auto rows = SplitBooking::load(journal, "1000042", bookingDate, "B");
//   (*rows)[0].haben = Money::fromEuro(10);
//   std::string shown = SplitBooking::openDisplay(*rows, oallg);   // 1010
//   auto r = SplitBooking::book(mitglied, journal, *rows, upd21 == "J", ui, facts, today);
//   ui.info("Buchungslauf", SplitBooking::endMessage(r));
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct SplitRow {
  Date date;          // "Buchungsdatum" (the member dialog's booking date)
  std::string text;   // "Buchungstext" (the charge's BUTEXT)
  Money soll;         // "Soll, " (the charge, negative)
  Money haben;        // "Haben, " (the payment typed)
  std::string route;  // "Zahlweg" (the member dialog's payment route)
  std::string sachb;  // "SB " (the charge's clerk)
};

struct SplitResult {
  int booked = 0;
  std::vector<std::string> problems;  // rows passed over (record locked, journal failure)
};

class SplitBooking {
 public:
  static Result<std::vector<SplitRow>> load(xbase::WorkArea& journal, std::string_view mitgnr, Date bookingDate,
                                            std::string_view route);
  // "Offene Sonderkosten" (1010): the sum of the payments minus OALLG.
  static Money openDisplay(const std::vector<SplitRow>& rows, Money oallg);

  // Books every row whose payment is not 0, in grid order, on the member
  // record the mitglied area stands on: under the record lock the journal
  // row (BUCHART "09", HABEN = payment with the row's route, date and text,
  // SACHB the booking clerk) is appended and then OALLG reduced by the
  // payment and GUELTIG set to today; with clearDunning (setting UPD21
  // "J") a positive payment clears the dunning state (RMONAT, MAHNBTRG,
  // MAHNEN, MAHNDAT, MAHNZAHL). A negative payment books a negative HABEN
  // and raises OALLG. A row whose member record is locked elsewhere
  // ("Mitglieds-Datensatz bereits gesperrt. ") or whose journal row cannot be
  // written is passed over and nothing of it is changed.
  static SplitResult book(xbase::WorkArea& mitglied, xbase::WorkArea& journal, const std::vector<SplitRow>& rows,
                          bool clearDunning, Ui& ui, const common::AppFacts& facts, Date today);
  // "<n>x Sonderkosten gebucht." (title "Buchungslauf").
  static std::string endMessage(const SplitResult& result);
};

}  // namespace zev::payments
