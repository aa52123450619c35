#include "payments/Iban.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/StringUtil.h"

namespace zev::payments {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Lengths of the IBANs of the ISO 13616 registry.
constexpr std::array<std::pair<const char*, int>, 79> kLengths{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27},
    {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28},
    {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20},
    {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27},
    {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NL", 18}, {"NO", 15},
    {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"SA", 24},
    {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"ST", 25}, {"SV", 28},
    {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
}};

// Digits of the text with every letter written as its number (A = 10 ...
// Z = 35) appended to `out`; false for any other character.
bool toDigits(std::string_view text, std::string& out) {
  for (char c : text) {
    if (isDigit(c)) {
      out += c;
    } else if (isUpper(c)) {
      out += std::to_string(c - 'A' + 10);
    } else {
      return false;
    }
  }
  return true;
}

// The digits of an account or bank code without surrounding blanks; false
// when anything else is in it.
bool digitsOnly(std::string_view text, std::string& out) {
  out = std::string(trim(text));
  if (out.empty()) return false;
  for (char c : out)
    if (!isDigit(c)) return false;
  return true;
}

}  // namespace

int mod97(std::string_view digits) {
  int carry = 0;
  for (size_t pos = 0; pos < digits.size(); pos += 8) {
    std::string_view piece = digits.substr(pos, 8);
    uint64_t value = static_cast<uint64_t>(carry);
    for (char c : piece) value = value * 10 + static_cast<uint64_t>(c - '0');
    carry = static_cast<int>(value % 97);
  }
  return carry;
}

Result<std::string> ibanCheckDigits(std::string_view country, std::string_view bban) {
  std::string digits;
  if (!toDigits(bban, digits) || !toDigits(country, digits) || country.size() != 2 || !isUpper(country[0]) ||
      !isUpper(country[1])) {
    return Status::invalid("Aus >" + std::string(country) + std::string(bban) + "< lässt sich keine IBAN bilden.");
  }
  digits += "00";
  int check = 98 - mod97(digits);
  std::string out(2, '0');
  out[0] = static_cast<char>('0' + check / 10);
  out[1] = static_cast<char>('0' + check % 10);
  return out;
}

Result<std::string> makeIban(std::string_view cBlz, std::string_view cKonto) {
  std::string blz, konto;
  if (!digitsOnly(cBlz, blz) || blz.size() != 8 || blz == "00000000") return Status::invalid(kBlzFehlerhaft);
  if (!digitsOnly(cKonto, konto)) return Status::invalid(kKontoFehlerhaft);
  size_t first = konto.find_first_not_of('0');
  if (first == std::string::npos || konto.size() - first > 10) return Status::invalid(kKontoFehlerhaft);
  konto = padLeft(konto.substr(first), 10, '0');
  std::string bban = blz + konto;
  auto check = ibanCheckDigits("DE", bban);
  if (!check) return check.status();
  return "DE" + *check + bban;
}

Result<std::string> groupedIbanOf(std::string_view cKonto, std::string_view cBlz) {
  auto iban = makeIban(cBlz, cKonto);
  if (!iban) return iban.status();
  return groupIban(*iban);
}

Result<GermanAccount> splitGermanIban(std::string_view iban) {
  std::string c = compactIban(iban);
  Status s = checkIban(c);
  if (!s.isOk()) return s;
  if (c.compare(0, 2, "DE") != 0) return Status::invalid("IBAN >" + groupIban(c) + "< ist keine deutsche IBAN.");
  return GermanAccount{c.substr(4, 8), c.substr(12, 10)};
}

