// Reads a bank statement file of any kind the program knows: MT940, camt
// XML, or a ZIP archive of such files. The import and the administrator's
// listing (zevdb kontoauszug) both read statements through here.
//
//   auto file = readStatementFile(platform, path, {.currentYear = platform.today().year()});
//   if (!file) ... file.status().message() names the file and the line or entry
//
// The whole file is refused when any part of it is unusable (nothing is
// handed on half read): a damaged ZIP, a member that is no statement, a
// malformed field or entry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/Status.h"
#include "payments/statements/ParseOptions.h"
#include "payments/statements/StatementFile.h"

namespace zev::payments::statements {

// Reads the file through the platform; `name` in messages is the path as given.
Result<StatementFile> readStatementFile(Platform& platform, const std::filesystem::path& path,
                                        const ParseOptions& options);

// The same for bytes already read; `name` names them in messages.
Result<StatementFile> parseStatementBytes(std::string_view bytes, const std::string& name,
                                          const ParseOptions& options);

}  // namespace zev::payments::statements
