#include "payments/DuesRates.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"

namespace zev::payments {

Result<DuesRates> DuesRates::load(xbase::WorkArea& beitrag, char art, std::string_view klasse) {
  data::KeptPosition before(beitrag);
  ZEV_RETURN_IF_ERROR(beitrag.setOrder("IAKBEITR"));
  const std::string wanted = padRight(trimRight(klasse), 2);
  const std::string key = std::string(1, art) + utf8ToCp850(wanted);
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
    if (*a != std::string(1, art) || padRight(*k, 2) != wanted) break;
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

std::optional<Money> DuesRates::first() const {
  if (rates_.empty()) return std::nullopt;
  return rates_.front().amount;
}

}  // namespace zev::payments
