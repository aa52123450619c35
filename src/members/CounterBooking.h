// Payments taken at the counter (the booking page of the member dialog):
// fifteen rows, one per kind of open amount, each with a booking text and
// an amount, a payment route and a booking date. Booking appends one
// journal row per non-zero row (HABEN, the route, BUCHART = the row number;
// a negative amount is a payment out: HABEN negative, with the route)
// and reduces the open amount of the row in the member or insurance record.
//
//   CounterBooking::Input in{"B", today, rows};
//   if (CounterBooking::check(ui, in, ctx) == 0) CounterBooking::book(ui, facts, members, insurance, journal, in, ctx);
#pragma once

#include <array>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class CounterBooking {
 public:
  static constexpr int kRows = 15;
  static constexpr int kDateMissing = -2;

  struct Row {
    std::string text;  // BUTEXT
    Money amount;      // paid (positive) or taken back (negative)
  };
  struct Input {
    std::string zahlweg;  // payment route, a code of TABELLE "ZWEG"
    Date budat;           // booking date
    std::array<Row, kRows> rows{};
  };
  // What the check and the booking need to know besides the entries.
  struct Context {
    Date today;
    Date currentYear;          // 1 January of the current accounting year
    bool zahlwegKnown = true;  // the route is a row of TABELLE "ZWEG"
    bool clearDunning = false; // UPD21 "J": a payment clears the dunning state
  };

  // The open-amount field a row reduces (rows 1..15) and whether it lives in
  // the insurance record RECHTSCH (rows 10 to 13 and 15).
  static const char* openField(int row);
  static bool inInsurance(int row);
  // Range of a row's amount: rows 1-9 below 10000, the premium rows below 1000.
  static bool inRange(int row, Money amount);
  // What an amount field takes while typing: below 10000 either way.
  static bool typeable(Money amount);

  // The captions of the rows: "Beitrag " + year, the fee captions, the
  // premium years. years: [0] JH1 .. [3] JH4, [4] JH0; fees: admission,
  // dunning, fee 1, fee 2, special costs; rows 14 and 15 only with their
  // switches (empty caption otherwise).
  static std::array<std::string, kRows> captions(const std::array<Date, 5>& years,
                                                 const std::array<std::string, 5>& fees, bool nextYear,
                                                 bool nextPremium);

  // The checks before booking, in order; a message for the first that
  // fails. Returns 0 when everything may be booked, the row (1..15) whose
  // entry is to be corrected, kDateMissing (no booking date), or -1 (the
  // route, or a date the person would not book on: not done).
  static int check(Ui& ui, const Input& in, const Context& ctx);

  // Books: the member record (positioned and locked by the caller) and the
  // member's insurance record (positioned, or the area at its end; locked
  // here) get their open amounts reduced; one journal row per non-zero
  // row. When a row cannot be appended, the rows appended so far are taken
  // back and no open amount is changed ("Beträge wurden nicht gebucht.").
  // Returns the number of journal rows written.
  static Result<int> book(Ui& ui, const common::AppFacts& facts, xbase::WorkArea& member,
                          xbase::WorkArea* insurance, xbase::WorkArea& journal, const Input& in,
                          const Context& ctx);

  // The sum of the entered amounts.
  static Money total(const Input& in);

  // A bank statement's credit booked at the counter: the amounts the rows
  // are filled with. The open premium (OPRM1) is paid first into row 10,
  // the rest into the dues of row 1; for a membership that ended in the
  // previous year the previous year's rows take it (OPRM2 into row 11, the
  // rest into row 6). A negative amount goes whole into the dues row.
  static std::array<Money, kRows> statementAmounts(Money amount, Money openPremium, bool endedLastYear);
};

}  // namespace zev::members
