#include "payments/statements/TransactionDetails.h"

#include <array>
#include <cctype>
#include <string_view>

#include "base/StringUtil.h"

namespace zev::payments::statements {
namespace {

constexpr size_t kLineWidth = 65;
constexpr size_t kPieceWidth = 27;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The number of characters (not bytes) of a UTF-8 text.
size_t charCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Runs of blanks become one blank; blanks at both ends go.
std::string collapseBlanks(std::string_view s) {
  std::string out;
  bool blank = false;
  for (char c : trim(s)) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The text of a structured field starts with the three-digit code and the
// separator, which is followed by a two-digit subfield number.
bool isStructured(std::string_view text) {
  return text.size() >= 6 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) && !isAlnum(text[3]) &&
         text[3] != ' ' && isDigit(text[4]) && isDigit(text[5]);
}

bool looksLikeBic(std::string_view s) {
  if (s.size() != 8 && s.size() != 11) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (i < 6 ? !std::isupper(static_cast<unsigned char>(c)) : !isAlnum(c)) return false;
  }
  return true;
}

std::string compact(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

struct Keyword {
  std::string_view text;
  bool isReference;  // ends with its first short piece
};

// The keywords of the German banks' SEPA layout of the remittance.
constexpr std::array<Keyword, 12> kKeywords{{
    {"EREF+", true}, {"KREF+", true}, {"MREF+", true}, {"CRED+", true}, {"DEBT+", true}, {"COAM+", true},
    {"OAMT+", true}, {"IBAN+", true}, {"BIC+", true}, {"ABWA+", true}, {"ABWE+", true}, {"SVWZ+", false},
}};

// A keyword starting at pos, or nullptr. "BIC+" counts only at the start of
// a word, the four-letter keywords anywhere (the pieces may glue them to
// the text before).
const Keyword* keywordAt(std::string_view text, size_t pos) {
  // Every keyword ends in "+" after three or four letters.
  const bool plus4 = pos + 4 < text.size() && text[pos + 4] == '+';
  const bool plus3 = pos + 3 < text.size() && text[pos + 3] == '+';
  if (!plus4 && !plus3) return nullptr;
  for (const auto& k : kKeywords) {
    if (text.compare(pos, k.text.size(), k.text) != 0) continue;
    if (k.text.size() == 4 && pos > 0 && text[pos - 1] != ' ') continue;
    return &k;
  }
  return nullptr;
}

}  // namespace

std::string TransactionDetails::joinLines(const std::vector<DetailLine>& lines, bool structured) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i].text;
    if (i > 0) {
      size_t previous = charCount(lines[i - 1].text);
      bool fullLine = previous >= kLineWidth;
      bool trimmedBlank = previous == kLineWidth - 1;
      if (!fullLine && (trimmedBlank || !structured)) out += ' ';
    }
    out += line;
  }
  return out;
}

void TransactionDetails::readRemittance(const std::vector<std::string>& pieces, StatementEntry& e) {
  e.remittanceLines = pieces;
  // The joined text and the places where a short piece ended.
  std::string text;
  std::vector<size_t> ends;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // A full piece keeps a blank at its end: the text goes on after it.
    const bool full = charCount(pieces[i]) >= kPieceWidth;
    if (i > 0 && charCount(pieces[i - 1]) < kPieceWidth && !text.empty()) {
      ends.push_back(text.size());
      text += ' ';
    }
    text += full ? std::string_view(pieces[i]) : trimRight(pieces[i]);
  }
  e.remittanceText = std::string(trim(text));

  // Keyword positions in order.
  struct Found {
    size_t pos;
    const Keyword* keyword;
  };
  std::vector<Found> found;
  for (size_t pos = 0; pos < text.size(); ++pos)
    if (const Keyword* k = keywordAt(text, pos)) {
      found.push_back({pos, k});
      pos += k->text.size() - 1;
    }
  if (found.empty()) {
    e.purpose = collapseBlanks(text);
    return;
  }

  std::vector<std::string> purposeParts;
  auto addFree = [&](size_t from, size_t to) {
    if (to > from) {
      std::string part = collapseBlanks(std::string_view(text).substr(from, to - from));
      if (!part.empty()) purposeParts.push_back(part);
    }
  };
  addFree(0, found.front().pos);
  for (size_t i = 0; i < found.size(); ++i) {
    const Keyword& k = *found[i].keyword;
    size_t start = found[i].pos + k.text.size();
    size_t stop = i + 1 < found.size() ? found[i + 1].pos : text.size();
    size_t valueEnd = stop;
    if (k.isReference)
      for (size_t end : ends)
        if (end > start && end < stop) {
          valueEnd = end;
          break;
        }
    std::string value = std::string(trim(std::string_view(text).substr(start, valueEnd - start)));
    const std::string_view word = k.text;
    if (word == "SVWZ+") {
      std::string v = collapseBlanks(value);
      if (!v.empty()) purposeParts.push_back(v);
    } else if (word == "EREF+") {
      if (value != "NOTPROVIDED") e.endToEndId = value;
    } else if (word == "KREF+") {
      if (value != "NOTPROVIDED") e.customerReference = value;
    } else if (word == "MREF+") {
      e.mandateReference = value;
    } else if (word == "CRED+") {
      e.creditorId = compact(value);
    } else if (word == "ABWA+" || word == "ABWE+") {
      e.ultimateName = collapseBlanks(value);
    } else if (word == "IBAN+") {
      if (e.counterpartyAccount.iban.empty()) e.counterpartyAccount.iban = compact(value);
    } else if (word == "BIC+") {
      if (e.counterpartyAccount.bic.empty()) e.counterpartyAccount.bic = compact(value);
    }
    addFree(valueEnd, stop);
  }
  std::string purpose;
  for (const auto& p : purposeParts) purpose += (purpose.empty() ? "" : " ") + p;
  e.purpose = purpose;
}

