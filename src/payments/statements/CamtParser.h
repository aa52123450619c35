// Reads ISO 20022 cash-management statements: camt.053 (end-of-day
// statement, BkToCstmrStmt/Stmt), camt.052 (account report,
// BkToCstmrAcctRpt/Rpt) and camt.054 (debit/credit notification,
// BkToCstmrDbtCdtNtfctn/Ntfctn), in any version (.02 to .08 and later):
// elements are found by their local names, so the namespace of the version
// does not matter.
//
// Each Ntry becomes an entry. A batch booking whose transaction details
// (several NtryDtls/TxDtls) carry amounts that add up to the booked amount
// becomes one entry per transaction; otherwise the batch stays one entry
// and the statement gets a note. The counterparty is the debtor of a
// credit and the creditor of a debit (for a reversal the other way round),
// or the other party when that one is missing or is the account itself.
//
// The XML is parsed by libxml2 without network access and without loading
// external entities. A file that is not well-formed, not a camt message, or
// has an entry without a valid amount, sign or date is refused with a
// message naming the file and the line (and the entry).
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "payments/statements/StatementFile.h"

namespace zev::payments::statements {

class CamtParser {
 public:
  static Result<StatementFile> parse(std::string_view bytes, const std::string& name);
  // True when the bytes begin (after a byte-order mark and blanks) with "<".
  static bool looksLikeXml(std::string_view bytes);
};

}  // namespace zev::payments::statements
