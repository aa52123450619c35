// The open-items list of a reminder or dues-invoice letter (routine
// BildeOPListe) and the payer name of its payment slip.
//
// One line per part of the control row that is not zero, in this order:
// "Aufnahmegebühr", "Mahngebühr(en)", the caption of fee 1, of fee 2,
// "Spezielle Kosten", "Rückstände Vorjahr(e)" (older years owed) or
// "Guthaben Vorjahr(e)" (older years in credit), "Rechtsschutzprämie(n)",
// "Beitrag <year>", and "Summe" when there are at least two lines. The
// letter table has room for 9 lines; more stop the letter with
// "Mehr als 9 offene Posten bei Mitglied >1000042<".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Money.h"
#include "base/Status.h"
#include "payments/dunning/DunningAmounts.h"

namespace zev::payments::dunning {

struct OpenItem {
  std::string text;
  Money amount;
};

struct OpenItemCaptions {
  std::string fee1 = "Gebühr 1";  // the association's caption of fee 1
  std::string fee2 = "Gebühr 2";
};

// `amounts` with the run's fee in `dunning`; `total` = ALLSUM.
Result<std::vector<OpenItem>> openItems(const std::string& memberNumber, const DunningAmounts& amounts, Money total,
                                        int year, const OpenItemCaptions& captions);

// The payer name of the slip: "Surname, First name"; first name first
// when the association writes it so; longer than 40 characters:
// "Surname, F.".
std::string payerName(const std::string& surname, const std::string& firstName, bool firstNameFirst);

}  // namespace zev::payments::dunning
