#include "payments/GermanAccountCheck.h"

#include <ktoblzcheck.h>

#include <mutex>

#include "base/StringUtil.h"
#include "payments/BankCodeTable.h"

namespace zev::payments {
namespace {

// One checker without bank data: the methods are chosen per call. The
// library's objects are not meant for use from several threads at once.
std::mutex gMutex;

const AccountNumberCheck& checker() {
  static const AccountNumberCheck* c = new AccountNumberCheck("/dev/null");
  return *c;
}

}  // namespace

GermanAccountCheck::Outcome GermanAccountCheck::check(std::string_view konto, std::string_view method,
                                                     std::string_view blz) {
  const std::string m(trim(method));
  std::string digits(trim(konto));
  if (m.size() != 2 || digits.empty()) return Outcome::Unchecked;
  for (char c : digits)
    if (c < '0' || c > '9') return Outcome::Invalid;
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos || digits.size() - first > 10) return Outcome::Invalid;
  digits = padLeft(digits.substr(first), 10, '0');
  std::lock_guard<std::mutex> lock(gMutex);
  switch (checker().check(std::string(trim(blz)), digits, m)) {
    case AccountNumberCheck::OK: return Outcome::Valid;
    case AccountNumberCheck::ERROR: return Outcome::Invalid;
    default: return Outcome::Unchecked;
  }
}

zev::Result<GermanAccountCheck::Outcome> GermanAccountCheck::checkWithDirectory(xbase::WorkArea& zevblz,
                                                                               std::string_view blz,
                                                                               std::string_view konto) {
  auto bank = BankCodeTable::find(zevblz, blz);
  if (!bank) return bank.status();
  if (!*bank) return Outcome::Unchecked;
  return check(konto, (*bank)->pruefMethode, blz);
}

std::string GermanAccountCheck::invalidMessage(std::string_view konto, std::string_view blz, std::string_view method) {
  return "Kontonummer " + std::string(trim(konto)) + " ist für BLZ " + std::string(trim(blz)) +
         " ungültig (Prüfziffermethode " + std::string(trim(method)) + ").";
}

}  // namespace zev::payments
