// Small functions that belong to the table object's module.
//
// fastSkip(area, n): skips n records. For long skips (|n| > 100) while the
// area hides deleted records, the skip is made with hiding switched off
// (much faster over long runs), and when it lands on a deleted record it
// goes one more record forward, in the hiding way.
//
// shortPathName(path), shortOpenName(path): short (8.3) forms of a path
// for programs that need them: blanks are removed; a folder or name longer
// than 8 characters becomes its first 6 characters + "~1"
// (MAKEDOSFILENAME) or is cut to 8 (MAKEOPENFILENAME); an extension keeps at
// most 3 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::data {

// Routine FASTSKIP.
Status fastSkip(xbase::WorkArea& area, int64_t n);
std::string shortPathName(std::string_view path);
std::string shortOpenName(std::string_view path);

}  // namespace zev::data
