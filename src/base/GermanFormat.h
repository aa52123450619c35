// Numbers, amounts and dates in German conventions.
//
// Pictures are the dBASE ones: "9" (or "#") a digit, "." the decimal point,
// "," a thousands separator (shown only between digits), other characters
// copied; a leading function "@E" exchanges point and comma ("@E 9999.99"
// shows 1234,50), "@Z" leaves a zero blank, "@B" aligns left. A number too
// wide for its picture shows "*" in every place but the decimal separator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Money.h"
#include "base/Status.h"

namespace zev {

// A number formatted with a picture; rounds half away from zero to the
// picture's decimals.
std::string formatPicture(const Decimal& value, std::string_view picture);
inline std::string formatPicture(Money value, std::string_view picture) {
  return formatPicture(value.toDecimal(), picture);
}
// dBASE STR(n, width, decimals): right-aligned, "*" in every place when too wide.
std::string formatStr(const Decimal& value, int width, int decimals = 0);
// The plain number with a decimal comma: "-1234,5".
std::string formatDecimalComma(const Decimal& value);

// A number typed the German way: "1.234,50", "12,5", "-3", "+0,99", ",5".
// Points may only separate groups of three digits, so "12.50" (a point typed
// as decimal separator) is refused rather than read as 1250. Blank text is 0.
std::optional<Decimal> parseGermanDecimal(std::string_view text);
// An amount in euro: a German number with at most two decimals (more are
// refused unless they are zeros). The message names the text in German.
Result<Money> parseAmount(std::string_view text);
// Booking fields refuse amounts of 10000 or more in either direction.
Status checkBookingAmount(Money amount);
// parseAmount followed by checkBookingAmount.
Result<Money> parseBookingAmount(std::string_view text);
inline constexpr const char* kAmountOutOfRange = "Wert zu groß oder zu klein.";

// The whole number at the start of a text, as dBASE VAL() reads it: blanks,
// an optional sign and the digits ("12 Sekunden" gives 12, "abc" gives 0).
int64_t leadingInteger(std::string_view text);

// "dd.mm.yyyy"; "  .  .    " for the empty date.
inline std::string formatGermanDate(Date d) { return d.toGerman(); }
// "dd.mm.yyyy", "d.m.yy", ...; two-digit years fall into the hundred years that
// begin 80 years before currentYear; blank text is the empty date.
Result<Date> parseGermanDate(std::string_view text, int currentYear);

// "Januar" ... "Dezember"; "" outside 1..12.
std::string germanMonthName(int month);
// "Sonntag" ... "Samstag" for the dBASE day of week (1 = Sunday); "" otherwise.
std::string germanWeekdayName(int dayOfWeek);

}  // namespace zev
