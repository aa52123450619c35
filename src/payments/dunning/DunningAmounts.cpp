#include "payments/dunning/DunningAmounts.h"

#include <algorithm>
#include <cctype>

namespace zev::payments::dunning {
namespace {

struct Due {
  Money current;
  bool older = false;  // the three older years count
};

// The current-year part that is due by the month, and whether the older
// years count at all.
Due dueOfYear(Money yearly, Money open, Date start, Date end, const DunningSettings& s) {
  if (s.year == s.accountingYear - 1) return {Money(), s.month == 12};
  if (s.year != s.accountingYear) return {};
  if (s.month == 12) return {open, true};
  if (s.month < 2 || s.month > 11) return {};
  const int first = (!start.isEmpty() && start.year() == s.year) ? start.month() : 1;
  const int last = (!end.isEmpty() && end.year() == s.year) ? end.month() : 12;
  if (s.month >= last) return {open, true};
  const Money notDue = monthsOf(yearly, last - first + 1) - monthsOf(yearly, std::max(0, s.month - first + 1));
  Money current = open - notDue;
  if (current < Money()) current = Money();
  return {current, true};
}

void addFees(const DunningMember& m, const DunningSettings& s, DunningAmounts& a) {
  if (s.fees) {
    a.admission = m.open.admission;
    a.fee1 = m.open.fee1;
    a.fee2 = m.open.fee2;
    a.dunning = m.open.dunning;
  }
  if (s.specialCosts) a.special = m.open.special;
}

// The months of year y that an invoice covers up to month m.
int invoicedMonths(Date end, int month, int year) {
  if (end.isEmpty() || end.year() > year) return month;
  if (end.year() < year) return 0;
  return std::min(month, end.month());
}

}  // namespace

Money monthsOf(Money yearly, int months) {
  const int64_t c = yearly.cents() * months;
  return Money::fromCents(c >= 0 ? (c + 6) / 12 : (c - 6) / 12);
}

DunningAmounts reminderAmounts(const DunningMember& m, const DunningSettings& s) {
  DunningAmounts a;
  if (s.duesAndPremiums) {
    const debit::OpenAmounts& o = m.open;
    const Due d = dueOfYear(m.yearlyDues[0], o.dues, m.duesStart, m.membershipEnd, s);
    a.dues = d.current;
    if (d.older) {
      a.dues1 = o.dues1;
      a.dues2 = o.dues2;
      a.dues3 = o.dues3;
    }
    if (m.insured) {
      const Due p = dueOfYear(m.yearlyPremium[0], o.premium, m.premiumStart, m.insuranceEnd, s);
      if (p.older) {
        a.premium1 = o.premium1;
        a.premium2 = o.premium2;
        a.premium3 = o.premium3;
      }
      // The premium of the next year counts with a current-year reminder.
      const Money next = (s.year == s.accountingYear && p.older) ? o.premiumNext : Money();
      a.premiums = p.current + next + a.premium1 + a.premium2 + a.premium3;
    }
  }
  addFees(m, s, a);
  return a;
}

DunningAmounts invoiceAmounts(const DunningMember& m, const DunningSettings& s) {
  DunningAmounts a;
  const int k = s.accountingYear - s.year;
  if (s.duesAndPremiums && k >= 0 && k <= 3) {
    a.dues = monthsOf(m.yearlyDues[k], invoicedMonths(m.membershipEnd, s.month, s.year));
    if (m.insured) a.premiums = monthsOf(m.yearlyPremium[k], invoicedMonths(m.insuranceEnd, s.month, s.year));
  }
  addFees(m, s, a);
  return a;
}

Result<DunningAmounts> amountsSince(const DunningMember& m, const std::vector<JournalEntry>& rows,
                                    const DunningSettings& s) {
  Money sum[16];  // by booking kind 1 .. 15
  const bool withPayments = !s.invoice;
  for (const JournalEntry& e : rows) {
    if (e.date.isEmpty() || e.date < s.since) continue;
    int kind = e.kind.size() == 2 && std::isdigit(static_cast<unsigned char>(e.kind[0])) &&
                       std::isdigit(static_cast<unsigned char>(e.kind[1]))
                   ? (e.kind[0] - '0') * 10 + (e.kind[1] - '0')
                   : -1;
    if (kind == 0 && e.text.find("ALTSYSTEM") != std::string::npos) kind = 1;
    if (!s.admissionCaption.empty() && e.text.find(s.admissionCaption) != std::string::npos) kind = 2;
    if (kind < 1 || kind > 15)
      return Status::invalid("Unbekannte Buchungsart für Mitgl.Nr. >" + m.memberNumber + ", Buchungsdatum " +
                             e.date.toGerman());
    if (kind == 1) {
      // Dues booked in an older year are that year's dues.
      const int back = s.accountingYear - e.date.year();
      if (back == 1) kind = 6;
      else if (back == 2) kind = 7;
      else if (back >= 3) kind = 8;
    }
    sum[kind] += withPayments ? e.soll + e.haben : e.soll;
  }
  const Money zero;
  auto owed = [&](int kind) { return sum[kind] < zero ? -sum[kind] : zero; };
  DunningAmounts a;
  if (s.duesAndPremiums) {
    a.dues1 = owed(6);
    a.dues2 = owed(7);
    a.dues3 = owed(8);
    a.dues = -sum[1] + (m.open.dues < zero ? m.open.dues : zero);
    if (m.insured) {
      a.premium1 = owed(11);
      a.premium2 = owed(12);
      a.premium3 = owed(13);
      a.premiums = -sum[10] + (m.open.premium < zero ? m.open.premium : zero) + a.premium1 + a.premium2 + a.premium3;
    }
  }
  if (s.fees) {
    if (!m.open.admission.isZero()) a.admission = -sum[2];
    if (!m.open.fee1.isZero()) a.fee1 = -sum[3];
    if (!m.open.fee2.isZero()) a.fee2 = -sum[4];
    if (!m.open.dunning.isZero()) a.dunning = -sum[5];
  }
  if (s.specialCosts) a.special = owed(9);
  return a;
}

}  // namespace zev::payments::dunning
