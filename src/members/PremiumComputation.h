// What the legal-protection insurance (RECHTSCH) debits and credits: the
// premium start proposed for an insurance start, the premiums of a new
// insurance over the accounting years, the credit when its end is set or
// moved, and the difference booked when the premium class changes during
// the year. Plain computations over the class's rates (BEITRAG rows "R" +
// class) and the accounting years; the insurance dialog asks and books.
//
//   MemberDues::Years years{...};                 // JH1, JH2, JH3, JH4, JH0
//   auto p = PremiumComputation::forNewInsurance(rates, years, prmgab, ender);
//   p.total()                                     // "RS-Prämie", debited as kind "10"
//
// The rounding is that of the dues: a month share is the yearly amount / 12
// x months, rounded once to the cent.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "members/MemberDues.h"
#include "payments/DuesRates.h"

namespace zev::members {

class PremiumComputation {
 public:
  // "*" (or "* "): the premium is part of the dues, nothing is charged.
  static bool includedInDues(std::string_view pkl);
  // "X": a yearly amount entered per member.
  static bool freeAmount(std::string_view pkl);

  // The premium start proposed for the insurance start by POSBTGAB: 0 the
  // first of the month, 1 of the quarter, 2 of the half-year, 3 of the
  // year, 4, 6 and 7 the start itself; 5 (and an empty start) no proposal.
  static std::optional<Date> proposeStart(Date eintr, int posbtgab);

  struct NewInsurance {
    // Yearly premium of the accounting years JH1..JH4 (PRM1..PRM4).
    std::array<Money, 4> aPraemie{};
    // Debit of the same years (OPRM1..OPRM4).
    std::array<Money, 4> aSollPraemie{};
    // The premium start lies before JH4: only four years are charged.
    bool lMehrAls4Jahre = false;
    // The class has rows, but the premium start lies before the first one.
    bool lVorGueltigkeit = false;
    Money total() const;
  };

  // The premiums of a new insurance of a class with rates: each accounting
  // year from the current one back to the year of the premium start `s` is
  // charged by the months at each rate valid in it (the start year from the
  // month of `s`, a year in which the insurance ends `t` up to that month);
  // nothing when `s` lies after the current year. The yearly premium of a
  // year is the rate valid at its end.
  static NewInsurance forNewInsurance(const payments::DuesRates& klasse, const MemberDues::Years& years, Date s,
                                      Date t);
  // The free amount of class "X": PRM1 = the amount, the current year
  // debited from the month of `s` (January when earlier) to December or the
  // end; nothing when `s` lies after the current year.
  static NewInsurance forFreeAmount(Money yearly, const MemberDues::Years& years, Date s, Date t);

  // The credit when the end of the insurance is set or moved (`oldEnd`
  // before, `newEnd` now): the months of the end year after the new end (or
  // between the new and the earlier end), every accounting year after it in
  // full. Nothing when the end is unchanged, cleared, or lies after the
  // current year, or when the class is "*". A later end than before gives a
  // negative credit.
  static Money endCredit(const std::array<Money, 4>& yearly, const MemberDues::Years& years, std::string_view pkl,
                         Date oldEnd, Date newEnd);

  // The date of a premium-class change checked against the current year.
  enum class ChangeDate { Now, Scheduled, BeforePremiumStart, Backdated, TooLate };
  static ChangeDate checkChangeDate(Date d, Date prmgab, Date currentYear);
  // The amount of a premium-class change dated `d` within the current year:
  // (new - old yearly) / 12 x the months from `d` to the end (ENDER when it
  // lies in the current year, else December). Positive: a debit.
  static Money changeAmount(Money oldYearly, Money newYearly, Date d, Date ender, Date currentYear);
};

}  // namespace zev::members
