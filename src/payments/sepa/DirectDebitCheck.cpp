#include "payments/sepa/DirectDebitCheck.h"

#include <cctype>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "payments/Iban.h"
#include "payments/SepaText.h"
#include "payments/sepa/RemittanceText.h"

namespace zev::payments::sepa {
namespace {

// Amounts the banks take: 0.01 up to 999,999,999.99 euro.
constexpr int64_t kMaxAmountCents = 99'999'999'999;

std::string shown(Money amount) {
  return std::string(trim(formatPicture(amount, "@E 999,999,999,999.99"))) + " EUR";
}

// Collects the problems of one member (or of the file when the member
// number is empty).
class Findings {
 public:
  Findings(std::vector<SepaProblem>& out, std::string member) : out_(out), member_(std::move(member)) {}

  void add(const std::string& text) {
    out_.push_back({member_, member_.empty() ? text : "Mitgl.Nr. " + member_ + ": " + text});
  }

  // A text field: present when `missing` is given, at most `limit`
  // characters, only SEPA characters; `where` tells in German where a wrong
  // character stands ("im Namen des Kontoinhabers").
  void text(std::string_view value, size_t limit, const char* missing, const std::string& tooLong,
            const std::string& where) {
    if (trim(value).empty()) {
      if (missing) add(missing);
      return;
    }
    if (utf8Length(value) > limit) add(tooLong);
    charset(value, where);
  }

  void charset(std::string_view value, const std::string& where) {
    std::string bad = firstNonSepaChar(value);
    if (bad != " ") add("Unerlaubtes Zeichen >" + bad + "< " + where + ".");
  }

  // An id: 1 to 35 SEPA characters without blanks.
  void id(std::string_view value, const char* name) {
    std::string n(name);
    if (value.empty()) {
      add(n + " fehlt.");
      return;
    }
    if (value.size() > kIdLength) add(n + " >" + std::string(value) + "< ist länger als 35 Zeichen.");
    if (value.find(' ') != std::string_view::npos) add(n + " >" + std::string(value) + "< enthält ein Leerzeichen.");
    std::string bad = firstNonSepaChar(value);
    if (bad != " ") add("Unerlaubtes Zeichen >" + bad + "< in " + n + " >" + std::string(value) + "<.");
  }

  void iban(std::string_view value, const char* whose) {
    if (value.empty()) {
      add(std::string("IBAN ") + whose + " fehlt.");
      return;
    }
    if (value.find(' ') != std::string_view::npos) {
      add(std::string("IBAN ") + whose + " >" + std::string(value) + "< enthält Leerzeichen.");
      return;
    }
    Status s = checkIban(value);
    if (!s) add(std::string("IBAN ") + whose + ": " + s.message());
  }

  void bic(std::string_view value, const char* whose) {
    if (!value.empty() && !isValidBic(value))
      add(std::string("Fehlerhafte BIC ") + whose + " >" + std::string(value) + "<.");
  }

 private:
  static size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return n;
  }

  std::vector<SepaProblem>& out_;
  std::string member_;
};

void checkAddress(Findings& f, const DirectDebit& d) {
  if (!d.debtorAddress) {
    f.add("Anschrift des Kontoinhabers fehlt (Konto außerhalb des EWR).");
    return;
  }
  const PostalAddress& a = *d.debtorAddress;
  if (trim(a.town).empty()) f.add("Ort der Anschrift fehlt (Konto außerhalb des EWR).");
  if (a.country.size() != 2 || !std::isupper(static_cast<unsigned char>(a.country[0])) ||
      !std::isupper(static_cast<unsigned char>(a.country[1])))
    f.add("Land der Anschrift >" + a.country + "< ist kein Ländercode aus zwei Buchstaben.");
  if (a.lines.size() > 2) f.add("Die Anschrift hat mehr als zwei Adresszeilen.");
  if (!a.lines.empty() && (!a.street.empty() || !a.buildingNumber.empty()))
    f.add("Die Anschrift mischt Straße und Adresszeilen.");
  const std::string where = "in der Anschrift";
  f.text(a.street, kNameLength, nullptr, "Straße der Anschrift ist länger als 70 Zeichen.", where);
  f.text(a.buildingNumber, kPostalFieldLength, nullptr, "Hausnummer der Anschrift ist länger als 16 Zeichen.", where);
  f.text(a.postCode, kPostalFieldLength, nullptr, "Postleitzahl der Anschrift ist länger als 16 Zeichen.", where);
  f.text(a.town, kTownLength, nullptr, "Ort der Anschrift ist länger als 35 Zeichen.", where);
  for (const auto& line : a.lines)
    f.text(line, kNameLength, nullptr, "Adresszeile der Anschrift ist länger als 70 Zeichen.", where);
}

void checkDebit(std::vector<SepaProblem>& out, const DirectDebit& d, Date collectionDate, const CheckOptions& options) {
  Findings f(out, std::string(trim(d.memberNumber)));
  if (d.amount.cents() <= 0) f.add("Betrag " + shown(d.amount) + " ist nicht größer als 0.");
  if (d.amount.cents() > kMaxAmountCents) f.add("Betrag " + shown(d.amount) + " ist zu groß.");
  f.id(d.endToEndId, "Ende-zu-Ende-Referenz");
  f.id(d.mandateId, "Mandatsreferenz");
  if (d.signatureDate.isEmpty()) f.add("Datum der Mandatsunterschrift fehlt.");
  else if (!collectionDate.isEmpty() && d.signatureDate > collectionDate)
    f.add("Datum der Mandatsunterschrift " + d.signatureDate.toGerman() + " liegt nach der Fälligkeit.");
  if (d.amendment.indicator == MandateAmendment::Indicator::True) {
    if (d.amendment.originalMandateId.empty() && !d.amendment.debtorAccountAtOtherBank)
      f.add("Mandatsänderung ohne Angabe, was sich geändert hat.");
    if (!d.amendment.originalMandateId.empty()) f.id(d.amendment.originalMandateId, "Bisherige Mandatsreferenz");
  }
  f.text(d.debtorName, kNameLength, "Name des Kontoinhabers fehlt.", "Name des Kontoinhabers ist länger als 70 Zeichen.",
         "im Namen des Kontoinhabers");
  bool germanIbanWithLetter = false;
  if (d.debtorIban.size() > 2 && d.debtorIban.substr(0, 2) == "DE")
    for (size_t i = 2; i < d.debtorIban.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(d.debtorIban[i]))) germanIbanWithLetter = true;
  if (options.duesWriterChecks && germanIbanWithLetter) f.add("Fehlerhaftes Zeichen in IBAN-Nr.");
  else f.iban(d.debtorIban, "des Kontoinhabers");
  if (options.duesWriterChecks && d.debtorBic.empty()) f.add("BIC-Nr. fehlt!");
  f.bic(d.debtorBic, "des Kontoinhabers");
  f.text(d.remittance, kRemittanceLength, nullptr, "Verwendungszweck ist länger als 140 Zeichen.",
         "im Verwendungszweck");
  if (addressRequired(d.debtorIban)) checkAddress(f, d);
}

}  // namespace

