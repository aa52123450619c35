// The pre-notification of a debit run: the debtor is told before a debit
// what will be collected, and one notice covers a series of equal debits.
// So the run lists only the members whose debit differs from the last one
// they paid: a first debit, another amount (a new rate, another rhythm,
// arrears or fees), or another mandate or account.
//
// The last debit of a member is its newest booked control row ("B") in
// `LSCONTRL`, read before the run replaces its slot.
#pragma once

#include <map>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments::debit {

struct PreviousDebit {
  Date created;
  Money amount;
  std::string iban, mandateSequence;
};

struct DebitToNotify {
  std::string memberNumber;
  std::string reason;  // "erste Lastschrift", "Betrag 30,00 EUR statt 25,00 EUR", "Mandat/Konto geändert"
  Money amount;
};

class PreNotification {
 public:
  // The newest booked debit of each member of the mandant.
  static Result<std::map<std::string, PreviousDebit>> previousDebits(xbase::WorkArea& lscontrl,
                                                                      const std::string& mandant);
  // Why this debit needs a notice; "" when it repeats the last one. A
  // mandate signed after the last debit counts as a new mandate.
  static std::string reason(const PreviousDebit* previous, Money amount, const std::string& iban,
                            const std::string& mandateSequence, Date mandateSigned);
};

}  // namespace zev::payments::debit
