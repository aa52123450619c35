// The association's payment routes (`TABELLE` type "ZWEG"): a route code and
// the account numbers (or IBANs) of that route, separated by ";". A
// statement's account must belong to one of them.
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"
#include "payments/statements/AccountId.h"
#include "xbase/WorkArea.h"

namespace zev::payments::booking {

struct PaymentRoute {
  std::string code;
  std::vector<std::string> accounts;
};

class PaymentRoutes {
 public:
  static Result<PaymentRoutes> load(xbase::WorkArea& tabelle);
  void add(PaymentRoute route) { routes_.push_back(std::move(route)); }
  // The code of the route holding the account (by IBAN or by account
  // number, leading zeros aside); "" when none does.
  std::string routeOf(const statements::AccountId& account) const;

 private:
  std::vector<PaymentRoute> routes_;
};

}  // namespace zev::payments::booking
