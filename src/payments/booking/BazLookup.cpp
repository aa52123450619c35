#include "payments/booking/BazLookup.h"

#include "payments/ExpectedPayments.h"

namespace zev::payments::booking {

ExpectedPaymentLookup bazLookup(xbase::WorkArea& baz) {
  ExpectedPaymentLookup l;
  l.byReference = [&baz](const std::string& reference) {
    return payments::ExpectedPayments(baz).findByReference(reference);
  };
  l.byMember = [&baz](const std::string& memberNumber) {
    return payments::ExpectedPayments(baz).findByMember(memberNumber);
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
