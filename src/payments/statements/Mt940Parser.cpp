#include "payments/statements/Mt940Parser.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "payments/statements/TransactionDetails.h"

namespace zev::payments::statements {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// One field of the file: its tag ("61", "28C"), the text after the tag on
// its first line, and the lines that continue it.
struct Field {
  std::string tag;
  std::vector<DetailLine> lines;
  int line() const { return lines.front().number; }
  std::string firstLine() const { return std::string(trim(lines.front().text)); }
};

struct Line {
  std::string text;
  int number;
};

// The file's lines without line ends and control bytes (SOH, ETX and the
// like that SWIFT transmissions wrap around a file).
std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> lines;
  std::string current;
  int number = 1;
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : '\n';
    if (c == '\r' || c == '\n') {
      lines.push_back({current, number++});
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') continue;
    current += c == '\t' ? ' ' : c;
  }
  if (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  return lines;
}

// The tag of a line that opens a field (":61:", ":28C:"), else "".
std::string tagOf(std::string_view line) {
  if (line.size() < 4 || line[0] != ':' || !isDigit(line[1]) || !isDigit(line[2])) return "";
  if (line[3] == ':') return std::string(line.substr(1, 2));
  if (line.size() >= 5 && isUpper(line[3]) && line[4] == ':') return std::string(line.substr(1, 3));
  return "";
}

bool isSeparator(std::string_view line) {
  auto t = trim(line);
  return t == "-" || t == "-}" || t == "}";
}

class Parser {
 public:
  Parser(const std::string& name, const ParseOptions& options) : name_(name), options_(options) {}

  Result<StatementFile> run(std::string_view bytes) {
    StatementFile file;
    file.name = name_;
    TextEncoding encoding = options_.encoding.value_or(detectEncoding(bytes));
    file.encoding = encodingName(encoding);
    auto lines = splitLines(decodeText(bytes, encoding));

    // Fields grouped into statements; each statement opens with ":20:".
    std::vector<std::vector<Field>> statements;
    Field* open = nullptr;
    for (const auto& l : lines) {
      std::string_view text = l.text;
      // The SWIFT envelope "{1:…}{2:…}{4:" may precede the first field.
      if (auto block = text.find("{4:"); block != std::string_view::npos && !text.empty() && text.front() == '{') {
        text.remove_prefix(block + 3);
        if (trim(text).empty()) continue;
      }
      std::string tag = tagOf(text);
      if (!tag.empty()) {
        if (tag == "20") statements.emplace_back();
        if (statements.empty())
          return error(l.number, "Das Feld :" + tag + ": steht vor dem Beginn eines Kontoauszugs (:20:).");
        statements.back().push_back(Field{tag, {{std::string(text.substr(tag.size() + 2)), l.number}}});
        open = &statements.back().back();
        continue;
      }
      if (isSeparator(text) || trim(text).empty()) {
        open = nullptr;
        continue;
      }
      if (open) {
        open->lines.push_back({std::string(text), l.number});
        continue;
      }
      // Text before the first statement is a header of the bank program
      // (":940:", a title line); between statements it has no place.
      if (statements.empty()) continue;
      return error(l.number, "Der Text \"" + std::string(trim(text)) + "\" gehört zu keinem Feld.");
    }
    if (statements.empty())
      return Status::corrupt(name_ + ": Die Datei enthält keinen MT940-Kontoauszug (kein Feld :20:).");

    for (auto& fields : statements) {
      auto s = statement(fields);
      if (!s) return s.status();
      file.statements.push_back(std::move(*s));
    }
    return file;
  }

 private:
  Status error(int line, const std::string& what) const {
    return Status::corrupt(name_ + ", Zeile " + std::to_string(line) + ": " + what);
  }