std::string compactIban(std::string_view iban) {
  std::string out;
  for (char c : iban) {
    if (c == ' ') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string groupIban(std::string_view iban) {
  std::string c = compactIban(iban), out;
  for (size_t i = 0; i < c.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += ' ';
    out += c[i];
  }
  return out;
}

int ibanLength(std::string_view country) {
  for (const auto& [code, length] : kLengths)
    if (country == code) return length;
  return 0;
}

Status checkIban(std::string_view iban) {
  std::string c = compactIban(iban);
  const std::string shown = "IBAN >" + std::string(trim(iban)) + "<";
  if (c.empty()) return Status::invalid("IBAN fehlt.");
  for (char ch : c)
    if (!isDigit(ch) && !isUpper(ch)) return Status::invalid(shown + " enthält ein unerlaubtes Zeichen.");
  if (c.size() < 4 || !isUpper(c[0]) || !isUpper(c[1]) || !isDigit(c[2]) || !isDigit(c[3])) {
    return Status::invalid(shown + " beginnt nicht mit Länderkennzeichen und Prüfziffer.");
  }
  const std::string country = c.substr(0, 2);
  const int length = ibanLength(country);
  if (length == 0) return Status::invalid(shown + ": Länderkennzeichen " + country + " ist nicht bekannt.");
  if (static_cast<int>(c.size()) != length) {
    return Status::invalid(shown + " hat " + std::to_string(c.size()) + " Stellen, für " + country + " sind " +
                           std::to_string(length) + " vorgeschrieben.");
  }
  if (country == "DE") {
    for (size_t i = 2; i < c.size(); ++i)
      if (!isDigit(c[i])) return Status::invalid("Fehlerhaftes Zeichen in IBAN-Nr.");
  }
  std::string digits;
  toDigits(c.substr(4) + c.substr(0, 4), digits);
  if (mod97(digits) != 1) return Status::invalid(shown + ": Prüfziffer falsch.");
  return Status::ok();
}

TypedIban checkTypedIban(std::string_view typed, std::string_view blz, std::string_view konto) {
  TypedIban out;
  out.iban = groupIban(typed);
  Status s = checkIban(typed);
  if (!s.isOk()) {
    out.kind = TypedIban::Kind::Refused;
    out.message = s.message();
    return out;
  }
  if (out.iban.compare(0, 2, "DE") != 0 || trim(blz).empty() || trim(konto).empty()) return out;
  auto formed = groupedIbanOf(konto, blz);
  if (!formed) return out;  // the account fields are checked on their own
  out.formed = *formed;
  if (out.formed != out.iban) {
    out.kind = TypedIban::Kind::Differs;
    out.message = "Die eingegebene IBAN " + out.iban + "\r\npasst nicht zu BLZ " + std::string(trim(blz)) +
                  " und Kontonummer " + std::string(trim(konto)) + " (IBAN " + out.formed +
                  ").\r\nEingegebene IBAN übernehmen (BLZ und Kontonummer werden daraus gebildet)?";
  }
  return out;
}

Status checkCreditorId(std::string_view glid) {
  const std::string c = compactIban(glid);
  const std::string shown = "Gläubiger-ID >" + std::string(trim(glid)) + "<";
  if (c.empty()) return Status::invalid("Bitte geben Sie die Gläubiger-ID ein!");
  for (char ch : c)
    if (!isDigit(ch) && !isUpper(ch)) return Status::invalid(shown + " enthält ein unerlaubtes Zeichen.");
  if (c.size() < 8 || c.size() > 35 || !isUpper(c[0]) || !isUpper(c[1]) || !isDigit(c[2]) || !isDigit(c[3]))
    return Status::invalid(shown + " ist keine Gläubiger-Identifikationsnummer.");
  if (c.compare(0, 2, "DE") == 0 && c.size() != 18)
    return Status::invalid(shown + " hat " + std::to_string(c.size()) + " Stellen, für DE sind 18 vorgeschrieben.");
  std::string digits;
  toDigits(c.substr(7) + c.substr(0, 4), digits);
  if (mod97(digits) != 1) return Status::invalid(shown + ": Prüfziffer falsch.");
  return Status::ok();
}

std::string printedIban(std::string_view fieldName, std::string_view value, int length, bool maskIban) {
  std::string out(value);
  if (maskIban && toUpperAscii(fieldName).find("IBANNR") != std::string::npos) {
    const size_t used = trimRight(out).size();
    for (size_t i = 0; i + 5 < used; ++i)
      if (out[i] != ' ') out[i] = 'X';
  }
  if (length > 0) out = padRight(out, static_cast<size_t>(length)).substr(0, static_cast<size_t>(length));
  return out;
}

}  // namespace zev::payments
