#include "payments/booking/PaymentMatcher.h"

#include <cctype>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"

namespace zev::payments::booking {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

std::string withoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// The one member of a list, "" when there is none or more than one.
std::string single(const std::vector<std::string>& numbers) { return numbers.size() == 1 ? numbers[0] : ""; }

}  // namespace

std::string ruleText(char rule) {
  switch (rule) {
    case 'K': return "Konto gemerkt";
    case 'H': return "von Hand";
    case 'a': return "Mitgl.Nr. am Anfang";
    case 'b': return "Referenz 1000…";
    case 'c': return "Referenz nach SVWZ+";
    case 'd': return "Referenz nach EREF+";
    case 'e': return "Referenz im Text";
    case 'f': return "Mitgl.Nr. und Name";
    case 'g': return "Name des Auftraggebers";
    default: return "";
  }
}

PaymentMatcher::PaymentMatcher(const MemberIndex& members, const PayerAccounts& payers,
                               const ExpectedPaymentLookup& expected, std::string memberPicture)
    : members_(members), payers_(payers), expected_(expected), picture_(std::move(memberPicture)) {
  width_ = picture_.empty() ? 7 : picture_.size();
}

bool PaymentMatcher::pictureStartsWithLetter() const {
  return !picture_.empty() && picture_[0] != '9' && picture_[0] != '#';
}

Result<std::optional<ExpectedPayment>> PaymentMatcher::byReference(const std::string& reference) const {
  if (!expected_.byReference || reference.size() != 13) return std::optional<ExpectedPayment>{};
  return expected_.byReference(reference);
}

std::string PaymentMatcher::memberAtStart(const std::string& text) const {
  std::string t(trimLeft(text));
  if (t.size() < width_) return "";
  std::string candidate = t.substr(0, width_);
  if (members_.byNumber(candidate)) return candidate;
  if (pictureStartsWithLetter()) {
    if (candidate[0] == '0') candidate[0] = 'O';
    else if (candidate[0] == '8') candidate[0] = 'B';
    else return "";
    if (members_.byNumber(candidate)) return candidate;
  }
  return "";
}

// The 13 characters from the first digit after the keyword, when all are digits.
std::string PaymentMatcher::referenceAfter(const std::string& compact, const std::string& keyword) const {
  const size_t at = compact.find(keyword);
  if (at == std::string::npos) return "";
  size_t i = at + keyword.size();
  while (i < compact.size() && !isDigit(compact[i])) {
    // The next keyword ends the search.
    if (compact[i] == '+') return "";
    ++i;
  }
  if (i + 13 > compact.size()) return "";
  std::string ref = compact.substr(i, 13);
  return allDigits(ref) ? ref : "";
}

std::string PaymentMatcher::memberOfReferenceWithoutCheckDigit(const std::string& group,
                                                               const std::string& payerKey) const {
  if (group.size() != 13 || !isDigit(group[12]) || payerKey.empty()) return "";
  const std::string body = group.substr(0, 12);
  std::string number;
  if (pictureStartsWithLetter()) {
    if (width_ + 1 > body.size()) return "";
    const std::string digits = body.substr(body.size() - (width_ - 1));
    const std::string code = body.substr(body.size() - (width_ + 1), 2);
    if (!allDigits(digits) || !allDigits(code)) return "";
    const int letter = std::stoi(code);
    if (letter < 'A' || letter > 'Z') return "";
    number = std::string(1, static_cast<char>(letter)) + digits;
  } else {
    if (width_ > body.size()) return "";
    number = body.substr(body.size() - width_);
    if (!allDigits(number)) return "";
  }
  const MemberInfo* m = members_.byNumber(number);
  if (!m || m->nameKey.empty()) return "";
  return m->nameKey.rfind(payerKey, 0) == 0 ? number : "";
}

std::string PaymentMatcher::memberInText(const std::string& text, const std::string& payerKey) const {
  if (payerKey.empty() || text.size() < width_) return "";
  std::string found;
  for (size_t i = 0; i + width_ <= text.size(); ++i) {
    // A number inside a longer run of digits is no member number.
    if (i > 0 && isDigit(text[i - 1])) continue;
    if (i + width_ < text.size() && isDigit(text[i + width_])) continue;
    const std::string candidate = text.substr(i, width_);
    const bool shape = pictureStartsWithLetter()
                           ? (isUpper(candidate[0]) || isDigit(candidate[0])) && allDigits(candidate.substr(1))
                           : allDigits(candidate);
    if (!shape) continue;
    const MemberInfo* m = members_.byNumber(candidate);
    if (!m || m->surnameKey.empty() || payerKey.find(m->surnameKey) == std::string::npos) continue;
    if (!found.empty() && found != candidate) return "";  // two members named: leave it open
    found = candidate;
  }
  return found;
}

