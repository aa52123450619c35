// IBANs (ISO 13616): the German IBAN formed from bank code and account
// number, its splitting back into the two, the MOD 97-10 check digits of
// ISO 7064, the check of an IBAN of any registered country, and the grouped
// form in blocks of four. Every IBAN rule of the program lives here; the
// account-number check methods of the German banks will join them.
//
//   auto iban = makeIban("37040044", "532013000");   // "DE89370400440532013000"
//   auto shown = groupedIbanOf("532013000", "37040044"); // "DE89 3704 0044 0532 0130 00"
//   Status s = checkIban("DE89 3704 0044 0532 0130 00");
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"

namespace zev::payments {

// The German texts of the bank dialog for a bank code or account number
// that cannot become an IBAN.
inline constexpr const char* kBlzFehlerhaft = "Bankleitzahl fehlt oder ist fehlerhaft.";
inline constexpr const char* kKontoFehlerhaft = "Kontonummer fehlt oder ist fehlerhaft (max. 10-stellig).";

// The German IBAN without blanks from the bank code (8 digits, above 0) and
// the account number (digits only, above 0, at most 10 significant digits;
// leading zeros and surrounding blanks are allowed: "000012345678").
// Routine CREATEIBAN.
Result<std::string> makeIban(std::string_view cBlz, std::string_view cKonto);
// The same IBAN in groups of four separated by one blank (27 characters).
// Routine BILDEIBANNR.
Result<std::string> groupedIbanOf(std::string_view cKonto, std::string_view cBlz);

// Bank code and account number of a German IBAN (blanks allowed).
struct GermanAccount {
  std::string blz;    // 8 digits
  std::string konto;  // 10 digits with leading zeros
};
Result<GermanAccount> splitGermanIban(std::string_view iban);

// The two check digits for a country code and a BBAN (letters count as
// 10..35): 98 minus the remainder of BBAN + country + "00" modulo 97.
// Refuses characters other than digits and letters A to Z.
Result<std::string> ibanCheckDigits(std::string_view country, std::string_view bban);

// The remainder modulo 97 of a long decimal number given as digits, taken
// in pieces of eight digits behind the two-digit remainder carried so far.
int mod97(std::string_view digits);

// The IBAN in upper case without blanks.
std::string compactIban(std::string_view iban);
// The IBAN in groups of four characters separated by one blank.
std::string groupIban(std::string_view iban);

// Checks an IBAN as typed (blanks allowed, letters in either case): known
// country, its length, only digits and letters, the check digits; German
// IBANs have digits only after the country code. The message is German and
// names the IBAN.
Status checkIban(std::string_view iban);

// The length of an IBAN of the country (ISO 13616 registry); 0 when the
// country is not known.
int ibanLength(std::string_view country);

// An IBAN the clerk typed, checked against the bank code and account number
// of the same record. The typed IBAN must pass CheckIban (length of its
// country, MOD 97) or it is refused. A German IBAN is then compared with
// the one formed from bank code and account (when both are given): a
// difference is a typing error in one of them, so the clerk is asked.
struct TypedIban {
  enum class Kind {
    Refused,  // message: why (CheckIban's text)
    Differs,  // message: the Yes/No question; formed: the IBAN from bank code and account
    Agrees,   // the typed IBAN is the formed one, or nothing to compare with
  };
  Kind kind = Kind::Agrees;
  std::string iban;    // the typed IBAN in groups of four
  std::string formed;  // in groups of four; empty when it could not be formed
  std::string message;
};
TypedIban checkTypedIban(std::string_view typed, std::string_view blz, std::string_view konto);

// The SEPA creditor identifier ("Gläubiger-ID"): country (2 letters), check
// digits (2), business code (3 letters or digits, not part of the check),
// national identifier; the check digits are the MOD 97-10 digits of the
// national identifier followed by the country, as for an IBAN. German
// identifiers have 18 characters ("DE98ZZZ09999999999"). The message is
// German and names the identifier.
Status checkCreditorId(std::string_view glid);

// Routine OUTPUTIBAN: a field value as a report prints it, cut or padded to
// `length` (0: as it is). With maskIban (the association setting UPD24 "J")
// and a field name containing "IBANNR", every non-blank character before
// the last five places of the IBAN is printed as "X":
// "DE89 3704 0044 0532 0130 00" gives "XXXX XXXX XXXX XXXX XX30 00".
std::string printedIban(std::string_view fieldName, std::string_view value, int length, bool maskIban);

}  // namespace zev::payments
