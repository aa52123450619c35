// The rate list of one class of the dues table BEITRAG: the rows of kind
// "B" (dues), "G" (fee) or "R" (premium) and one class, oldest validity
// first, as the order IAKBEITR (ART + KLASSE + DATKEY) lists them.
//
//   auto rates = DuesRates::load(*beitrag, 'B', "A");
//   std::optional<Money> yearly = rates->amountAt(Date::fromYmd(2026, 3, 15));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

class DuesRates {
 public:
  struct Rate {
    Date from;     // GUELTIGVON
    Money amount;  // BETRAG
  };

  DuesRates() = default;
  explicit DuesRates(std::vector<Rate> rates) : rates_(std::move(rates)) {}

  // Reads the rows of a kind and class (class compared over its two places)
  // through the order IAKBEITR; the table's order and record are restored.
  static Result<DuesRates> load(xbase::WorkArea& beitrag, char art, std::string_view klasse);
  // The rows "G" of a fee kind ("A" admission, "M" dunning, "1", "2"):
  // every row whose class begins with the kind, by validity date.
  static Result<DuesRates> loadFee(xbase::WorkArea& beitrag, char kind);

  // Pro-rata dues: the yearly amount / 12 x months, rounded once to the
  // cent (half away from zero).
  static Money proRata(Money yearly, int months);

  bool empty() const { return rates_.empty(); }
  const std::vector<Rate>& rates() const { return rates_; }
  // The amount of the last row valid on or before the date; nullopt when
  // no row is valid yet.
  std::optional<Money> amountAt(Date d) const;
  // The amount of the first row; nullopt without rows.
  std::optional<Money> first() const;
  // The fee amount at a date: like AmountAt, so that a newer fee row takes
  // effect from its validity date (the oldest row is not the fee for
  // ever); a row without a validity date counts as valid from the start.
  // When no row is valid yet, the oldest row's amount; nullopt without rows.
  std::optional<Money> feeAt(Date d) const;

 private:
  static Result<DuesRates> load(xbase::WorkArea& beitrag, char art, std::string_view seek,
                                const std::function<bool(const std::string&)>& belongs);
  std::vector<Rate> rates_;
};

}  // namespace zev::payments
