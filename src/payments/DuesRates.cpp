#include "payments/DuesRates.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"

namespace zev::payments {

Result<DuesRates> DuesRates::load(xbase::WorkArea& beitrag, char art, std::string_view klasse) {
  const std::string wanted = padRight(trimRight(klasse), 2);
  return load(beitrag, art, wanted, [&](const std::string& k) { return padRight(k, 2) == wanted; });
}

Result<DuesRates> DuesRates::loadFee(xbase::WorkArea& beitrag, char kind) {
  auto rates = load(beitrag, 'G', std::string(1, kind), [&](const std::string& k) { return !k.empty() && k[0] == kind; });
  if (!rates) return rates;
  // Rows of "A " and "A1" follow each other by class: order them by date.
  std::stable_sort(rates->rates_.begin(), rates->rates_.end(),
                   [](const Rate& a, const Rate& b) { return a.from < b.from; });
  return rates;
}

Result<DuesRates> DuesRates::load(xbase::WorkArea& beitrag, char art, std::string_view seek,
                                  const std::function<bool(const std::string&)>& belongs) {
  data::KeptPosition before(beitrag);
  ZEV_RETURN_IF_ERROR(beitrag.setOrder("IAKBEITR"));
  const std::string key = std::string(1, art) + utf8ToCp850(seek);
  std::vector<Rate> rates;
  Status failure;
  auto found = beitrag.seek(xbase::SeekKey::ofText(key));
  if (!found) failure = found.status();
  for (bool more = found && *found; more && failure.isOk() && !beitrag.eof();) {
    auto a = beitrag.getText("ART");
    auto k = beitrag.getText("KLASSE");
    auto from = beitrag.getDate("GUELTIGVON");
    auto amount = beitrag.getMoney("BETRAG");
    if (!a || !k || !from || !amount) {
      failure = !a ? a.status() : !k ? k.status() : !from ? from.status() : amount.status();
      break;
    }
    if (*a != std::string(1, art) || !belongs(*k)) break;
    rates.push_back({*from, *amount});
    failure = beitrag.skip(1);
  }
  Status back = before.restore();
  if (!failure.isOk()) return failure;
  if (!back.isOk()) return back;
  return DuesRates(std::move(rates));
}

std::optional<Money> DuesRates::amountAt(Date d) const {
  std::optional<Money> out;
  for (const auto& r : rates_)
    if (!r.from.isEmpty() && r.from <= d) out = r.amount;
  return out;
}

Money DuesRates::proRata(Money yearly, int months) {
  const int64_t sum = yearly.cents() * months;
  return Money::fromCents(sum >= 0 ? (sum + 6) / 12 : -((-sum + 6) / 12));
}

std::optional<Money> DuesRates::feeAt(Date d) const {
  std::optional<Money> out;
  for (const auto& r : rates_)
    if (r.from.isEmpty() || r.from <= d) out = r.amount;
  return out ? out : first();
}

std::optional<Money> DuesRates::first() const {
  if (rates_.empty()) return std::nullopt;
  return rates_.front().amount;
}

}  // namespace zev::payments
