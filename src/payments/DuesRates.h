// The rate list of one class of the dues table BEITRAG: the rows of kind
// "B" (dues), "G" (fee) or "R" (premium) and one class, oldest validity
// first, as the order IAKBEITR (ART + KLASSE + DATKEY) lists them.
//
//   auto rates = DuesRates::load(*beitrag, 'B', "A");
//   std::optional<Money> yearly = rates->amountAt(Date::fromYmd(2026, 3, 15));
#pragma once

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

  bool empty() const { return rates_.empty(); }
  const std::vector<Rate>& rates() const { return rates_; }
  // The amount of the last row valid on or before the date; nullopt when
  // no row is valid yet.
  std::optional<Money> amountAt(Date d) const;
  // The amount of the first row (the fee amount); nullopt without rows.
  std::optional<Money> first() const;

 private:
  std::vector<Rate> rates_;
};

}  // namespace zev::payments
