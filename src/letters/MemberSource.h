// The member's data as the keyword merge, the address block and the
// salutation read it: the fields of the member's records in MITGLIED and
// its related tables, and the rows of the general table TABELLE.
//
// Two implementations: TableMemberSource reads the current records of the
// open tables (positioned on the member), MemoryMemberSource holds values a
// caller has already. Texts are the program's UTF-8 either way; the table
// source gets them through the field accessors, which convert from the
// tables' CP850.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/FieldValue.h"

namespace zev::letters {

// A field value with the field's type: 'C' (text, right-trimmed), 'N'
// (Decimal with the field's decimals), 'D', 'L', 'M' (memo text) or another
// letter for a foreign type.
struct FieldData {
  char type = 'C';
  xbase::FieldValue value;
};

// A row of TABELLE: TABTEXT and TABZUSATZ, right-trimmed.
struct LookupRow {
  std::string text;
  std::string extra;
};

class MemberSource {
 public:
  virtual ~MemberSource() = default;

  // Whether the member has a record in the table ("MITGLIED", "MIPERSON",
  // "EXTRAADR", "RECHTSCH", "MITGBANK", ...). False for a table the source
  // does not know.
  virtual bool hasRecord(std::string_view table) const = 0;

  // A field of the member's record in the table. A member without a record
  // there reads the field's empty value. NotFound ("Unbekannter
  // Datenbezug: >TABLE->FIELD<") when the source knows no such table or the
  // table no such field; other errors when the record cannot be read.
  virtual Result<FieldData> field(std::string_view table, std::string_view name) const = 0;

  // The TABELLE row of a type ("ANRD", "LAKZ", "NFRG", ...) and a code;
  // nullopt when there is none.
  virtual Result<std::optional<LookupRow>> lookup(std::string_view type, std::string_view code) const = 0;
};

// The message of a data reference that names no known table or field.
std::string unknownReference(std::string_view table, std::string_view name);

}  // namespace zev::letters
