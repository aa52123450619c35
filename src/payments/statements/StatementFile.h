// What one statement file (or ZIP of files) held.
#pragma once

#include <string>
#include <vector>

#include "payments/statements/Statement.h"

namespace zev::payments::statements {

// What one file held: its statements (in file order) and how its bytes
// were read.
struct StatementFile {
  std::string name;
  std::string encoding;  // "UTF-8", "ISO-8859-1", "CP850", "Windows-1252"
  std::vector<Statement> statements;
  size_t entryCount() const;
};

}  // namespace zev::payments::statements
