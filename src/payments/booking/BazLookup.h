// The look-ups of the statement booking over the table of expected transfers
// `BAZ` that the reminder and invoice runs write: by reference, by member,
// and the mark "booked". The work area is the caller's and must stay open
// while the look-up is used.
#pragma once

#include "payments/booking/ExpectedPayments.h"
#include "xbase/WorkArea.h"

namespace zev::payments::booking {

ExpectedPaymentLookup bazLookup(xbase::WorkArea& baz);

}  // namespace zev::payments::booking
