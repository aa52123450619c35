#include "members/PremiumComputation.h"

#include "base/StringUtil.h"

namespace zev::members {

bool PremiumComputation::includedInDues(std::string_view pkl) { return trim(pkl) == "*"; }
bool PremiumComputation::freeAmount(std::string_view pkl) { return trim(pkl) == "X"; }

std::optional<Date> PremiumComputation::proposeStart(Date eintr, int posbtgab) {
  if (eintr.isEmpty() || posbtgab == 5) return std::nullopt;
  // The same calendar steps as the dues start; 4, 6 and 7 keep the date.
  if (posbtgab >= 0 && posbtgab <= 3) return MemberDues::proposeStart(eintr, posbtgab);
  return eintr;
}

Money PremiumComputation::NewInsurance::total() const {
  Money sum;
  for (Money m : aSollPraemie) sum = sum + m;
  return sum;
}

PremiumComputation::NewInsurance PremiumComputation::forNewInsurance(const payments::DuesRates& klasse,
                                                                     const MemberDues::Years& years, Date s, Date t) {
  NewInsurance r;
  if (s.isEmpty()) return r;
  if (!klasse.empty() && s < klasse.rates().front().from) r.lVorGueltigkeit = true;
  // The months of each year at the rate valid in each month: the dues
  // computation of a new member without fees.
  MemberDues::NewMember d = MemberDues::forNewMember(klasse, MemberDues::Fees{}, years, s, t, false);
  for (size_t i = 0; i < 4; ++i) {
    r.aPraemie[i] = d.aBeitrag[i];
    r.aSollPraemie[i] = d.aSollBeitrag[i];
  }
  r.lMehrAls4Jahre = d.lMehrAls4Jahre;
  return r;
}

PremiumComputation::NewInsurance PremiumComputation::forFreeAmount(Money yearly, const MemberDues::Years& years,
                                                                   Date s, Date t) {
  NewInsurance r;
  r.aPraemie[0] = yearly;
  r.aSollPraemie[0] = MemberDues::classXDebit(yearly, years[0], s, t);
  return r;
}

Money PremiumComputation::endCredit(const std::array<Money, 4>& yearly, const MemberDues::Years& years,
                                    std::string_view pkl, Date oldEnd, Date newEnd) {
  if (includedInDues(pkl)) return {};
  // The credit of a membership end over the same years and months.
  return MemberDues::endCredit(yearly, years, oldEnd, newEnd);
}

PremiumComputation::ChangeDate PremiumComputation::checkChangeDate(Date d, Date prmgab, Date currentYear) {
  if (!prmgab.isEmpty() && d < prmgab) return ChangeDate::BeforePremiumStart;
  int y = currentYear.year();
  if (d < Date::fromYmd(y, 1, 1)) return ChangeDate::Backdated;
  Date yearEnd = Date::fromYmd(y, 12, 31);
  if (d > yearEnd.addDays(31)) return ChangeDate::TooLate;
  if (d > yearEnd) return ChangeDate::Scheduled;
  return ChangeDate::Now;
}

Money PremiumComputation::changeAmount(Money oldYearly, Money newYearly, Date d, Date ender, Date currentYear) {
  int y = currentYear.year();
  int endMonth = !ender.isEmpty() && ender.year() == y ? ender.month() : 12;
  int months = endMonth - d.month() + 1;
  if (d.year() != y || months <= 0) return {};
  return payments::DuesRates::proRata(newYearly - oldYearly, months);
}

}  // namespace zev::members
