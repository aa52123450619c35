// Taking back a record that was appended but could not be written in full:
// it stays in the file (other workstations may have appended behind it) and
// is marked deleted, so that no half-written row is read as data. When even
// the deletion mark cannot be written, the caller must say so: the row is
// left in the table and needs checking.
#pragma once

#include <cstdint>
#include <string>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::data {

// Drops the pending change of the current (appended, locked) record, marks
// it deleted and writes the mark. Not OK when the mark could not be written.
Status takeBackAppendedRow(xbase::WorkArea& area);

// The clerk's message for a row that could not be taken back.
std::string rowLeftBehindText(const std::string& table, uint32_t recNo, const Status& why);

}  // namespace zev::data
