#include "payments/dunning/TransferAllocation.h"

#include <algorithm>

namespace zev::payments::dunning {
namespace {

struct Part {
  const char* kind;
  const char* openField;
  bool premium;
  Money ExpectedPayment::*amount;
};

// The order in which money pays the open items.
constexpr Part kOrder[] = {
    {"05", "OMAHNG", false, &ExpectedPayment::dunning},   {"02", "OAUFNG", false, &ExpectedPayment::admission},
    {"03", "ONACHG1", false, &ExpectedPayment::fee1},     {"04", "ONACHG2", false, &ExpectedPayment::fee2},
    {"09", "OALLG", false, &ExpectedPayment::special},    {"08", "OBTRG3", false, &ExpectedPayment::dues3},
    {"13", "OPRM4", true, &ExpectedPayment::premium3},    {"07", "OBTRG2", false, &ExpectedPayment::dues2},
    {"12", "OPRM3", true, &ExpectedPayment::premium2},    {"06", "OBTRG1", false, &ExpectedPayment::dues1},
    {"11", "OPRM2", true, &ExpectedPayment::premium1},    {"10", "OPRM1", true, &ExpectedPayment::premium},
    {"01", "OBTRG", false, &ExpectedPayment::dues},
};

}  // namespace

TransferAllocation allocateTransfer(const ExpectedPayment& e, Money received) {
  TransferAllocation a;
  a.asExpected = received == e.total();
  Money left = received;
  if (!a.asExpected) {
    for (const Part& p : kOrder) {
      const Money amount = e.*p.amount;
      if (amount < Money()) left -= amount;
    }
  }
  Money currentDues;
  for (const Part& p : kOrder) {
    const Money amount = e.*p.amount;
    Money paid = amount;
    if (!a.asExpected && amount > Money()) {
      paid = std::clamp(left, Money(), amount);
      left -= paid;
      a.arrears += amount - paid;
    }
    if (std::string_view(p.kind) == "01") currentDues = paid;
    if (!paid.isZero() && std::string_view(p.kind) != "01") a.parts.push_back({p.kind, p.openField, p.premium, paid});
  }
  if (!a.asExpected && left > Money()) a.credit = left;
  // The current dues last, with the credit: one journal row.
  if (!(currentDues + a.credit).isZero()) a.parts.push_back({"01", "OBTRG", false, currentDues + a.credit});
  return a;
}

}  // namespace zev::payments::dunning
