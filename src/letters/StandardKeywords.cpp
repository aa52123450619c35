#include "letters/StandardKeywords.h"

#include <cassert>
#include <cctype>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/DateFunctions.h"
#include "letters/AddressBlock.h"
#include "letters/MemberFields.h"
#include "letters/MemberSource.h"
#include "letters/MergeFacts.h"
#include "letters/PersonNames.h"
#include "letters/Salutation.h"
#include "payments/Iban.h"

namespace zev::letters {

Result<bool> secondPersonJoins(const MemberSource& member, SecondPerson rule) {
  if (rule == SecondPerson::Never) return false;
  auto present = hasSecondPerson(member);
  if (!present || !*present) return present;
  return logicalOf(member, "MIPERSON", "NAMEFORADR");
}

namespace {

Result<Replacement> replaced(std::string text, size_t before = 0, size_t after = 0) {
  return Replacement{std::move(text), before, after};
}

std::string amountText(Money m, const LineState& line) {
  if (line.unsignedAmounts && m < Money()) m = -m;
  return common::formatAmount(m);
}

std::string dateText(Date d) { return d.isEmpty() ? std::string() : d.toGerman(); }


Keyword taxNumber() {
  return Keyword::ofValue("#St-Nr.", [](const KeywordCall& c) { return replaced(c.facts.association.taxNumber); });
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// Money divided by n, rounded half away from zero.
Money divided(Money m, int n) {
  int64_t q = m.cents() / n, r = m.cents() % n;
  if (2 * (r < 0 ? -r : r) >= n) q += m.cents() < 0 ? -1 : 1;
  return Money::fromCents(q);
}

void add(KeywordList& list, Keyword k) {
  Status s = list.add(std::move(k));
  assert(s.isOk());
  (void)s;
}

}  // namespace

namespace keywords {

Keyword address(const LetterKeywordOptions& options) {
  return Keyword::ofBlock("#Adresse", [options](const KeywordCall& c) -> Result<Replacement> {
    if (!options.addressInText) return replaced({});
    Result<std::vector<std::string>> lines = std::vector<std::string>();
    if (c.facts.secondPersonOnly) {
      lines = secondPersonAddress(c.member, c.column);
    } else {
      auto joins = secondPersonJoins(c.member, options.secondPerson);
      if (!joins) return joins.status();
      lines = memberAddress(c.member, {c.column, *joins});
    }
    if (!lines) return lines.status();
    return replaced(joinLines(*lines));
  });
}

Keyword salutation(SecondPerson secondPerson) {
  return Keyword::ofValue("#Anrede", [secondPerson](const KeywordCall& c) -> Result<Replacement> {
    if (c.facts.secondPersonOnly) {
      auto s = secondPersonSalutation(c.member, 0);
      if (!s) return s.status();
      return replaced(std::move(*s));
    }
    auto joins = secondPersonJoins(c.member, secondPerson);
    if (!joins) return joins.status();
    SalutationOptions o;
    o.withSecondPerson = *joins;
    o.secondLineIndent = c.column;
    o.heirs = c.facts.association.heirs;
    auto s = memberSalutation(c.member, o);
    if (!s) return s.status();
    return replaced(std::move(*s));
  });
}

Keyword addressForm() {
  return Keyword::ofValue("#1Anrede", [](const KeywordCall& c) -> Result<Replacement> {
    auto form = textOf(c.member, "MITGLIED", "ANREDE");
    if (!form) return form.status();
    return replaced(std::move(*form), 0, 1);
  });
}

Keyword printDate() {
  return Keyword::ofValue("#Datum", [](const KeywordCall& c) { return replaced(dateText(c.facts.printDate), 0, 5); });
}

Keyword periodMonth() {
  return Keyword::ofValue("#Zeit", [](const KeywordCall& c) -> Result<Replacement> {
    Date end;
    if (c.facts.periodEnd) {
      end = *c.facts.periodEnd;
    } else {
      auto d = dateOf(c.member, "MITGLIED", "ENDEM");
      if (!d) return d.status();
      end = *d;
    }
    if (end.isEmpty()) return replaced({});
    return replaced(common::monthName(end) + " " + std::to_string(end.year()));
  });
}

Keyword memberNumber() {
  return Keyword::ofValue("#M-Nr.", [](const KeywordCall& c) -> Result<Replacement> {
    auto number = textOf(c.member, "MITGLIED", "MITGNR");
    if (!number) return number.status();
    const size_t picture = utf8Length(trim(c.facts.association.memberPicture));
    const bool letterFirst = !number->empty() && std::isalpha(static_cast<unsigned char>((*number)[0]));
    const size_t width = letterFirst ? picture : picture + 1;
    const size_t keyword = std::string_view("#M-Nr.").size();
    if (picture < 5) return replaced(*number + std::string(width < 5 ? 5 - width : 0, ' '));
    return replaced(std::move(*number), 0, width > keyword ? width - keyword : 0);
  });
}

Keyword amount(std::string text, MoneyOf value, size_t trailingBlanks) {
  return Keyword::ofValue(std::move(text), [value = std::move(value), trailingBlanks](const KeywordCall& c)
                                               -> Result<Replacement> {
    auto m = value(c);
    if (!m) return m.status();
    return replaced(amountText(*m, c.line) + std::string(trailingBlanks, ' '));
  });
}

Keyword total() {
  return amount("#Betrag", [](const KeywordCall& c) -> Result<Money> {
    if (c.facts.total) return *c.facts.total;
    return openTotal(c.member);
  }, 2);
}

Keyword premiums() {
  return amount("#RBetrag", [](const KeywordCall& c) -> Result<Money> {
    if (c.facts.premiums) return *c.facts.premiums;
    return openPremiums(c.member);
  }, 2);
}

Keyword dateField(std::string text, std::string table, std::string field) {
  return Keyword::ofValue(std::move(text), [table, field](const KeywordCall& c) -> Result<Replacement> {
    auto d = dateOf(c.member, table, field);
    if (!d) return d.status();
    return replaced(dateText(*d));
  });
}

Keyword text(std::string text, TextOf value) {
  return Keyword::ofValue(std::move(text), [value = std::move(value)](const KeywordCall& c) -> Result<Replacement> {
    auto t = value(c);
    if (!t) return t.status();
    return replaced(std::move(*t));
  });
}

Keyword paidForYear(int n) {
  const std::string suffix = n == 1 ? "" : std::to_string(n - 1);
  return Keyword::ofValue("#Jahr" + std::to_string(n), [n, suffix](const KeywordCall& c) -> Result<Replacement> {
    auto dues = moneyOf(c.member, "MITGLIED", "BTRG" + suffix);
    if (!dues) return dues.status();
    auto open = moneyOf(c.member, "MITGLIED", "OBTRG" + suffix);
    if (!open) return open.status();
    return replaced(amountText(*dues - *open, c.line) + " EUR für " + c.facts.association.years[n]);
  });
}

Keyword year(int n) {
  return Keyword::ofValue("#JJ" + std::to_string(n),
                          [n](const KeywordCall& c) { return replaced(c.facts.association.years[n]); });
}

Keyword clerkCode() {
  return Keyword::ofValue("#USERID", [](const KeywordCall& c) { return replaced(c.facts.clerk.code, 1, 3); });
}

Keyword clerkName() {
  return Keyword::ofValue("#USERNAME", [](const KeywordCall& c) { return replaced(c.facts.clerk.name, 1, 0); });
}

Keyword mandate(std::string text, std::string table) {
  return Keyword::ofValue(std::move(text), [table](const KeywordCall& c) -> Result<Replacement> {
    auto sequence = textOf(c.member, table, "MNDTFOLGE");
    if (!sequence) return sequence.status();
    if (sequence->empty()) return replaced({});
    auto number = textOf(c.member, "MITGLIED", "MITGNR");
    if (!number) return number.status();
    return replaced(*number + "/" + *sequence);
  });
}

Keyword creditorId() {
  return Keyword::ofValue("#GLID", [](const KeywordCall& c) {
    const std::string id(trim(c.facts.association.creditorId));
    return replaced(id, 0, id.empty() ? 1 : 0);
  });
}

Keyword fraction(std::string text, std::string table, std::string field, int divisor) {
  return amount(std::move(text), [table, field, divisor](const KeywordCall& c) -> Result<Money> {
    auto m = moneyOf(c.member, table, field);
    if (!m) return m.status();
    return divided(*m, divisor);
  });
}

}  // namespace keywords

namespace {

// The keywords 10 to 25 of the letters, which the e-mails share.
void addDatesYearsAndClerk(KeywordList& list) {
  using namespace keywords;
  add(list, dateField("#Eingang", "MITGLIED", "KUEDAT"));
  add(list, dateField("#Kündigung", "MITGLIED", "ENDEM"));
  add(list, dateField("#Rein", "RECHTSCH", "EINTR"));
  add(list, dateField("#Raus", "RECHTSCH", "ENDER"));
  for (int n = 1; n <= 4; ++n) add(list, paidForYear(n));
  for (int n = 1; n <= 4; ++n) add(list, year(n));
  add(list, year(0));
  add(list, taxNumber());
  add(list, clerkCode());
  add(list, clerkName());
}

}  // namespace

KeywordList letterKeywords(const LetterKeywordOptions& options) {
  using namespace keywords;
  KeywordList list;
  add(list, address(options));
  add(list, printDate());
  add(list, periodMonth());
  add(list, Keyword::ofMarker("#?", MarkerRule::TotalPositive));
  add(list, Keyword::ofMarker("#!", MarkerRule::TotalNegative));
  add(list, total());
  add(list, memberNumber());
  add(list, salutation(options.secondPerson));
  add(list, premiums());
  addDatesYearsAndClerk(list);
  add(list, mandate("#Mandat02", "MKTOLS02"));
  add(list, mandate("#Mandat", "MITGBANK"));
  add(list, text("#IBANNR02", [](const KeywordCall& c) -> Result<std::string> {
    auto iban = textOf(c.member, "MKTOLS02", "IBANNR");
    if (!iban) return iban.status();
    return payments::printedIban("IBANNR", *iban, 0, c.facts.association.maskIban);
  }));
  add(list, text("#BIC02", [](const KeywordCall& c) { return textOf(c.member, "MKTOLS02", "BIC"); }));
  add(list, creditorId());
  add(list, fraction("#½BTRG", "MITGLIED", "BTRG", 2));
  add(list, fraction("#¼BTRG", "MITGLIED", "BTRG", 4));
  add(list, fraction("#½PRM1", "RECHTSCH", "PRM1", 2));
  add(list, fraction("#¼PRM1", "RECHTSCH", "PRM1", 4));
  add(list, Keyword::ofNoHeader("#KeinKopf"));
  add(list, addressForm());
  return list;
}

KeywordList mailKeywords() {
  using namespace keywords;
  LetterKeywordOptions options;
  options.secondPerson = SecondPerson::Never;
  KeywordList list;
  add(list, address(options));
  add(list, printDate());
  add(list, Keyword::ofBlank("#Zeit"));
  add(list, Keyword::ofBlank("#?"));
  add(list, Keyword::ofBlank("#!"));
  add(list, Keyword::ofBlank("#Betrag"));
  add(list, memberNumber());
  add(list, salutation(SecondPerson::Never));
  add(list, Keyword::ofBlank("#RBetrag"));
  addDatesYearsAndClerk(list);
  return list;
}

}  // namespace zev::letters
