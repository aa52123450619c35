// Shared routines about members, clerks and mandants that read tables or the
// application's facts. Table arguments are the work areas of the permanently
// open tables (MITGLIED, MITGBANK, ZEVSTAM2); a routine that searches moves
// that table's record pointer and leaves it there unless it says otherwise.
// Texts are the program's UTF-8; the field accessors convert to and from the
// tables' code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "common/AppFacts.h"
#include "xbase/WorkArea.h"

namespace zev::common {

// The clerk text written into SACHB fields: the short clerk code, or the
// trimmed user id when long clerk codes are configured.
// Routine MAKESACHB.
std::string clerkText(const AppFacts& facts);

// The mandant code of a member number: its first character when that is one
// of the association's mandant codes, else "" (a blank field).
// Routine CHECKMANDANT.
std::string mandantOf(std::string_view cMitgnr, const std::vector<std::string>& cMDT);
// The same for the current member number of the facts.
std::string mandantOf(const AppFacts& facts);

// The short-form search key of a name: upper case of the trimmed text with
// "ß" "é" "á" "í" "ä" "ö" "ü" spelt "SS" "E" "A" "I" "AE" "OE" "UE"; every
// other character that is not a letter is dropped ("Müller-Lüdenscheidt" +
// "Hans" gives "MUELLERLUEDENSCHEIDTHANS"). KEYNAME is nameSearchKey(NAME + VNAME).
// Routine FSORT.
std::string nameSearchKey(std::string_view cText);

// Positions a table whose current order is keyed by the member number on
// the member's first row (the number is compared over the whole 12-place
// field, so "1234" does not find "12345"). True when found.
Result<bool> seekMemberNumber(xbase::WorkArea& area, std::string_view cMitgnr);

// The account holder of the member's MITGBANK row (first order), right-
// trimmed; "" when the member has no row. The table's order stays the first.
// Routine KONTOINHABER.
Result<std::string> accountHolder(xbase::WorkArea& mitgbank, std::string_view cMitgnr);

// The direct-debit state of the member's MITGBANK row (first order): KZLS
// "B" gives "gebucht", "R" "Rück-LS", blank "gültig", anything else "?";
// no row gives "gelöscht".
// Routine GETKZLS.
Result<std::string> directDebitState(xbase::WorkArea& mitgbank, std::string_view cMitgnr);

// The association names, one per mandant code: ZEVSTAM2 (order ZEVNR+MDT)
// is searched with cVnr + code; each row found adds its trimmed ZEVNAM. When
// a code equals the first character of the current member number, *nPos
// receives its zero-based place among the names (for a combo box); else
// *nPos is left alone. The record pointer of ZEVSTAM2 is restored.
// Routine GETVEREINNAMES.
Result<std::vector<std::string>> associationNames(xbase::WorkArea& zevstam2, const AppFacts& facts, int* nPos);

// The fee-class marker of the member record the area stands on: "< " +
// NEXTBKL + " >" when the next class is set, else "[ " + ALTBKL + " ]" when
// the old class is set, else four blanks.
// Routine ALTORNEU.
Result<std::string> feeClassMarker(const xbase::WorkArea& mitglied);

}  // namespace zev::common