  Result<Date> date(std::string_view yymmdd, int line, const std::string& what) const {
    if (yymmdd.size() == 6) {
      bool digits = true;
      for (char c : yymmdd) digits = digits && isDigit(c);
      if (digits) {
        int yy = std::atoi(std::string(yymmdd.substr(0, 2)).c_str());
        int mm = std::atoi(std::string(yymmdd.substr(2, 2)).c_str());
        int dd = std::atoi(std::string(yymmdd.substr(4, 2)).c_str());
        Date d = Date::fromYmd(Date::expandYear(yy, options_.currentYear), mm, dd);
        if (!d.isEmpty()) return d;
      }
    }
    return error(line, what + " \"" + std::string(yymmdd) + "\" ist kein gültiges Datum (JJMMTT).");
  }

  // "1234,5", "300,", "500", "000000000473,17": at most two decimals.
  Result<Money> amount(std::string_view text, int line) const {
    size_t comma = text.find(',');
    std::string_view whole = text.substr(0, comma);
    std::string_view fraction = comma == std::string_view::npos ? "" : text.substr(comma + 1);
    bool ok = !whole.empty() && whole.size() <= 15;
    for (char c : whole) ok = ok && isDigit(c);
    for (char c : fraction) ok = ok && isDigit(c);
    while (fraction.size() > 2 && fraction.back() == '0') fraction.remove_suffix(1);
    if (!ok || fraction.size() > 2)
      return error(line, "Der Betrag \"" + std::string(text) + "\" ist ungültig.");
    int64_t cents = 0;
    for (char c : whole) cents = cents * 10 + (c - '0');
    cents *= 100;
    if (!fraction.empty()) cents += (fraction[0] - '0') * 10;
    if (fraction.size() > 1) cents += fraction[1] - '0';
    return Money::fromCents(cents);
  }

  // ":60F:C070903EUR1234718,36"
  Result<Balance> balance(const Field& f) const {
    std::string v = f.firstLine();
    const std::string what = "Der Saldo :" + f.tag + ": ";
    if (v.size() < 11 || (v[0] != 'C' && v[0] != 'D'))
      return error(f.line(), what + "\"" + v + "\" hat nicht die Form C/D, Datum, Währung, Betrag.");
    auto d = date(std::string_view(v).substr(1, 6), f.line(), what + "hat ein Datum, das");
    if (!d) return d.status();
    Balance b;
    b.present = true;
    b.date = *d;
    b.currency = v.substr(7, 3);
    for (char c : b.currency)
      if (!isUpper(c)) return error(f.line(), what + "hat keine gültige Währung (\"" + b.currency + "\").");
    auto a = amount(std::string_view(v).substr(10), f.line());
    if (!a) return a.status();
    b.amount = v[0] == 'D' ? -*a : *a;
    return b;
  }

  // ":25:" as banks write it: "BLZ/Konto", "BIC/Konto", an IBAN, or an
  // account number alone, sometimes with the currency appended.
  AccountId account(const Field& f) const {
    std::string v = f.firstLine();
    AccountId a;
    auto dropCurrency = [](std::string s) {
      if (s.size() > 3 && isDigit(s[s.size() - 4]) && isUpper(s[s.size() - 3]) && isUpper(s[s.size() - 2]) &&
          isUpper(s[s.size() - 1]))
        s.resize(s.size() - 3);
      return s;
    };
    std::string bank;
    if (auto slash = v.find('/'); slash != std::string::npos) {
      bank = std::string(trim(v.substr(0, slash)));
      v = v.substr(slash + 1);
    }
    std::string compact;
    for (char c : v)
      if (c != ' ') compact += c;
    compact = dropCurrency(compact);
    if (!bank.empty()) {
      bool digits = true;
      for (char c : bank) digits = digits && isDigit(c);
      if (digits) a.bankCode = bank;
      else a.bic = bank;
    }
    if (!looksLikeIban(compact)) {
      a.accountNumber = compact;
      return a;
    }
    a.iban = compact;
    a.bankCode.clear();
    // A German IBAN holds the bank code and the account number, which the
    // association's payment routes list.
    a.fillFromGermanIban();
    return a;
  }

