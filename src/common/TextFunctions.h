// Shared text routines. The program's text is UTF-8; characters are counted
// as characters, not bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Decimal.h"

namespace zev::common {

// The number right-aligned in nLen places with nDec decimals and leading zeros;
// a minus sign stands in front of the zeros (-5 in five places: "-0005").
// Too wide for nLen: nLen times "*".
// Routine STRZERO.
std::string zeroPadded(const Decimal& n, int nLen = 10, int nDec = 0);
inline std::string zeroPadded(int64_t n, int nLen = 10, int nDec = 0) { return zeroPadded(Decimal::fromInt(n), nLen, nDec); }

// The characters of the trimmed text that occur in cAllowed, in order.
// Routine CHARONLY.
std::string keepChars(std::string_view cAllowed, std::string_view cText);
// The text without any of the characters of cChars.
// Routine CHARREM.
std::string removeChars(std::string_view cChars, std::string_view cText);

// An upper-case name in mixed case: "MÜLLER-LÜDENSCHEIDT VON DER HEIDE" gives
// "Müller-Lüdenscheidt von der Heide".
// Routine LETTER_TO_LOW.
std::string mixedCaseName(std::string_view cName);

// Upper case with the German letters spelt out: "ä" "ö" "ü" "Ä" "Ö" "Ü" "ß" "é"
// "á" "è" "à" "&" become "AE" "OE" "UE" "AE" "OE" "UE" "SS" "E" "A" "E" "A" "u".
// Routine UPPERLETTER.
std::string upperSpelledOut(std::string_view cText);

// Repairs German umlauts of UTF-8 text that was once read as Windows text and
// converted again ("MÃ¼ller" becomes "Müller"): the two-character forms of
// "ä" "ö" "ü" "Ä" "Ö" "Ü" "ß" become those letters; other text is unchanged.
// Routine UTF8TOANSI.
std::string repairUmlauts(std::string_view cText);

// Upper case of ASCII and the Latin-1 letters ("é" gives "É"), as the Windows
// code page knows it; "ß" stays.
std::string toUpperText(std::string_view text);

}  // namespace zev::common
