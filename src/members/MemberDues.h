// What the member dialog debits and credits: the dues of a new member over
// the accounting years, the proposed dues start, and the credit when the
// end of a membership is set or moved. Plain computations over the class's
// rates and the accounting years; the dialog asks and books.
//
//   MemberDues::Years years{app.aZevJahre};
//   auto dues = MemberDues::forNewMember(rates, fees, years, btgab, endem, false);
//   dues.aSollBeitrag[0]   // the debit of the current year
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "payments/DuesRates.h"

namespace zev::members {

class MemberDues {
 public:
  // The five accounting years as 1 January dates: [0] the current year
  // (JH1), [1] to [3] the years before (JH2..JH4), [4] the next year (JH0).
  using Years = std::array<Date, 5>;

  // The fee amounts of the dues table (rows "G" + kind).
  struct Fees {
    Money aufnahme, mahnung, gebuehr1, gebuehr2;
  };

  struct NewMember {
    // Yearly dues of accounting years 1 to 4, admission fee, dunning fee,
    // fee 1, fee 2.
    std::array<Money, 8> aBeitrag{};
    // Debits: dues of years 1 to 4, admission fee.
    std::array<Money, 5> aSollBeitrag{};
    // The dues start lies more than four accounting years back: only four
    // are charged.
    bool lMehrAls4Jahre = false;
  };

  // The dues start proposed for an admission date by the setting POSBTGAB:
  // 0 the first of the month, 1 the quarter start, 2 the half-year start,
  // 3 the first of the year, other values the admission date itself.
  static Date proposeStart(Date aufnahme, int posbtgab);

  // The debit of a new member: for each accounting year from the current
  // one back to the dues-start year the yearly amount valid in it; the
  // dues-start year pro rata by months (months before a rate change at the
  // old rate), a year in which the membership ends up to its end month, a
  // year after the end nothing; the short-membership class pays the whole
  // yearly amount. The admission fee is debited in full.
  static NewMember forNewMember(const payments::DuesRates& klasse, const Fees& fees, const Years& years, Date btgab,
                                Date endem, bool kurzmitgliedschaft);

  // The current-year debit of a new member of the free-amount class "X ":
  // the yearly amount entered for the member / 12 x the months from the
  // dues start (January when it lies in an earlier year) to the end of the
  // membership when that lies in the current year, else to December.
  // Nothing when the dues start after the current year or the membership
  // ended before it.
  static Money classXDebit(Money yearly, Date currentYear, Date btgab, Date endem);

  // The yearly amounts of the member record, current year first (BTRG,
  // BTRG1, BTRG2, BTRG3).
  using Yearly = std::array<Money, 4>;
  // The credit when the end of membership is set or moved: for the year of
  // the new end the months after it (or the months between the new and an
  // earlier end), every accounting year after the end year in full. Nothing
  // when the end is unchanged or lies after the current accounting year.
  static Money endCredit(const Yearly& yearly, const Years& years, Date oldEnd, Date newEnd);

  // The open dues of the member record: current year, year -1, -2, -3.
  using Open = std::array<Money, 4>;
  struct CreditRow {
    int row;          // booking-page row: 1 current year, 6, 7, 8 years -1, -2, -3
    Money amount;
    std::string text;
  };
  // Splits a credit into payment rows: against the open dues of the
  // current year first (all of it when the older years have nothing open,
  // else up to the open amount), then against years -3, -2 and -1 each up
  // to its open amount; the remainder goes to the current year. Texts
  // "BEITRAGSKORREKTUR <year>", the current year's row "BEITRAGSKORREKTUR"
  // (or `currentText`).
  static std::vector<CreditRow> splitCredit(Money credit, const Open& open, const Years& years,
                                            const std::string& currentText = "BEITRAGSKORREKTUR");

 private:
  // Dues of one year between two months (both included) at the rates valid
  // in those months.
  static Money monthsOf(const payments::DuesRates& klasse, int year, int fromMonth, int toMonth, Date start);
};

}  // namespace zev::members
