// The data keywords: "#" followed by a field name of the field dictionary
// MITGLDF stands for that field of the member's record in the table the row
// names (DBFNAME). The dictionary's rows of the second person (MIPERSON)
// come first, then the others, each in table order.
//
// The value of a data keyword: text as stored; a number with the field's
// decimals and a decimal comma, written in full whatever its size
// (1234.5 in a field with two decimals gives "1234,50"); a date as
// "dd.mm.yyyy" (the empty date gives nothing); a logical as "Ja" or "Nein";
// then trimmed. A field whose name contains "IBANNR" prints masked when
// the association says so (OUTPUTIBAN). An empty value takes the character
// after the keyword with it. A field the table lacks ("Unbekannter
// Datenbezug: >TABLE->FIELD<") or of a type other than C, N, D, L
// ("Unbekannter Datentyp in Zeile: >line<") leaves the keyword in the text
// and is reported.
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"
#include "letters/Keyword.h"
#include "letters/KeywordList.h"
#include "xbase/WorkArea.h"

namespace zev::letters {

struct DataField {
  std::string table;  // DBFNAME, upper case
  std::string name;   // FIELD_NAME, upper case
};

// The rows of MITGLDF (deleted rows and rows without a field name left
// out): MIPERSON rows first, then the others, each in the table's record
// order. The area is set to its natural order and its record pointer moves.
Result<std::vector<DataField>> readFieldDictionary(xbase::WorkArea& mitgldf);

Keyword dataKeyword(const DataField& field);

// Appends a data keyword for every field (a keyword listed already keeps
// its first meaning).
Status addDataKeywords(KeywordList& keywords, const std::vector<DataField>& fields);

}  // namespace zev::letters
