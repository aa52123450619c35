// What a double click on a row of the field list (MITGLDF) inserts into the
// condition: the field reference and a comparison template the clerk fills
// in, joined to what the edit holds already with " .and. ".
//
//   FieldRow row{"MITGLIED", "ENDEM", 'D', 8};
//   std::string part = fieldInsertion(row, today);        // ENDEM <= CTOD("02.03.2026")
//   edit = joinCondition(edit, part);                      // "... .and. ENDEM <= ..."
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"

namespace zev::selection {

// One row of the field dictionary MITGLDF.
struct FieldRow {
  std::string dbfName;    // DBFNAME, trimmed upper case ("MITGLIED", "RECHTSCH", ...)
  std::string fieldName;  // FIELD_NAME, trimmed
  char type = 'C';        // FIELD_TYPE: C, N, D, L, M
  int length = 0;         // FIELD_LEN
};

struct InsertionMode {
  // Database-server mode: character fields are wrapped as LEFT(<field>,<n>).
  bool serverMode = false;
  // n for MITGNR in server mode: the length of the member-number picture.
  int memberNumberLength = 12;
  // The table the condition is evaluated on: its fields are named bare.
  std::string mainTable = "MITGLIED";
};

// The field reference: DBFNAME + "->" + FIELD_NAME, the bare name for the
// main table (MITGLIED unless the mode names another) and for a row without
// DBFNAME.
std::string fieldReference(const FieldRow& row, InsertionMode mode = {});

// The part a double click inserts:
//   date       <ref> <= CTOD("dd.mm.yyyy")   (today)
//   character  <ref> = "....."                (one dot per character)
//   numeric    <ref> = 0
//   memo       "???" $ <ref>
//   logical    <ref>
std::string fieldInsertion(const FieldRow& row, Date today, InsertionMode mode = {});

// The edit's text with `part` appended; " .and. " between them when the edit
// already holds text (trailing blanks and line breaks of the edit are kept
// out of the join).
std::string joinCondition(std::string_view current, std::string_view part);

}  // namespace zev::selection
