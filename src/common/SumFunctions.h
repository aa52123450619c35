// Sums of what a member owes: the open amounts of the member record and of
// the insurance record ("Summe OP"), the open premiums, and the open service
// invoices. Amounts are exact cents; the "@E 99999.99" texts have a decimal
// comma and are written in full when the picture is too narrow.
#pragma once

#include <string>
#include <string_view>

#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::common {

// The open-amount fields of the member record and of the insurance record
// that make up the open total.
inline constexpr const char* kMemberOpenFields[] = {"OBTRG",  "OBTRG1",  "OBTRG2",  "OBTRG3", "OBTRGNEXT",
                                                    "OAUFNG", "OMAHNG", "ONACHG1", "ONACHG2", "OALLG"};
inline constexpr const char* kPremiumOpenFields[] = {"OPRM1", "OPRM2", "OPRM3", "OPRM4", "OPRMNEXT"};

// The open total ("Summe OP") of the records the two areas stand on:
// OBTRG + OBTRG1 + OBTRG2 + OBTRG3 + OBTRGNEXT + OAUFNG + OMAHNG + ONACHG1 +
// ONACHG2 + OALLG of MITGLIED plus the open premiums of RECHTSCH. The caller
// positions both tables; an insurance table at its end (no record for the
// member) adds nothing. Positive when the member owes money.
Result<Money> openAmountsTotal(const xbase::WorkArea& mitglied, const xbase::WorkArea& rechtsch);
// OPRM1 + OPRM2 + OPRM3 + OPRM4 + OPRMNEXT of the insurance record.
// Routine SUMMEOPRM.
Result<Money> openPremiumsTotal(const xbase::WorkArea& rechtsch);
// Searches the member's insurance record (first order of RECHTSCH), then the
// same total as SUMMEOBG over the member record the caller positioned, as
// text "@E 99999.99".
// Routine SUMMEOP.
Result<std::string> openAmountsText(const xbase::WorkArea& mitglied, xbase::WorkArea& rechtsch, std::string_view cMitgnr);

// OBRUTTO + OMAHN over the member's RECHNUNG rows (open service invoices and
// their reminder fees), searched in the current order when it is keyed by
// the member number, else in the first order (the order is restored; the
// record pointer is left after the member's rows).
// Routine SUMRECHNUNG.
Result<Money> invoiceTotal(xbase::WorkArea& rechnung, std::string_view cMitgnr);
// The same sum over the first order as text "@E 99999.99"; the order and
// record position of RECHNUNG are restored; a member without rows gives
// "    0,00".
// Routine SUMMEREOP.
Result<std::string> invoiceTotalText(xbase::WorkArea& rechnung, std::string_view cMitgnr);

// An amount with the picture "@E 99999.99" (8 places, decimal comma, not
// trimmed); wider amounts are written in full instead of asterisks.
std::string amountPicture(Money amount);

}  // namespace zev::common
