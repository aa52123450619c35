// Texts handed to the bank: the SEPA character set and the replacement of
// German umlauts and a few accented letters that comes before the check.
#pragma once

#include <string>
#include <string_view>

namespace zev::payments {

// The characters a SEPA text may contain (the blank included).
inline constexpr std::string_view kSepaZeichen =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/-?:().,'+";

// The first character of the right-trimmed text that is not in the SEPA
// character set (as UTF-8, "ä" stays "ä"), or a single blank when every
// character is allowed (also for an empty text).
// Routine SEPAZEICHEN.
std::string firstNonSepaChar(std::string_view cText);

// The account holder's replacement: "ä" "ö" "ü" "Ä" "Ö" "Ü" "ß" "á" "à" "&"
// "É" "'" "È" "Ó" "é" "è" become "ae" "oe" "ue" "AE" "OE" "UE" "ss" "a" "a"
// "u" "E" (removed) "E" "O" "e" "e". An "ss" made from "ß" is written "SS"
// when it stands at the second place and the character after it is upper
// case, or when the character before it is upper case ("STRAßE" gives
// "STRASSE", "Weiß" gives "Weiss").
// Routine ERSETZEUMLAUT.
std::string replaceUmlauts(std::string_view cText);

// The shorter replacement of the account check run, whose results are
// capitals: "ä" "ö" "ü" "Ä" "Ö" "Ü" "ß" "é" "á" "è" "à" "&" become "AE" "OE"
// "UE" "AE" "OE" "UE" "SS" "E" "A" "E" "A" "u"; everything else stays
// ("Müller & Söhne" gives "MUEller u SOEhne").
// Routine ERSETZEUMLAUTPRUEFUNG.
std::string replaceUmlautsForCheck(std::string_view cText);

// A text as it may go into a bank file: the account holder's replacement
// above first, then the remaining Latin letters without their accents ("ç"
// "ñ" "ø" "ł" "š" give "c" "n" "o" "l" "s", "æ" "œ" give "ae" "oe"), a few
// signs by their nearest allowed one ("€" gives "EUR", quotation marks an
// apostrophe, "_" and dashes a hyphen, ";" a comma, brackets parentheses),
// and every other character outside the SEPA set a blank. The result holds
// only characters of kSepaZeichen.
std::string toSepaText(std::string_view text);

// Whether every character of the text is in the SEPA character set.
bool isSepaText(std::string_view text);

}  // namespace zev::payments
