// The expected payments of the reminder and invoice runs (`BAZ`) as the
// statement booking asks for them: by the 13-digit reference number printed
// on the reminder or invoice, and by member. The statement booking does not
// read `BAZ` itself; whoever opens the booking hands in these look-ups (the
// dialog plugs in the table of expected payments). Without them the rules
// that need an expected payment find nothing and matched credits are booked
// against the member's open amounts only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "payments/ExpectedPayments.h"

namespace zev::payments::booking {

// One expected payment, as the reminder and invoice runs store it.
using ExpectedPayment = payments::ExpectedPayment;

// The seam to the table of expected payments. Each function may be empty
// (nothing is expected then).
struct ExpectedPaymentLookup {
  std::function<Result<std::optional<ExpectedPayment>>(const std::string& reference)> byReference;
  std::function<Result<std::optional<ExpectedPayment>>(const std::string& memberNumber)> byMember;
  // Marks the member's expected payment booked ("B", booked on `date`).
  std::function<Status(const std::string& memberNumber, Date date)> markBooked;

  bool present() const { return static_cast<bool>(byReference) || static_cast<bool>(byMember); }
};

}  // namespace zev::payments::booking
