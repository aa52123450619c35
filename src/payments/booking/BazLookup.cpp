#include "payments/booking/BazLookup.h"

#include "payments/ExpectedPayments.h"

namespace zev::payments::booking {

namespace {

ExpectedPayment asBooking(const payments::ExpectedPayment& p) {
  ExpectedPayment e;
  e.memberNumber = p.memberNumber;
  e.reference = p.reference;
  e.state = p.kind.empty() ? ' ' : p.kind[0];
  // The parts in the order of the journal kinds 01 to 13.
  e.parts = {p.dues,  p.admission, p.fee1,    p.fee2,     p.dunning,  p.dues1,   p.dues2,
             p.dues3, p.special,   p.premium, p.premium1, p.premium2, p.premium3};
  return e;
}

Result<std::optional<ExpectedPayment>> asBooking(const Result<std::optional<payments::ExpectedPayment>>& found) {
  if (!found) return found.status();
  if (!*found) return std::optional<ExpectedPayment>();
  return std::optional<ExpectedPayment>(asBooking(**found));
}

}  // namespace

ExpectedPaymentLookup bazLookup(xbase::WorkArea& baz) {
  ExpectedPaymentLookup l;
  l.byReference = [&baz](const std::string& reference) {
    return asBooking(payments::ExpectedPayments(baz).findByReference(reference));
  };
  l.byMember = [&baz](const std::string& memberNumber) {
    return asBooking(payments::ExpectedPayments(baz).findByMember(memberNumber));
  };
  l.markBooked = [&baz](const std::string& memberNumber, Date date) -> Status {
    payments::ExpectedPayments rows(baz);
    ZEV_ASSIGN_OR_RETURN(auto found, rows.findByMember(memberNumber));
    if (!found) return Status::ok();
    return rows.markBooked(*found, date);
  };
  return l;
}

}  // namespace zev::payments::booking
