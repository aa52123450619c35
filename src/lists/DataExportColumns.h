// The columns of the member data export ("Export Daten", DATENEXPORT): the
// clerk's field list ("NAME;VNAME;RECHTSCH->EINTR;EIGENTUM->OBJEKT") turned
// into columns with type, width and header, and the header line.
//
// A bare name (or "DUMMY->" name) is a field of MITGLIED; "RECHTSCH->",
// "MIPERSON->", "MITGBANK->", "RBRAKTE->", "MAHNB->", "MITGVERW->",
// "JOURNAL->", "HISTORIE->", "ZEVSEPA->", "EIGENTUM->" and "BERATUNG->"
// name a field of that table. Beside the fields: XANREDE and XANREDE2 (the
// member's and the second person's salutation), SUMOBG and SUMOPRM (the
// open total and the open premiums), MNDTFOLGE (the mandate reference,
// header "MANDATSREFERENZ") and EIGENTUM->OBJEKT (one column per property
// of the member with the most, headers "OBJEKT", "OBJEKT01", ...). Names
// that are none of these are left out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/FieldDef.h"

namespace zev::lists {

struct FieldListEntry {
  std::string table;  // upper case; "MITGLIED" for bare names
  std::string field;  // upper case
};

enum class DataColumnKind { Field, Salutation, SecondSalutation, OpenTotal, OpenPremiums, MandateReference, Property };

struct DataExportColumn {
  DataColumnKind kind = DataColumnKind::Field;
  std::string table;
  std::string field;
  char type = 'C';
  int width = 0;     // characters (dates at least 10)
  int decimals = 0;
  std::string header;
  int property = 0;  // Property: 0 for the first property, 1 for the second, ...
};

// The entries of a field list, split at the separator (blank entries dropped).
std::vector<FieldListEntry> parseFieldList(std::string_view list, std::string_view separator);

// The entry of a field of the field dictionary (MITGLDF's DBFNAME and
// FIELD_NAME): the bare name for the member table, else table + "->" + name.
std::string fieldListEntryOf(std::string_view table, std::string_view field);

// The entries joined by the separator.
std::string joinFieldList(const std::vector<std::string>& entries, std::string_view separator);

// The table a prefix names ("" when it is none the export knows).
std::string exportTableOfPrefix(std::string_view prefix);

// The field definition of table.field, std::nullopt when the table has no
// such field.
using FieldLookup = std::function<std::optional<xbase::FieldDef>(const std::string& table, const std::string& field)>;

// `maxProperties` is the largest number of properties of one member (only
// asked when EIGENTUM->OBJEKT is chosen).
std::vector<DataExportColumn> dataExportColumns(const std::vector<FieldListEntry>& entries, const FieldLookup& lookup,
                                                int maxProperties);

bool namesProperties(const std::vector<FieldListEntry>& entries);

// The values joined by the separator; with `padded` each value is padded to
// its column's width (a longer value is kept whole).
std::string joinedLine(const std::vector<DataExportColumn>& columns, const std::vector<std::string>& values,
                       std::string_view separator, bool padded);

// The header line: the columns' headers joined as above.
std::string headerLine(const std::vector<DataExportColumn>& columns, std::string_view separator, bool padded);

}  // namespace zev::lists
