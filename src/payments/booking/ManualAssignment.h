// Window MT940_BUCHEN: the treasurer assigns a statement row to a member by
// hand (or confirms the assignment shown). The row takes the member's
// number, name and direct-debit mark and the rule "H"; the payer's IBAN and
// name are remembered for the member, so that the next statement's entries
// from that account are assigned to the member first.
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Status.h"
#include "payments/booking/ExpectedPayments.h"
#include "payments/booking/StatementTables.h"

namespace zev::payments::booking {

// "Mitglied nicht gefunden: <number>" when there is no such member; a row
// already booked is refused.
Status assignByHand(StatementTables& tables, uint32_t recNo, const std::string& memberNumber,
                    const std::string& clerk, Date today, const ExpectedPaymentLookup& expected = {});

}  // namespace zev::payments::booking
