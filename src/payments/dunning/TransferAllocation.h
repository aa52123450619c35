// How a transfer that quotes a payment-slip reference is spread over the
// parts the member was expected to pay (`BAZ`).
//
// The amount received is what is booked, never the amount expected:
//   - equal to the expected total: every part as expected;
//   - otherwise the credits among the parts (negative, a year paid in
//     advance) are taken as they stand, and the money then pays the open
//     items in this order until it is used up:
//       dunning fee, admission fee, fee 1, fee 2, special costs,
//       the older years from the oldest (dues, then premium, of year -3,
//       -2, -1), the current premium, the current dues;
//     what is left after all of them is a credit on the current dues
//     (`credit`); what the money did not reach stays open (`arrears`).
//
//   TransferAllocation a = allocateTransfer(expected, Money::fromEuro(50));
//   for (const BookedPart& p : a.parts) ... p.kind ("05") ... p.amount
#pragma once

#include <string>
#include <vector>

#include "base/Money.h"
#include "payments/ExpectedPayments.h"

namespace zev::payments::dunning {

struct BookedPart {
  const char* kind;       // JOURNAL BUCHART
  const char* openField;  // MITGLIED (or RECHTSCH for premiums) field it reduces
  bool premium;           // kept on the insurance record
  Money amount;           // paid (negative: a credit taken as it stands)
};

struct TransferAllocation {
  std::vector<BookedPart> parts;  // in the order booked, no zero parts
  Money credit;   // received beyond every part: booked as a credit on the current dues
  Money arrears;  // expected but not reached by the money: stays open
  bool asExpected = false;  // the amount was the expected total
};

TransferAllocation allocateTransfer(const ExpectedPayment& expected, Money received);

}  // namespace zev::payments::dunning
