#include "payments/statements/StatementFile.h"

namespace zev::payments::statements {

size_t StatementFile::entryCount() const {
  size_t n = 0;
  for (const auto& s : statements) n += s.entries.size();
  return n;
}

}  // namespace zev::payments::statements
