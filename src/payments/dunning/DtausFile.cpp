#include "payments/dunning/DtausFile.h"

#include "base/StringUtil.h"

namespace zev::payments::dunning {
namespace {

// Positions from 1, as the record descriptions count.
std::string_view at(std::string_view rec, size_t from, size_t to) {
  if (from > rec.size()) return {};
  return rec.substr(from - 1, std::min(to, rec.size()) - from + 1);
}

std::string text(std::string_view raw) {
  std::string out;
  for (char c : trim(raw)) {
    switch (c) {
      case '[': out += "Ä"; break;
      case '\\': out += "Ö"; break;
      case ']': out += "Ü"; break;
      case '~': out += "ß"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) out += ' ';
        else out += c;
    }
  }
  return out;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int64_t number(std::string_view s) {
  int64_t n = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

}  // namespace

Money DtausFile::amountSum() const {
  Money sum;
  for (const DtausTransfer& t : transfers) sum += t.amount;
  return sum;
}
int64_t DtausFile::accountSum() const {
  int64_t sum = 0;
  for (const DtausTransfer& t : transfers) sum += number(t.payerAccount);
  return sum;
}
int64_t DtausFile::bankCodeSum() const {
  int64_t sum = 0;
  for (const DtausTransfer& t : transfers) sum += number(t.payerBankCode);
  return sum;
}

Result<DtausFile> readDtausFile(std::string_view bytes) {
  if (bytes.size() < 128 || bytes.substr(0, 7) != "0128AGB")
    return Status::invalid("Kennung A-Satz ist nicht 0128AGB");
  DtausFile f;
  const std::string_view a = bytes.substr(0, 128);
  f.bankCode = std::string(trim(at(a, 16, 23)));
  f.bankName = text(at(a, 24, 50));
  f.dateText = std::string(at(a, 51, 56));
  f.account = std::string(trim(at(a, 61, 70)));
  if (allDigits(f.dateText)) {
    const int dd = static_cast<int>(number(f.dateText.substr(0, 2)));
    const int mm = static_cast<int>(number(f.dateText.substr(2, 2)));
    const int yy = static_cast<int>(number(f.dateText.substr(4, 2)));
    const int year = yy < 80 ? 2000 + yy : 1900 + yy;
    if (Date::isValidYmd(year, mm, dd)) f.date = Date::fromYmd(year, mm, dd);
  }
  size_t pos = 128;
  while (pos + 5 <= bytes.size()) {
    const std::string_view head = bytes.substr(pos, 5);
    if (head[4] == 'E') break;
    if (head[4] != 'C' || !allDigits(head.substr(0, 4)))
      return Status::invalid("Datei ist keine DTA-Datei: unerwarteter Satz an Stelle " + std::to_string(pos + 1));
    const size_t length = static_cast<size_t>(number(head.substr(0, 4)));
    const size_t blocks = (length + 127) / 128;
    if (length < 187 || pos + blocks * 128 > bytes.size())
      return Status::invalid("C-Satz an Stelle " + std::to_string(pos + 1) + " ist unvollständig.");
    const std::string_view c = bytes.substr(pos, blocks * 128);
    DtausTransfer t;
    t.payerBankCode = std::string(trim(at(c, 14, 21)));
    t.payerAccount = std::string(trim(at(c, 22, 31)));
    t.textKey = std::string(at(c, 45, 46));
    const std::string_view cents = at(c, 80, 90);
    if (!allDigits(trim(cents)))
      return Status::invalid("C-Satz an Stelle " + std::to_string(pos + 1) + ": Betrag ist keine Zahl.");
    t.amount = Money::fromCents(number(cents));
    t.payerName = text(at(c, 94, 120));
    const std::string more = text(at(c, 129, 155));
    if (!more.empty()) t.payerName += " " + more;
    t.remittance.push_back(text(at(c, 156, 182)));
    const int extensions = static_cast<int>(number(at(c, 186, 187)));
    for (int i = 0; i < extensions && i < 6; ++i) {
      const size_t from = 188 + static_cast<size_t>(i) * 29;
      if (from + 28 > c.size()) break;
      if (at(c, from, from + 1) == "02") t.remittance.push_back(text(at(c, from + 2, from + 28)));
    }
    f.transfers.push_back(std::move(t));
    pos += blocks * 128;
  }
  return f;
}

std::vector<std::string> referenceCandidates(const DtausTransfer& t) {
  std::vector<std::string> out;
  for (const std::string& line : t.remittance) {
    for (size_t i = 0; i + 13 <= line.size(); ++i) {
      if (line[i] < '0' || line[i] > '9') continue;
      const std::string cand = line.substr(i, 13);
      if (cand.find(' ') == std::string::npos) out.push_back(cand);
    }
  }
  return out;
}

}  // namespace zev::payments::dunning
