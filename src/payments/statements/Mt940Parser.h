// Reads MT940 statement files (SWIFT customer statement, in the layout of
// the German banks): one or more statements ":20:" … ":62F:", with or
// without "-" between them, lines ending in CR LF, LF or CR, the SWIFT
// envelope ("{1:…}{4:", "-}") and control bytes (SOH, ETX) ignored.
//
// Each ":61:" becomes an entry with its debit/credit mark kept (C, D, and
// the reversals RC, RD), value date, booking date (its year taken so that
// it lies nearest to the value date: a booking on 31 December with a value
// date in January belongs to the year before), amount in exact cents, the
// SWIFT transaction type, the customer reference and the bank reference
// after "//"; the ":86:" that follows is read by TransactionDetails.
//
// A file is refused as a whole, with a message naming it and the line,
// when it holds no statement, a field is unknown or malformed, or a
// statement lacks its account, opening or closing balance (a file cut
// short). Entries that do not add up to the closing balance are accepted
// with a note on the statement.
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "payments/statements/ParseOptions.h"
#include "payments/statements/StatementFile.h"

namespace zev::payments::statements {

class Mt940Parser {
 public:
  // `name` is used in messages and as the statements' source.
  static Result<StatementFile> parse(std::string_view bytes, const std::string& name, const ParseOptions& options);

  // True when the bytes look like an MT940 file (a ":20:" field among the
  // first lines).
  static bool looksLikeMt940(std::string_view bytes);
};

}  // namespace zev::payments::statements
