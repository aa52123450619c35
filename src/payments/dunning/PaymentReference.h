// The reference number of a payment slip (routine GETREFERENZ): 13 digits
// that stand for a member number, the last one a check digit by ISO 7064
// MOD 11,10, so that a transfer quoting it can be matched to the member.
//
// The member number (its used length, blanks around it removed) becomes 12
// digits: a number of digits only is filled up in front with "1" and zeros
// ("4711" -> "100000004711"); a number with one character that is not a
// digit has that character replaced by its two-digit character code first
// ("A12" -> "6512" -> "100000006512"). The check digit follows:
//
//   paymentReference("4711")  -> "1000000047112"
//   paymentReference("AB12")  -> error: two letters cannot be represented
//
// Every member number that fits the 12 digits gets 13 digits; one that
// does not (two or more non-digits, a character whose code has not two
// digits, a number with a letter that is 12 characters long, an empty one)
// is refused with the message the run shows:
//   "Referenz-Nr. für Mitglied >AB12< nicht bildbar"
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"

namespace zev::payments {

Result<std::string> paymentReference(std::string_view memberNumber);

// The check digit of ISO 7064 MOD 11,10 over a string of digits.
int mod1110CheckDigit(std::string_view digits);

// True for 13 digits whose last one is the check digit of the others.
bool isPaymentReference(std::string_view text);

}  // namespace zev::payments
