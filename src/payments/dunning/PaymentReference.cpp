#include "payments/dunning/PaymentReference.h"

#include "base/StringUtil.h"

namespace zev::payments {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int mod1110CheckDigit(std::string_view digits) {
  int p = 10;
  for (char c : digits) {
    int s = (p + (c - '0')) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  return p == 1 ? 0 : 11 - p;
}

bool isPaymentReference(std::string_view text) {
  if (text.size() != 13) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  return mod1110CheckDigit(text.substr(0, 12)) == text[12] - '0';
}

Result<std::string> paymentReference(std::string_view memberNumber) {
  const std::string nr(trim(memberNumber));
  const auto refuse = [&] { return Status::invalid("Referenz-Nr. für Mitglied >" + nr + "< nicht bildbar"); };
  std::string digits;
  int others = 0;
  for (char c : nr) {
    if (isDigit(c)) {
      digits += c;
      continue;
    }
    // Only a character with a two-digit code (a capital letter, most signs)
    // can stand in the reference.
    const auto code = static_cast<unsigned char>(c);
    if (++others > 1 || code < 10 || code > 99) return refuse();
    digits += std::to_string(code);
  }
  if (digits.empty() || digits.size() > 12) return refuse();
  // "1" and zeros in front, so that the reference never starts with a zero
  // and a short number is no shorter than a long one.
  std::string twelve = digits.size() == 12 ? digits : "1" + std::string(11 - digits.size(), '0') + digits;
  return twelve + static_cast<char>('0' + mod1110CheckDigit(twelve));
}

}  // namespace zev::payments