  // The booking date "MMDD" in the year that puts it nearest to the value date.
  Date bookingDate(int month, int day, Date value) const {
    Date best;
    for (int y = value.year() - 1; y <= value.year() + 1; ++y) {
      Date d = Date::fromYmd(y, month, day);
      if (d.isEmpty()) continue;
      if (best.isEmpty() || std::abs(d.julian() - value.julian()) < std::abs(best.julian() - value.julian())) best = d;
    }
    return best;
  }

  // ":61:0709040904RCR204,88NRTIMSGIDCTSc03MintT//R724710290656678"
  Result<StatementEntry> entry(const Field& f, const std::string& currency) const {
    StatementEntry e;
    e.line = f.line();
    e.currency = currency;
    e.status = "BOOK";
    std::string v = std::string(trimRight(f.lines.front().text));
    size_t p = 0;
    auto value = date(std::string_view(v).substr(0, 6), f.line(), "Das Valutadatum des Umsatzes");
    if (!value) return value.status();
    e.valueDate = *value;
    e.bookingDate = *value;
    p = 6;
    if (v.size() >= p + 4 && isDigit(v[p]) && isDigit(v[p + 1]) && isDigit(v[p + 2]) && isDigit(v[p + 3])) {
      int month = std::atoi(v.substr(p, 2).c_str());
      int day = std::atoi(v.substr(p + 2, 2).c_str());
      Date d = bookingDate(month, day, *value);
      if (d.isEmpty())
        return error(f.line(), "Das Buchungsdatum \"" + v.substr(p, 4) + "\" des Umsatzes ist kein gültiges Datum (MMTT).");
      e.bookingDate = d;
      p += 4;
    }
    std::string mark;
    if (v.compare(p, 2, "RC") == 0 || v.compare(p, 2, "RD") == 0) mark = v.substr(p, 2);
    else if (p < v.size() && (v[p] == 'C' || v[p] == 'D')) mark = v.substr(p, 1);
    else
      return error(f.line(), "Dem Umsatz fehlt die Soll/Haben-Kennung (C, D, RC oder RD) in \"" + v + "\".");
    p += mark.size();
    e.reversal = mark[0] == 'R';
    e.direction = (mark == "C" || mark == "RD") ? Direction::Credit : Direction::Debit;
    if (p < v.size() && isUpper(v[p])) ++p;  // funds code, the currency's third letter
    size_t start = p;
    while (p < v.size() && (isDigit(v[p]) || v[p] == ',')) ++p;
    if (p == start) return error(f.line(), "Dem Umsatz fehlt der Betrag in \"" + v + "\".");
    auto a = amount(std::string_view(v).substr(start, p - start), f.line());
    if (!a) return a.status();
    e.amount = *a;
    if (p + 4 > v.size() || (v[p] != 'N' && v[p] != 'F' && v[p] != 'S') || !isAlnum(v[p + 1]) || !isAlnum(v[p + 2]) ||
        !isAlnum(v[p + 3]))
      return error(f.line(), "Dem Umsatz fehlt der Buchungsschlüssel (z. B. NTRF) nach dem Betrag in \"" + v + "\".");
    e.swiftCode = v.substr(p, 4);
    p += 4;
    std::string rest = v.substr(p);
    std::string customer = rest;
    if (auto slashes = rest.find("//"); slashes != std::string::npos) {
      customer = rest.substr(0, slashes);
      e.bankReference = std::string(trim(rest.substr(slashes + 2)));
    }
    customer = std::string(trim(customer));
    if (customer != "NONREF") e.customerReference = customer;
    for (size_t i = 1; i < f.lines.size(); ++i) {
      std::string more = std::string(trim(f.lines[i].text));
      if (!more.empty()) e.supplementaryDetails += (e.supplementaryDetails.empty() ? "" : " ") + more;
    }
    return e;
  }

