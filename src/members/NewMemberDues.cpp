#include "members/NewMemberDues.h"

#include "members/MemberTexts.h"
#include "payments/DuesRates.h"

namespace zev::members {

NewMemberDues::Outcome NewMemberDues::compute(xbase::WorkArea* duesTable, const Entries& e,
                                              const MemberDues::Years& years, int currentYear) {
  Outcome out;
  if (e.exempt || !duesTable) return out;
  auto fee = [&](const char* kind) {
    auto r = payments::DuesRates::load(*duesTable, 'G', kind);
    if (!r) return Money();
    return r->amountAt(e.btgab).value_or(r->first().value_or(Money()));
  };
  MemberDues::Fees fees{fee("A"), fee("M"), fee("1"), fee("2")};
  bool classX = e.klasse == "X";
  auto yearlyFees = [&] {
    out.dues.aBeitrag[4] = fees.aufnahme;
    out.dues.aBeitrag[5] = fees.mahnung;
    out.dues.aBeitrag[6] = fees.gebuehr1;
    out.dues.aBeitrag[7] = fees.gebuehr2;
  };
  if (e.klasse.empty() || e.btgab.year() > currentYear) {
    out.askNextYear = true;
    yearlyFees();
    if (classX) out.dues.aBeitrag[0] = e.classXAmount;
    return out;
  }
  if (classX) {
    // The free-amount class has no rows in the dues table: the amount of
    // the class-X dialog, for the current year only.
    out.dues.aBeitrag[0] = e.classXAmount;
    if (e.posBtgAb >= 6) return out;
    yearlyFees();
    out.dues.aSollBeitrag[0] = MemberDues::classXDebit(e.classXAmount, years[0], e.btgab, e.endem);
    out.dues.aSollBeitrag[4] = fees.aufnahme;
    return out;
  }
  auto rates = payments::DuesRates::load(*duesTable, 'B', e.klasse);
  if (!rates || rates->empty()) {
    out.refusal = texts::noDuesForClass(e.klasse);
    return out;
  }
  if (e.btgab < rates->rates().front().from) {
    out.refusal = texts::beforeClassValidity(e.klasse);
    return out;
  }
  if (e.posBtgAb >= 6) return out;  // taken over from an earlier system: nothing debited
  bool kurz = !e.shortClass.empty() && e.klasse == e.shortClass;
  out.dues = MemberDues::forNewMember(*rates, fees, years, e.btgab, e.endem, kurz);
  return out;
}

}  // namespace zev::members
