// Reads a table structure written as text, as administrators type it:
// "NAME C 30, BETRAG N 9 2, GEBDAT D, AKTIV L, NOTIZ M" — per field the name,
// the type letter, the width (C and N) and the decimals (N, optional). D, L
// and M take their fixed widths.
#pragma once

#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/FieldDef.h"

namespace zev::xbase {

class FieldListParser {
 public:
  static Result<std::vector<FieldDef>> parse(std::string_view text);
};

}  // namespace zev::xbase
