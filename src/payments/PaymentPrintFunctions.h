// The payment functions that report layouts call in their expressions,
// registered under the names the layouts use: OUTPUTIBAN(field name,
// value, length) prints an IBAN, masked but for its last five places when
// the association prints IBANs masked (setting UPD24 "J").
//
//   xbase::expr::FunctionRegistry reg;
//   ZEV_RETURN_IF_ERROR(PaymentPrintFunctions::registerWith(reg, upd24 == "J"));
//   // layout field: OUTPUTIBAN("IBANNR", IBANNR, 27)
#pragma once

#include "base/Status.h"
#include "xbase/expr/FunctionRegistry.h"

namespace zev::payments {

class PaymentPrintFunctions {
 public:
  static Status registerWith(xbase::expr::FunctionRegistry& registry, bool maskIban);
};

}  // namespace zev::payments
