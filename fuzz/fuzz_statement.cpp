// Statement files come from banks, bank programs and e-mail attachments.
// Whatever their bytes (MT940, camt XML, ZIP or garbage): reading never
// crashes, and what it accepts is whole: every statement names its account,
// every amount is positive or zero, and every entry of a statement has a key
// of its own (a file may hold the same statement twice; then both copies
// have the same keys, which is how the import tells them).
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "payments/statements/StatementReader.h"
#include "payments/statements/TransactionDetails.h"

using namespace zev::payments::statements;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ParseOptions options;
  options.currentYear = 2026;
  auto file = parseStatementBytes(bytes, "fuzz.sta", options);
  if (file) {
    for (const Statement& s : file->statements) {
      std::set<std::string> keys;
      if (s.account.isEmpty()) std::abort();
      if (s.format == StatementFormat::Mt940 && (!s.opening.present || !s.closing.present)) std::abort();
      for (const StatementEntry& e : s.entries) {
        if (e.amount.cents() < 0 || e.key.empty()) std::abort();
        if (!keys.insert(e.key).second) std::abort();
      }
    }
  } else if (file.status().message().empty()) {
    std::abort();  // a refusal always says why
  }

  // The same bytes as remittance pieces of 27 characters.
  std::vector<std::string> pieces;
  for (size_t i = 0; i < bytes.size() && pieces.size() < 14; i += 27) pieces.emplace_back(bytes.substr(i, 27));
  StatementEntry entry;
  TransactionDetails::readRemittance(pieces, entry);
  return 0;
}
