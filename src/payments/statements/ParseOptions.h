// How a statement file is read.
#pragma once

#include <optional>

#include "payments/statements/TextEncoding.h"

namespace zev::payments::statements {

struct ParseOptions {
  // The character set of an MT940 file; detected from the bytes when not
  // given (see detectEncoding). camt files declare theirs.
  std::optional<TextEncoding> encoding;
  // Two-digit years of MT940 dates fall into the hundred years that begin
  // 80 years before this year (the program's rule for typed dates).
  int currentYear = 2026;
};

}  // namespace zev::payments::statements
