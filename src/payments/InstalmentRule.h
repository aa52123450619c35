// Routine RECHNERATE: the instalment a member pays from the yearly dues and
// the insurance premium, by the member's payment mode or, when the member
// pays by direct debit, by the debit rhythm of the bank record (which then
// also sets the payment mode).
//
//   Payment mode ZAHLMODUS: 0 yearly, 1 half-yearly, 2 quarterly, 3 monthly,
//   4 free amount. Debit rhythm ZAHLRYMS: "0" no debit, "1" yearly,
//   "2" half-yearly, "4" quarterly.
//
//   auto i = InstalmentRule::compute({.yearly = Money::fromEuro(120), .paymentMode = 3});
//   // i.amount 10.00, i.paymentMode 3, i.instalments true
#pragma once

#include <optional>

#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct InstalmentInput {
  Money yearly;                     // BTRG
  Money premium;                    // PRM1 of the member's RECHTSCH row, 0 without one
  bool insured = false;             // RECHTS: the premium is part of the instalment
  int paymentMode = 0;              // ZAHLMODUS
  bool instalments = false;         // KZRATE
  std::optional<char> bankRhythm;   // ZAHLRYMS of the bank record; nullopt: none
};

struct Instalment {
  Money amount;            // ZAHLRATE, rounded to the cent (half away from zero)
  int paymentMode = 0;     // ZAHLMODUS afterwards
  bool instalments = false;  // KZRATE afterwards
};

class InstalmentRule {
 public:
  // Base = yearly amount (+ premium when insured). Without a debit rhythm
  // ("0", blank, any unknown code or no bank record) the payment mode
  // divides the base by 1, 2, 4, 12 or 1 and modes 1 to 4 set the flag;
  // mode 0 clears it. With rhythm "1", "2" or "4" the base is divided by 1,
  // 2 or 4, the payment mode becomes 0, 1 or 2 and the flag stays.
  static Instalment compute(const InstalmentInput& in);

  // Recomputes ZAHLRATE, ZAHLMODUS and KZRATE of the member record the area
  // stands on (locked by the caller) from BTRG, RECHTS, the member's bank
  // record and the PRM1 of its insurance record. A member with payment mode
  // 4 (an amount typed by the clerk) keeps it. The orders and records of the
  // bank and insurance tables are restored.
  static Status recompute(xbase::WorkArea& mitglied, xbase::WorkArea& mitgbank, xbase::WorkArea& rechtsch);

  // The debit rhythm of the member's bank record; nullopt without one.
  static Result<std::optional<char>> bankRhythm(xbase::WorkArea& mitgbank, std::string_view mitgnr);
  // PRM1 of the member's insurance record; 0 without one.
  static Result<Money> premiumOf(xbase::WorkArea& rechtsch, std::string_view mitgnr);
};

}  // namespace zev::payments