void TransactionDetails::read(const std::vector<DetailLine>& lines, StatementEntry& e) {
  if (lines.empty()) return;
  if (!isStructured(trimLeft(lines.front().text))) {
    std::string text = joinLines(lines, false);
    e.remittanceLines.clear();
    for (const auto& l : lines) e.remittanceLines.push_back(std::string(trimRight(l.text)));
    e.remittanceText = std::string(trim(text));
    e.purpose = e.remittanceText;
    return;
  }
  // Some banks put a blank before the code; it is not part of the field.
  std::string text = std::string(trimLeft(joinLines(lines, true)));
  e.transactionCode = text.substr(0, 3);
  const char sep = text[3];

  // Split into subfields: the separator followed by two digits opens one.
  std::vector<std::pair<int, std::string>> subfields;
  size_t pos = 3;
  while (pos < text.size()) {
    int number = (text[pos + 1] - '0') * 10 + (text[pos + 2] - '0');
    size_t from = pos + 3;
    size_t next = from;
    while (next < text.size() &&
           !(text[next] == sep && next + 2 < text.size() && isDigit(text[next + 1]) && isDigit(text[next + 2])))
      ++next;
    subfields.emplace_back(number, text.substr(from, next - from));
    pos = next;
  }

  std::vector<std::string> pieces;
  std::string name32, name33, field38;
  for (const auto& [number, value] : subfields) {
    if (number == 0) {
      e.bookingText = collapseBlanks(value);
    } else if (number == 10) {
      e.primanota = std::string(trim(value));
    } else if ((number >= 20 && number <= 29) || (number >= 60 && number <= 63)) {
      pieces.push_back(value);
    } else if (number == 30) {
      std::string v = compact(value);
      if (looksLikeBic(v)) e.counterpartyAccount.bic = v;
      else e.counterpartyAccount.bankCode = v;
    } else if (number == 31) {
      std::string v = compact(value);
      if (looksLikeIban(v)) e.counterpartyAccount.iban = v;
      else e.counterpartyAccount.accountNumber = v;
    } else if (number == 32) {
      name32 = value;
    } else if (number == 33) {
      name33 = value;
    } else if (number == 34) {
      e.textKeyExtension = std::string(trim(value));
    } else if (number == 38) {
      field38 = compact(value);
    }
  }
  // A name over two subfields: a full first part continues directly.
  std::string name = std::string(trimRight(name32));
  if (!name33.empty()) name += (charCount(name) >= kPieceWidth ? "" : " ") + name33;
  e.counterpartyName = collapseBlanks(name);
  if (e.counterpartyAccount.iban.empty() && looksLikeIban(field38)) e.counterpartyAccount.iban = field38;
  readRemittance(pieces, e);
  // The returns of SEPA payments carry their reason as the text-key extension.
  if (isReturnTransactionCode(e.transactionCode)) {
    e.returned = true;
    e.returnReason = e.textKeyExtension;
  }
}

}  // namespace zev::payments::statements
