// One table of the data-set template with its fields (in record order) and
// its index tags (in the sequence the program's order numbers use).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/FieldSpec.h"
#include "data/TagSpec.h"

namespace zev::data {

enum class TableKind {
  Data,   // a table of the data set in the data directory
  Work,   // per-user work table (the user's work folder in server mode)
  Clerk,  // per-user work table that carries the clerk code as suffix in file-share mode
  Temp,   // created anew by the run that uses it; the template gives its usual layout
};

const char* tableKindName(TableKind kind);

struct TableSpec {
  std::string name;        // file name without extension, at most 8 characters
  std::string title;       // German description
  std::string folge;       // application group
  TableKind kind = TableKind::Data;
  std::string serverName;  // name in the per-user work folder when it differs
  bool catalogued = true;  // gets rows in the index catalogue (data tables only)
  // The main order does not lead with the member number although the table
  // has one (rows belong to a run, a slot, a year or a note number).
  bool ownKey = false;
  std::vector<FieldSpec> fields;
  std::vector<TagSpec> tags;
  int line = 0;

  const FieldSpec* findField(const std::string& fieldName) const;
  const TagSpec* findTag(const std::string& tagName) const;
  // Bytes of one record: the deletion flag plus every field's width.
  size_t recordLength() const;
  bool hasMemo() const;
  bool inCatalogue() const { return kind == TableKind::Data && catalogued; }
};

}  // namespace zev::data
