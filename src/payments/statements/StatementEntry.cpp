#include "payments/statements/StatementEntry.h"

namespace zev::payments::statements {

bool isReturnTransactionCode(const std::string& code) { return code == "109" || code == "159"; }

}  // namespace zev::payments::statements