  Result<Statement> statement(const std::vector<Field>& fields) const {
    Statement s;
    s.format = StatementFormat::Mt940;
    s.source = name_;
    s.line = fields.front().line();
    s.statementId = fields.front().firstLine();
    const std::string where = "Im Kontoauszug ab Zeile " + std::to_string(s.line) + " (:20:" + s.statementId + ") ";
    bool hasAccount = false;
    size_t entryCount = 0;
    for (const Field& f : fields) entryCount += f.tag == "61";
    s.entries.reserve(entryCount);
    StatementEntry* current = nullptr;
    std::vector<DetailLine> details;
    auto finishEntry = [&]() {
      if (current) TransactionDetails::read(details, *current);
      current = nullptr;
      details.clear();
    };
    for (const Field& f : fields) {
      const std::string& tag = f.tag;
      if (tag != "86") finishEntry();
      if (tag == "20" || tag == "21" || tag == "13" || tag == "13D" || tag == "34F" || tag == "90C" ||
          tag == "90D" || tag == "64" || tag == "65") {
        continue;
      } else if (tag == "25" || tag == "25P") {
        s.account = account(f);
        hasAccount = !s.account.isEmpty();
      } else if (tag == "28" || tag == "28C") {
        s.statementNumber = f.firstLine();
      } else if (tag == "60F" || tag == "60M") {
        auto b = balance(f);
        if (!b) return b.status();
        s.opening = *b;
        s.currency = b->currency;
      } else if (tag == "61") {
        if (!s.opening.present) return error(f.line(), where + "steht ein Umsatz vor dem Anfangssaldo (:60F:).");
        if (s.closing.present) return error(f.line(), where + "steht ein Umsatz nach dem Schlusssaldo (:62F:).");
        auto e = entry(f, s.currency);
        if (!e) return e.status();
        e->entryNumber = static_cast<int>(s.entries.size()) + 1;
        s.entries.push_back(std::move(*e));
        current = &s.entries.back();
      } else if (tag == "86") {
        // Information to the entry just read; after the closing balance or
        // before the first entry it is about the statement and not needed.
        if (current) details.insert(details.end(), f.lines.begin(), f.lines.end());
      } else if (tag == "62F" || tag == "62M") {
        auto b = balance(f);
        if (!b) return b.status();
        s.closing = *b;
      } else {
        return error(f.line(), where + "steht das unbekannte Feld :" + tag + ":.");
      }
    }
    finishEntry();
    if (!hasAccount) return error(s.line, where + "fehlt das Konto (:25:).");
    if (!s.opening.present) return error(s.line, where + "fehlt der Anfangssaldo (:60F:).");
    if (!s.closing.present)
      return error(fields.back().lines.back().number,
                   where + "fehlt der Schlusssaldo (:62F:): Die Datei ist unvollständig.");
    if (s.closing.currency != s.currency)
      return error(s.line, where + "haben Anfangs- und Schlusssaldo verschiedene Währungen.");
    Money expected = s.opening.amount + s.entrySum();
    if (expected != s.closing.amount)
      s.notes.push_back("Die Umsätze ergeben nicht den Schlusssaldo: Anfangssaldo " +
                        formatDecimalComma(s.opening.amount.toDecimal()) + " + Umsätze " +
                        formatDecimalComma(s.entrySum().toDecimal()) + " = " + formatDecimalComma(expected.toDecimal()) +
                        ", Schlusssaldo laut Bank " + formatDecimalComma(s.closing.amount.toDecimal()) + " " +
                        s.currency + ".");
    assignEntryKeys(s);
    return s;
  }

  std::string name_;
  ParseOptions options_;
};

}  // namespace

Result<StatementFile> Mt940Parser::parse(std::string_view bytes, const std::string& name, const ParseOptions& options) {
  return Parser(name, options).run(bytes);
}

bool Mt940Parser::looksLikeMt940(std::string_view bytes) {
  auto head = bytes.substr(0, 65536);
  for (size_t pos = head.find(":20:"); pos != std::string_view::npos; pos = head.find(":20:", pos + 1))
    if (pos == 0 || head[pos - 1] == '\n' || head[pos - 1] == '\r' || head[pos - 1] == '{' || head[pos - 1] == ':')
      return true;
  return false;
}

}  // namespace zev::payments::statements