std::string PaymentMatcher::memberByName(const std::string& payerName) const {
  auto numbersOf = [&](const std::string& key) {
    std::vector<std::string> out;
    for (const MemberInfo* m : members_.byNameKey(key)) out.push_back(m->number);
    return out;
  };
  auto direct = numbersOf(common::nameSearchKey(payerName));
  if (!direct.empty()) return single(direct);
  const std::string name(trim(payerName));
  const size_t blank = name.find(' ');
  if (blank == std::string::npos) return "";
  const std::string moved = name.substr(blank + 1) + " " + name.substr(0, blank);
  return single(numbersOf(common::nameSearchKey(moved)));
}

Result<PaymentMatch> PaymentMatcher::match(const statements::StatementEntry& e) const {
  PaymentMatch out;
  auto take = [&](std::string number, char rule) {
    out.memberNumber = std::move(number);
    out.rule = rule;
  };
  auto takeExpected = [&](const ExpectedPayment& x, char rule) {
    take(x.memberNumber, rule);
    out.expected = x;
  };
  const std::string payerKey = common::nameSearchKey(e.counterpartyName);
  const std::string line1 = e.remittanceLines.empty() ? e.purpose : e.remittanceLines.front();
  const std::string joined = e.remittanceText.empty() ? e.purpose : e.remittanceText;
  const std::string compact = withoutBlanks(joined);

  // A payer account remembered for exactly one member.
  if (std::string nr = single(payers_.membersOf(e.counterpartyAccount.iban)); !nr.empty()) take(nr, 'K');

  // a: the member number at the start of the first line or of the purpose.
  if (!out.matched()) {
    std::string nr = memberAtStart(line1);
    if (nr.empty() && e.purpose != line1) nr = memberAtStart(e.purpose);
    if (!nr.empty()) take(nr, 'a');
  }
  // b: the reference at the first "1000" of the first line.
  if (!out.matched()) {
    const size_t at = line1.find("1000");
    if (at != std::string::npos && at + 13 <= line1.size()) {
      ZEV_ASSIGN_OR_RETURN(auto x, byReference(line1.substr(at, 13)));
      if (x) takeExpected(*x, 'b');
    }
  }
  // c, d: the reference after the SEPA keywords.
  for (auto [keyword, rule] : {std::pair{"SVWZ+", 'c'}, std::pair{"EREF+", 'd'}}) {
    if (out.matched()) break;
    const std::string ref = referenceAfter(compact, keyword);
    if (ref.empty()) continue;
    ZEV_ASSIGN_OR_RETURN(auto x, byReference(ref));
    if (x) takeExpected(*x, rule);
  }
  // e: any 13-character group, as a reference or a reference without check digit.
  if (!out.matched() && joined.size() >= 13) {
    std::string byNumber;
    bool twoMembers = false;
    for (size_t i = 0; i + 13 <= joined.size() && !out.matched(); ++i) {
      if (!isDigit(joined[i])) continue;
      const std::string group = joined.substr(i, 13);
      if (group.find(' ') != std::string::npos) continue;
      ZEV_ASSIGN_OR_RETURN(auto x, byReference(group));
      if (x) {
        takeExpected(*x, 'e');
        break;
      }
      const std::string nr = memberOfReferenceWithoutCheckDigit(group, payerKey);
      if (nr.empty()) continue;
      if (!byNumber.empty() && byNumber != nr) twoMembers = true;
      byNumber = nr;
    }
    if (!out.matched() && !byNumber.empty() && !twoMembers) take(byNumber, 'e');
  }
  // f: a member number next to the payer's name.
  if (!out.matched()) {
    if (std::string nr = memberInText(joined, payerKey); !nr.empty()) take(nr, 'f');
  }
  // g: the payer's name.
  if (!out.matched()) {
    if (std::string nr = memberByName(e.counterpartyName); !nr.empty()) take(nr, 'g');
  }
  if (out.matched() && !out.expected && expected_.byMember) {
    ZEV_ASSIGN_OR_RETURN(out.expected, expected_.byMember(out.memberNumber));
  }
  return out;
}

}  // namespace zev::payments::booking
