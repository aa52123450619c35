// The check before a direct-debit file is written: the limits the ISO
// schemas and the German banks set (ids of at most 35 characters, names of
// 70, a remittance text of 140, the SEPA character set, amounts above 0 and
// below one thousand million, the shapes of IBAN and BIC, the check digits
// of IBAN and creditor identifier, the address of a debtor outside the
// EEA). Every problem comes back as a German sentence that names the member,
// so the run can show the clerk the list instead of sending a file the bank
// rejects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "payments/sepa/DirectDebitDocument.h"

namespace zev::payments::sepa {

// Lengths the schemas allow: ids, names (also street and address lines),
// town, building number and postcode.
inline constexpr size_t kIdLength = 35;
inline constexpr size_t kNameLength = 70;
inline constexpr size_t kTownLength = 35;
inline constexpr size_t kPostalFieldLength = 16;

struct SepaProblem {
  std::string memberNumber;  // empty for a problem of the file itself
  std::string message;       // German; begins with "Mitgl.Nr. <number>: " for a member
};

struct CheckOptions {
  // The dues writer's own checks: a debit without the debtor's BIC ("BIC-Nr.
  // fehlt!") and a German IBAN with other than digits after the country
  // ("Fehlerhaftes Zeichen in IBAN-Nr.", instead of the general IBAN
  // message). The invoice writer sends a debit without BIC as IBAN only.
  bool duesWriterChecks = false;
};

// All problems of the document; empty when it can be written.
std::vector<SepaProblem> checkDocument(const DirectDebitDocument& document, const CheckOptions& options = {});

// The problems as one German text, one line each, at most `maxLines` lines
// (then "… und <n> weitere").
std::string problemText(const std::vector<SepaProblem>& problems, size_t maxLines = 20);

// Shapes
// A BIC of 8 or 11 characters as the schemas allow: "COBADEFFXXX".
bool isValidBic(std::string_view bic);
// An id as the German banks take it: 1 to 35 characters of the SEPA set
// without blanks.
bool isValidSepaId(std::string_view id);
// A SEPA creditor identifier: country, two check digits, a business code of
// three characters, the national identifier; the check digits are those of
// ISO 7064 MOD 97-10 over the national identifier and the country (the
// business code does not count). The message is German and names the id.
Status checkCreditorId(std::string_view creditorId);

}  // namespace zev::payments::sepa
