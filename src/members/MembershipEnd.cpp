#include "members/MembershipEnd.h"

#include "payments/DuesRates.h"

namespace zev::members {

namespace {
std::string lastDigitOfYear(const Date& d) {
  if (d.isEmpty()) return {};
  std::string y = std::to_string(d.year());
  return y.substr(y.size() - 1);
}
}  // namespace

MembershipEnd::Plan MembershipEnd::plan(const Member& m, const MemberDues::Years& years,
                                        const std::string& shortClass) {
  Plan p;
  bool exemptedNow = m.exempt && !m.oldExempt;
  if (m.newEnd == m.oldEnd && !exemptedNow) return p;
  if (m.oldExempt && m.exempt) return p;
  if (!shortClass.empty() && m.klasse == shortClass) return p;
  if (exemptedNow) {
    p.amount = m.open[0] + m.open[1] + m.open[2] + m.open[3] + m.openNext;
    p.currentText = "BEITRAGSFREI";
    if (p.amount > Money()) p.kind = Kind::kCredit;
    return p;
  }
  if (!m.newEnd.isEmpty() && !m.oldEnd.isEmpty() && m.newEnd > m.oldEnd) {
    // Moved later: the months between the old and the new end are owed
    // again - what moving the end back would credit.
    p.amount = MemberDues::endCredit(m.yearly, years, m.newEnd, m.oldEnd);
    if (p.amount > Money()) p.kind = Kind::kChargeBack;
    return p;
  }
  if (!m.newEnd.isEmpty()) {
    p.amount = MemberDues::endCredit(m.yearly, years, m.oldEnd, m.newEnd);
    if (p.amount > Money()) p.kind = Kind::kCredit;
    return p;
  }
  // The end is cleared.
  std::string current = lastDigitOfYear(years[0]);
  if (current.empty()) return p;
  if (m.jahrw == current) {
    // Debited for the current year already: what the end had credited is
    // charged again - the months after the old end, not the whole year.
    p.amount = MemberDues::endCredit(m.yearly, years, Date(), m.oldEnd);
    if (p.amount > Money()) p.kind = Kind::kChargeBack;
    return p;
  }
  p.kind = Kind::kReactivate;
  return p;
}

Money MembershipEnd::reactivationDues(xbase::WorkArea* duesTable, const std::string& klasse, Money ownAmount,
                                      const MemberDues::Years& years) {
  if (klasse == "X") return ownAmount;
  if (!duesTable || klasse.empty() || years[0].isEmpty()) return {};
  auto rates = payments::DuesRates::load(*duesTable, 'B', klasse);
  if (!rates) return {};
  return rates->amountAt(Date::fromYmd(years[0].year(), 12, 31)).value_or(Money());
}

}  // namespace zev::members
