// The expected transfers `BAZ`: one row per member for the latest reminder
// or dues invoice that carries a payment-slip reference, with the parts the
// member is expected to pay. The dunning run writes them, the booking of
// payment-slip transfers and of bank statements finds them by reference and
// marks them booked.
//
//   ExpectedPayments baz(area);
//   ZEV_ASSIGN_OR_RETURN(auto open, baz.findOpen("1000000047112"));
//   if (open) ... open->total() ... baz.markBooked(*open, bookingDate);
//
// `KZBAZ`: "M" reminder, "R" invoice, "B" booked, blank: ignore. The area
// is the caller's, opened shared; rows are changed under their own record
// lock, taken without waiting.
#pragma once

#include <array>

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct ExpectedPayment {
  uint32_t record = 0;       // record number in BAZ (0: not stored yet)
  std::string memberNumber;  // MITGNR
  std::string reference;     // REFNR, 13 digits
  std::string kind;          // KZBAZ
  int periodMonth = 0;       // BISMO
  Date created;              // ERSTELLD
  Date booked;               // BAZBOOKED
  std::string clerk;         // SACHB
  Money dues, dues1, dues2, dues3;              // BZBTRG, BZBTRG1 .. 3
  Money premium, premium1, premium2, premium3;  // BZRS, BZRS1 .. 3
  Money admission, dunning, fee1, fee2, special;  // BZAUFNG, BZMAHNG, BZNACHG1, BZNACHG2, BZKOSTEN

  Money total() const {
    return dues + dues1 + dues2 + dues3 + premium + premium1 + premium2 + premium3 + admission + dunning + fee1 +
           fee2 + special;
  }
  bool open() const { return kind == "M" || kind == "R"; }
  bool isBooked() const { return kind == "B"; }
  // The parts in the order of the journal kinds 01 to 13 (dues, admission
  // fee, fee 1, fee 2, dunning fee, dues of the three years before, special
  // costs, premium and the premiums of the three years before), the order
  // of the amounts of a direct debit.
  std::array<Money, 13> journalParts() const {
    return {dues, admission, fee1, fee2, dunning, dues1, dues2, dues3, special, premium, premium1, premium2, premium3};
  }
};

class ExpectedPayments {
 public:
  explicit ExpectedPayments(xbase::WorkArea& baz) : baz_(baz) {}

  // The row of a reference number, open, booked or ignored; nullopt when
  // there is none.
  Result<std::optional<ExpectedPayment>> findByReference(const std::string& reference);
  // The row of a reference that waits for its payment ("M" or "R").
  Result<std::optional<ExpectedPayment>> findOpen(const std::string& reference);
  // The member's row (the newest when there are several).
  Result<std::optional<ExpectedPayment>> findByMember(const std::string& memberNumber);

  // Writes the member's row: overwrites the member's existing row, or
  // appends one. Sets `record` of the payment.
  Status write(ExpectedPayment& payment);

  // Marks the row booked ("B", BAZBOOKED) under its record lock.
  Status markBooked(const ExpectedPayment& payment, Date bookingDate);

  // Keeps for each member only the newest row (by ERSTELLD), and that only
  // when it is at most 365 days old; the others are deleted. Returns the
  // number of rows deleted.
  Result<int> clean(Date today);

 private:
  Result<ExpectedPayment> read() const;
  Status put(const ExpectedPayment& p);

  xbase::WorkArea& baz_;
};

}  // namespace zev::payments
