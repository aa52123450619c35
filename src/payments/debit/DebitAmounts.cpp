#include "payments/debit/DebitAmounts.h"

#include <algorithm>
#include <cstdlib>

namespace zev::payments::debit {
namespace {

const Money kZero;
const Money kOneCent = Money::fromCents(1);

// k / n of an amount, rounded to the cent (half away from zero).
Money share(Money amount, int k, int n) {
  const int64_t c = amount.cents() * k;
  const int64_t q = (std::llabs(c) * 2 + n) / (2 * n);
  return Money::fromCents(c < 0 ? -q : q);
}

Money positive(Money m) { return m > kZero ? m : kZero; }

// Takes up to `open` (when positive) out of `rest`.
Money take(Money open, Money& rest) {
  const Money part = std::min(positive(open), positive(rest));
  rest -= part;
  return part;
}

void collectArrearsAndFees(const OpenAmounts& o, const DebitRunSettings& s, DebitAmounts& a) {
  a.dues1 = o.dues1;
  a.dues2 = o.dues2;
  a.dues3 = o.dues3;
  a.premium1 = o.premium1;
  a.premium2 = o.premium2;
  a.premium3 = o.premium3;
  a.admission = o.admission;
  a.dunning = o.dunning;
  a.fee1 = o.fee1;
  a.fee2 = o.fee2;
  a.special = s.includeSpecialCosts ? o.special : kZero;
}

void spreadRate(const DebitMember& m, const OpenAmounts& o, const DebitRunSettings& s, DebitAmounts& a) {
  Money rest = m.rate;
  a = DebitAmounts{};
  if (s.spreadRateOverFees) {
    a.admission = take(o.admission, rest);
    a.dunning = take(o.dunning, rest);
    a.fee1 = take(o.fee1, rest);
    a.fee2 = take(o.fee2, rest);
    if (s.includeSpecialCosts) a.special = take(o.special, rest);
  } else {
    a.admission = o.admission;
    a.dunning = o.dunning;
    a.fee1 = o.fee1;
    a.fee2 = o.fee2;
    a.special = s.includeSpecialCosts ? o.special : kZero;
  }
  a.premium3 = take(o.premium3, rest);
  a.premium2 = take(o.premium2, rest);
  a.premium1 = take(o.premium1, rest);
  a.premium = take(o.premium, rest);  // 0 in a previous-year run
  a.dues3 = take(o.dues3, rest);
  a.dues2 = take(o.dues2, rest);
  a.dues1 = take(o.dues1, rest);
  a.dues = take(o.dues, rest);
  a.isRate = true;
}

Date endOfYear(int year) { return Date::fromYmd(year, 12, 31); }

}  // namespace

Date DebitRunSettings::quarterStart() const { return Date::fromYmd(year, (quarter - 1) * 3 + 1, 1); }
Date DebitRunSettings::quarterEnd() const { return Date::fromYmd(year, quarter * 3, 1).endOfMonth(); }

DebitAmounts computeDebit(const DebitMember& m, const DebitRunSettings& s) {
  DebitAmounts a;
  auto skipped = [&](SkipReason r) {
    DebitAmounts none;
    none.skip = r;
    return none;
  };
  if (s.comfortLetterOnly && (m.memberNumber.empty() || m.memberNumber.front() != 'K'))
    return skipped(SkipReason::NotSelected);
  if (m.rhythm == '0' || m.rhythm == ' ' || m.rhythm == '\0') return skipped(SkipReason::NoDebit);
  if (m.mandateBlocked) return skipped(SkipReason::MandateBlocked);
  Date periodStart = s.quarterStart();
  const Date quarterEnd = s.quarterEnd();
  if (!m.debitFrom.isEmpty() && m.debitFrom > quarterEnd) return skipped(SkipReason::NotYetDue);
  if (!m.debitFrom.isEmpty() && m.debitFrom > periodStart) periodStart = m.debitFrom;
  const bool hasRate = m.rate > kZero;
  if (!m.membershipEnd.isEmpty() && m.membershipEnd < periodStart && !hasRate)
    return skipped(SkipReason::MembershipEnded);

  // The open amounts the run may collect.
  OpenAmounts o = m.open;
  const bool previousYear = s.previousYearRun();
  if (previousYear) {
    o.dues = kZero;
    o.premium = kZero;
  }
  if (!m.premiumStart.isEmpty() && m.premiumStart > quarterEnd) o.premium = kZero;

  const bool endsInPeriod = !m.membershipEnd.isEmpty() && m.membershipEnd >= periodStart &&
                            m.membershipEnd <= quarterEnd;
  collectArrearsAndFees(o, s, a);
  a.periodEnd = quarterEnd;

  if (s.fullYear) {
    // A whole year from the month of the dues start.
    const int month = m.duesStart.isEmpty() ? 1 : m.duesStart.month();
    a.periodEnd = month == 1 ? endOfYear(s.year) : Date::fromYmd(s.year + 1, month, 1).addDays(-1);
    auto whole = [](Money open, Money yearly) {
      if (open > kZero) return open > yearly ? open : yearly;
      return yearly + open;
    };
    a.dues = whole(o.dues, m.yearlyDues);
    a.premium = s.fullYearPremium ? whole(o.premium, m.yearlyPremium) : kZero;
  } else if (o.dues + o.premium < kZero) {
    // A credit in the current year is set off in full.
    a.dues = o.dues;
    a.premium = o.premium;
  } else if (hasRate) {
    spreadRate(m, o, s, a);
    a.periodEnd = Date();  // filled with today by the run
  } else if (endsInPeriod) {
    a.dues = o.dues;
    a.premium = o.premium;
    a.periodEnd = m.membershipEnd;
  } else if (m.rhythm == '1') {
    a.dues = o.dues;
    a.premium = o.premium;
    a.periodEnd = !m.membershipEnd.isEmpty() && m.membershipEnd.year() == s.year ? m.membershipEnd
                                                                                : endOfYear(s.year);
  } else if (previousYear) {
    a.dues = kZero;
    a.premium = kZero;
  } else if (m.rhythm == '2') {
    if (s.quarter <= 2) {
      const Money halfDues = share(m.yearlyDues, 1, 2);
      const Money halfPremium = share(m.yearlyPremium, 1, 2);
      const bool endsFirstHalf = !m.membershipEnd.isEmpty() && m.membershipEnd.year() == s.year &&
                                 m.membershipEnd <= Date::fromYmd(s.year, 6, 30);
      if (endsFirstHalf) {
        a.dues = o.dues;
        a.premium = o.premium;
        a.periodEnd = m.membershipEnd;
      } else {
        a.dues = o.dues >= halfDues ? o.dues - halfDues : kZero;
        if (a.dues <= kOneCent) a.dues = kZero;
        a.premium = o.premium >= halfPremium ? o.premium - halfPremium : kZero;
        a.periodEnd = Date::fromYmd(s.year, 6, 30);
      }
    } else {
      a.dues = o.dues;
      a.premium = o.premium;
      a.periodEnd = endOfYear(s.year);
    }
    if (s.variant.takesYearlyPremiumWhole() && m.insuranceRhythm == '1') a.premium = o.premium;
  } else if (m.rhythm == '4') {
    if (s.quarter <= 3) {
      const int left = 4 - s.quarter;
      a.dues = positive(o.dues - share(m.yearlyDues, left, 4));
      a.premium = positive(o.premium - share(m.yearlyPremium, left, 4));
    } else {
      a.dues = o.dues;
      a.premium = o.premium;
      a.periodEnd = endOfYear(s.year);
    }
  } else {
    return skipped(SkipReason::UnknownRhythm);
  }

  if (m.open.duesNext < kZero) a.advanceCredit += m.open.duesNext;
  if (m.open.premiumNext < kZero) a.advanceCredit += m.open.premiumNext;
  const Money t = a.total() + a.advanceCredit;
  if (t <= s.minimum || t < kOneCent) {
    DebitAmounts none = a;
    none.skip = SkipReason::BelowMinimum;
    return none;
  }
  return a;
}

std::string commaAmount(Money amount) {
  const int64_t c = amount.cents();
  const int64_t abs = std::llabs(c);
  std::string s = std::to_string(abs / 100) + "," + (abs % 100 < 10 ? "0" : "") + std::to_string(abs % 100);
  return c < 0 ? "-" + s : s;
}

std::vector<std::string> remittanceLines(const DebitMember& m, const DebitAmounts& a, const DebitRunSettings& s) {
  std::vector<std::string> lines;
  const std::string end = a.periodEnd.toGerman();
  if (a.isRate) {
    lines.push_back(m.memberNumber + ": Rate vom " + end);
  } else if (a.dues > kZero || a.premium > kZero) {
    lines.push_back(m.memberNumber + (a.premium > kZero ? ": Beitrag+RSV bis " : ": Beitrag bis ") + end);
  } else {
    lines.push_back(m.memberNumber);
  }
  if (!a.fees().isZero()) lines.push_back("Su. Gebuehren " + commaAmount(a.fees()) + " EUR");
  if (!a.arrears().isZero() && !a.isRate) {
    const bool premiums = !(a.premium1 + a.premium2 + a.premium3).isZero();
    lines.push_back((premiums ? "Rueckst.+RSV bis " : "Rueckst. bis ") + std::to_string(s.accountingYear - 1) + " " +
                    commaAmount(a.arrears()) + " EUR");
  }
  if (s.comfortLetterOnly) lines.push_back("Allianz Komfortschutz-Brief");
  if (!s.extraLine1.empty()) lines.push_back(s.extraLine1);
  if (!s.extraLine2.empty()) lines.push_back(s.extraLine2);
  return lines;
}

CreditOffset offsetPriorYearCredit(const OpenAmounts& open, Money currentDues) {
  CreditOffset r{false, open};
  if (open.dues1 >= kZero) return r;
  Money credit = -open.dues1;  // positive
  for (Money* fee : {&r.open.admission, &r.open.fee1, &r.open.fee2, &r.open.dunning}) {
    const Money used = take(*fee, credit);
    *fee -= used;
  }
  r.open.dues1 = -credit;
  if (credit > kZero && currentDues > kZero) {
    r.open.dues -= credit;
    r.open.dues1 = kZero;
  }
  r.changed = r.open.dues1 != open.dues1;
  return r;
}

}  // namespace zev::payments::debit