std::vector<SepaProblem> checkDocument(const DirectDebitDocument& document, const CheckOptions& options) {
  std::vector<SepaProblem> out;
  Findings file(out, "");
  file.id(document.messageId, "Nachrichten-ID");
  if (document.createdUtc.date.isEmpty()) file.add("Erstellungszeitpunkt der Datei fehlt.");
  if (document.collectionDate.isEmpty()) file.add("Fälligkeitsdatum fehlt.");
  const Creditor& c = document.creditor;
  file.text(c.name, kNameLength, "Name des Zahlungsempfängers (Stammdaten SEPA) fehlt.",
            "Name des Zahlungsempfängers (Stammdaten SEPA) ist länger als 70 Zeichen.",
            "im Namen des Zahlungsempfängers (Stammdaten SEPA)");
  file.iban(c.iban, "des Zahlungsempfängers (Stammdaten SEPA)");
  file.bic(c.bic, "des Zahlungsempfängers (Stammdaten SEPA)");
  Status creditorId = checkCreditorId(c.creditorId);
  if (!creditorId) file.add(creditorId.message());
  if (document.blocks.empty() || document.transactionCount() == 0) file.add("Die Datei enthält keine Lastschrift.");
  for (const auto& block : document.blocks) {
    file.id(block.paymentInfoId, "Zahlungsinformations-ID");
    if (block.debits.empty())
      file.add("Der Block " + std::string(sequenceCode(block.sequenceType)) + " enthält keine Lastschrift.");
    for (const auto& d : block.debits) checkDebit(out, d, document.collectionDate, options);
  }
  return out;
}

std::string problemText(const std::vector<SepaProblem>& problems, size_t maxLines) {
  std::string text;
  size_t n = 0;
  for (const auto& p : problems) {
    if (n == maxLines) {
      text += "… und " + std::to_string(problems.size() - n) + " weitere\n";
      break;
    }
    text += p.message + "\n";
    ++n;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

bool isValidBic(std::string_view bic) {
  if (bic.size() != 8 && bic.size() != 11) return false;
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < 6; ++i)
    if (!upper(bic[i])) return false;
  // Location code: no "0" or "1" first, no "O" second (test BICs).
  if (!(upper(bic[6]) || (bic[6] >= '2' && bic[6] <= '9'))) return false;
  if (!((upper(bic[7]) && bic[7] != 'O') || digit(bic[7]))) return false;
  for (size_t i = 8; i < bic.size(); ++i)
    if (!upper(bic[i]) && !digit(bic[i])) return false;
  return true;
}

bool isValidSepaId(std::string_view id) {
  return !id.empty() && id.size() <= kIdLength && id.find(' ') == std::string_view::npos && isSepaText(id);
}

Status checkCreditorId(std::string_view creditorId) {
  std::string id(creditorId);
  auto fail = [&](const std::string& why) {
    return Status::invalid("Gläubiger-ID >" + id + "< (Stammdaten SEPA) " + why);
  };
  if (id.empty()) return Status::invalid("Gläubiger-ID (Stammdaten SEPA) fehlt.");
  if (id.size() > kIdLength) return fail("ist länger als 35 Zeichen.");
  if (id.size() < 8) return fail("ist zu kurz.");
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!upper(id[0]) || !upper(id[1]) || !digit(id[2]) || !digit(id[3]))
    return fail("beginnt nicht mit Ländercode und zwei Prüfziffern.");
  std::string digits;
  auto append = [&](char c) {
    if (digit(c)) digits += c;
    else digits += std::to_string(c - 'A' + 10);
  };
  for (size_t i = 4; i < id.size(); ++i) {
    char c = id[i];
    if (!upper(c) && !digit(c)) return fail("enthält ein unerlaubtes Zeichen.");
    if (i >= 7) append(c);  // the business code (places 5 to 7) does not count
  }
  append(id[0]);
  append(id[1]);
  digits += id.substr(2, 2);
  if (mod97(digits) != 1) return fail("hat falsche Prüfziffern.");
  return Status::ok();
}

}  // namespace zev::payments::sepa
