#include "members/MemberDues.h"

#include <algorithm>

namespace zev::members {

Date MemberDues::proposeStart(Date aufnahme, int posbtgab) {
  if (aufnahme.isEmpty()) return {};
  int y = aufnahme.year(), m = aufnahme.month();
  switch (posbtgab) {
    case 0: return Date::fromYmd(y, m, 1);
    case 1: return Date::fromYmd(y, m < 4 ? 1 : m < 7 ? 4 : m < 10 ? 7 : 10, 1);
    case 2: return Date::fromYmd(y, m <= 6 ? 1 : 7, 1);
    case 3: return Date::fromYmd(y, 1, 1);
    default: return aufnahme;
  }
}

Money MemberDues::monthsOf(const payments::DuesRates& klasse, int year, int fromMonth, int toMonth, Date start) {
  // One twelfth of the rate valid in each month, rounded once to the cent.
  int64_t sum = 0;
  for (int m = fromMonth; m <= toMonth; ++m) {
    Date at = Date::fromYmd(year, m, 1);
    if (!start.isEmpty() && at < start) at = start;
    sum += klasse.amountAt(at).value_or(Money()).cents();
  }
  int64_t cents = sum >= 0 ? (sum + 6) / 12 : -((-sum + 6) / 12);
  return Money::fromCents(cents);
}

MemberDues::NewMember MemberDues::forNewMember(const payments::DuesRates& klasse, const Fees& fees,
                                               const Years& years, Date btgab, Date endem, bool kurz) {
  NewMember r;
  r.aBeitrag[4] = fees.aufnahme;
  r.aBeitrag[5] = fees.mahnung;
  r.aBeitrag[6] = fees.gebuehr1;
  r.aBeitrag[7] = fees.gebuehr2;
  r.aSollBeitrag[4] = fees.aufnahme;
  if (btgab.isEmpty()) return r;
  int startYear = btgab.year();
  if (!years[3].isEmpty() && startYear < years[3].year()) r.lMehrAls4Jahre = true;
  for (int i = 0; i < 4; ++i) {
    if (years[static_cast<size_t>(i)].isEmpty()) continue;
    int y = years[static_cast<size_t>(i)].year();
    if (y < startYear) break;
    r.aBeitrag[static_cast<size_t>(i)] = klasse.amountAt(Date::fromYmd(y, 12, 31)).value_or(Money());
    if (!endem.isEmpty() && endem.year() < y) continue;  // ended before this year
    int from = y == startYear ? btgab.month() : 1;
    int to = !endem.isEmpty() && endem.year() == y ? endem.month() : 12;
    Money debit;
    if (kurz && y == startYear) debit = klasse.amountAt(btgab).value_or(Money());
    else if (to >= from) debit = monthsOf(klasse, y, from, to, y == startYear ? btgab : Date());
    r.aSollBeitrag[static_cast<size_t>(i)] = debit;
  }
  return r;
}

Money MemberDues::classXDebit(Money yearly, Date currentYear, Date btgab, Date endem) {
  if (currentYear.isEmpty() || btgab.isEmpty()) return {};
  int year = currentYear.year();
  if (btgab.year() > year || (!endem.isEmpty() && endem.year() < year)) return {};
  int from = btgab.year() < year ? 1 : btgab.month();
  int to = !endem.isEmpty() && endem.year() == year ? endem.month() : 12;
  if (to < from) return {};
  int64_t sum = yearly.cents() * (to - from + 1);
  return Money::fromCents(sum >= 0 ? (sum + 6) / 12 : -((-sum + 6) / 12));
}

Money MemberDues::endCredit(const Yearly& yearly, const Years& years, Date oldEnd, Date newEnd) {
  if (newEnd == oldEnd || newEnd.isEmpty() || years[0].isEmpty()) return {};
  if (newEnd.year() > years[0].year()) return {};
  int64_t cents = 0;
  for (int i = 0; i < 4; ++i) {
    const Date& y = years[static_cast<size_t>(i)];
    if (y.isEmpty()) continue;
    int64_t amount = yearly[static_cast<size_t>(i)].cents();
    if (y.year() == newEnd.year()) {
      int months = 12 - newEnd.month();
      if (!oldEnd.isEmpty() && oldEnd.year() == newEnd.year()) months = oldEnd.month() - newEnd.month();
      else if (!oldEnd.isEmpty() && oldEnd.year() < newEnd.year()) months = 0;  // moved later: nothing back
      cents += amount * months / 12;
    } else if (y.year() > newEnd.year()) {
      // A year after the end: in full, unless an earlier end had freed it already.
      if (oldEnd.isEmpty() || oldEnd.year() >= y.year()) {
        int months = 12;
        if (!oldEnd.isEmpty() && oldEnd.year() == y.year()) months = oldEnd.month();
        cents += amount * months / 12;
      }
    }
  }
  return Money::fromCents(cents);
}

std::vector<MemberDues::CreditRow> MemberDues::splitCredit(Money credit, const Open& open, const Years& years,
                                                            const std::string& currentText) {
  std::vector<CreditRow> rows;
  if (credit <= Money()) return rows;
  auto yearText = [&](int i) {
    return "BEITRAGSKORREKTUR " + (years[static_cast<size_t>(i)].isEmpty()
                                       ? std::string()
                                       : std::to_string(years[static_cast<size_t>(i)].year()));
  };
  bool olderOpen = open[1] > Money() || open[2] > Money() || open[3] > Money();
  Money rest = credit;
  Money current;
  if (!olderOpen) {
    current = rest;
    rest = Money();
  } else if (open[0] > Money()) {
    current = std::min(rest, open[0]);
    rest -= current;
  }
  // Older years: -3, -2, -1.
  const int rowOf[4] = {1, 6, 7, 8};
  for (int i : {3, 2, 1}) {
    if (rest <= Money()) break;
    Money part = std::min(rest, open[static_cast<size_t>(i)]);
    if (part <= Money()) continue;
    rows.push_back({rowOf[i], part, yearText(i)});
    rest -= part;
  }
  current += rest;
  if (current > Money()) rows.insert(rows.begin(), {1, current, currentText});
  return rows;
}

}  // namespace zev::members
