// A credit of a bank statement booked at the member dialog's booking page:
// the statement booking's "&Buchen" with one row hands the credit over to
// the window that takes it (the member dialog, a StatementCreditDesk), which
// shows the member with the amount entered; after the clerk has saved the
// booking there, `booked` marks the statement row.
#pragma once

#include <functional>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"

namespace zev::payments {

struct StatementCredit {
  std::string memberNumber;
  std::string route;  // the payment route of the statement's account
  Date bookingDate;
  Money amount;
};

class StatementCreditDesk {
 public:
  virtual ~StatementCreditDesk() = default;
  // Takes the credit to be booked; an error when it cannot.
  virtual Status bookStatementCredit(const StatementCredit& credit, std::function<void()> booked) = 0;
};

}  // namespace zev::payments
