#include "payments/dunning/GiroCode.h"

#include "base/StringUtil.h"
#include "payments/Iban.h"

namespace zev::payments::dunning {
namespace {

// The first `max` characters of a UTF-8 text, without line breaks.
std::string cut(std::string_view text, size_t max) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < max;) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::string ch(text.substr(i, n));
    if (ch == "\n" || ch == "\r") ch = " ";
    out += ch;
    i += n;
    ++chars;
  }
  return std::string(trim(out));
}

}  // namespace

Result<std::string> giroCodePayload(const GiroCodeTransfer& t) {
  const std::string iban = compactIban(t.iban);
  if (iban.empty()) return Status::invalid("Für den QR-Code fehlt die IBAN des Vereins.");
  if (!checkIban(iban).isOk()) return Status::invalid("IBAN des Vereins >" + iban + "< ist ungültig, kein QR-Code.");
  if (!(t.amount > Money()) || t.amount.cents() > 99999999999)
    return Status::invalid("Betrag " + t.amount.toPlainString() + " kann nicht als QR-Code überwiesen werden.");
  const std::string name = cut(t.name, 70);
  if (name.empty()) return Status::invalid("Für den QR-Code fehlt der Name des Vereins.");
  std::string bic(trim(t.bic));
  if (!bic.empty() && bic.size() != 8 && bic.size() != 11) bic.clear();
  return "BCD\n002\n1\nSCT\n" + bic + "\n" + name + "\n" + iban + "\nEUR" + t.amount.toPlainString() + "\n\n\n" +
         cut(t.remittance, 140);
}

}  // namespace zev::payments::dunning
