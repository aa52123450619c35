// Small text helpers of the list export files: ANSI (CP1252) conversion,
// fixed-width fields and the date forms of the exchange files.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"

namespace zev::lists {

// UTF-8 to CP1252; characters CP1252 lacks become '?'.
std::string toAnsi(std::string_view utf8);
// The text (right-trimmed) in CP1252, cut or filled with blanks to `width`.
std::string fixedField(std::string_view utf8, size_t width);
// "ddmmyyyy"; blank for the empty date.
std::string ddmmyyyy(Date d);
// "dd.mm.yyyy"; "" for the empty date.
std::string dottedDate(Date d);

}  // namespace zev::lists
