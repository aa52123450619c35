// Field ":86:" of an MT940 entry (the information to the account owner)
// read into the entry: the German structured form "166?00GUTSCHRIFT?10…
// ?20EREF+…?32Name" with its business transaction code and subfields, or
// free text when a bank writes none.
//
// Line breaks. Banks wrap the field at 65 characters per line, anywhere,
// even inside a word or a subfield number. A full line of 65 characters
// continues directly on the next line. A line of 64 characters lost its
// last character, a blank, to a program that trims line ends; the blank is
// put back. Shorter lines of free text are text lines (joined with a
// blank); shorter lines of a structured field continue directly, since
// only the subfields carry meaning there.
//
// Remittance. The subfields ?20–?29 and ?60–?63 are pieces of at most 27
// characters. A full piece continues directly in the next one; after a
// shorter piece the bank ended a word or an item (it cuts the blanks at a
// piece's end), so a blank joins them. The joined text is split at the SEPA
// keywords (EREF+, KREF+, MREF+, CRED+, DEBT+, SVWZ+, ABWA+, ABWE+, …). A
// reference value runs over full pieces and ends with its first short
// piece; text after it that no keyword claims belongs to the purpose, as
// does everything after "SVWZ+".
#pragma once

#include <string>
#include <vector>

#include "payments/statements/StatementEntry.h"

namespace zev::payments::statements {

// One line of the field as it stood in the file (the first without ":86:").
struct DetailLine {
  std::string text;
  int number = 0;  // line number in the file
};

class TransactionDetails {
 public:
  // Reads the field's lines into the entry (codes, texts, counterparty,
  // references).
  static void read(const std::vector<DetailLine>& lines, StatementEntry& entry);

  // The field's lines joined by the line-break rule above.
  static std::string joinLines(const std::vector<DetailLine>& lines, bool structured);

  // Splits a remittance made of subfield pieces into the entry's
  // references and purpose, and keeps the pieces and their joined text.
  static void readRemittance(const std::vector<std::string>& pieces, StatementEntry& entry);
};

}  // namespace zev::payments::statements
