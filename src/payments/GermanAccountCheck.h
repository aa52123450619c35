// The check-digit methods of German account numbers, as the Bundesbank
// publishes them, through the ktoblzcheck library. The method of a bank
// code is the column "Prüfziffermethode" of the loaded directory (ZEVBLZ
// PRUEFZIFF): the library's own bank data are years old, so only its
// per-method checks are used. Methods the library does not know (the
// newest ones) give Unchecked, never a refusal.
//
//   auto r = GermanAccountCheck::check("0532013000", "13");   // Outcome::Valid
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

class GermanAccountCheck {
 public:
  enum class Outcome {
    Valid,
    Invalid,    // the check digit does not fit
    Unchecked,  // no method, or a method the library does not implement
  };

  // The account number (digits, blanks and leading zeros allowed, at most
  // 10 significant digits) under the check method (two characters).
  // `blz` is handed to the methods that look at the bank code as well.
  static Outcome check(std::string_view konto, std::string_view method, std::string_view blz = "00000000");

  // The same with the method of the bank code in the loaded directory
  // (ZEVBLZ PRUEFZIFF); Unchecked for a bank code that is not there.
  static zev::Result<Outcome> checkWithDirectory(xbase::WorkArea& zevblz, std::string_view blz, std::string_view konto);

  // "Kontonummer <konto> ist für BLZ <blz> ungültig (Prüfziffermethode <method>)."
  static std::string invalidMessage(std::string_view konto, std::string_view blz, std::string_view method);
};

}  // namespace zev::payments
