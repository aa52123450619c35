// Turns report values into the text a layout shows.
//
// Formats (the item's "format"):
// - numbers: dBASE pictures ("@E 99999.99", "999", "@Z 9,999.99"), or German
//   patterns with a decimal comma and point grouping ("#.##0,00", "0",
//   "#.##0,00 €"); without a format the plain number with a decimal comma;
// - dates: patterns of d, dd, dddd, M, MM, MMMM, yy, yyyy ("dd.MM.yyyy",
//   "d. MMMM yyyy"); without a format "dd.mm.yyyy", nothing for an empty date;
// - logicals: "true text;false text" ("Ja;Nein"); without a format "J"/"N";
// - texts: "@!" upper case; texts are right-trimmed, and the euro escapes of
//   the program's work tables ("\E_RR\", "\E\") become the euro sign; the
//   letters' marker "!noheader!" is never printed (layouts test it in "if").
#pragma once

#include <string>
#include <string_view>

#include "report/ReportValue.h"

namespace zev::report {

class ValueFormatter {
 public:
  static std::string format(const ReportValue& value, std::string_view format);
  // True when the format is one of the kinds above.
  static bool isValidFormat(std::string_view format);
  // A German number pattern ("#.##0,00") applied to a decimal.
  static std::string formatNumberPattern(const Decimal& value, std::string_view pattern);
  static std::string formatDatePattern(zev::Date date, std::string_view pattern);
  // Text with the euro escapes replaced and trailing blanks removed.
  static std::string cleanText(std::string_view text);
  // The plain number with a decimal comma and no grouping ("-1234,50").
  static std::string plainNumber(const Decimal& value);

 private:
  static bool isPicture(std::string_view format);
  static bool isNumberPattern(std::string_view format);
  static bool isDatePattern(std::string_view format);
};

}  // namespace zev::report
