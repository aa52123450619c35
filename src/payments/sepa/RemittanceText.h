// The unstructured remittance text of a debit (`Ustrd`): in the SEPA
// character set and at most 140 characters, however long the lines of the
// debit run are (member number and period, fees, arrears, two extra lines of
// 40 characters: up to about 185 characters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::payments::sepa {

inline constexpr size_t kRemittanceLength = 140;

// The text in the SEPA character set (toSepaText) within 140 characters.
// A longer text is cut at the last separator (", " or a blank) that lies
// within the last 40 characters of the limit, so that no amount or word is
// cut in half, or hard at 140 when there is none; blanks and commas at the
// end are removed. The lines at the start (member number, period, amounts)
// always survive; what gets shortened is the end (the extra lines).
std::string fitRemittanceText(std::string_view text);

// The lines joined with ", " (empty lines left out), then fitted as above:
// the remittance text `VZWECK` of a control row.
std::string joinRemittanceLines(const std::vector<std::string>& lines);

}  // namespace zev::payments::sepa
