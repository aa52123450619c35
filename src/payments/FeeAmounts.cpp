#include "payments/FeeAmounts.h"

#include "payments/DuesRates.h"

namespace zev::payments {

Result<FeeAmounts> FeeAmounts::load(xbase::WorkArea& beitrag, Date at) {
  FeeAmounts f;
  for (auto [kind, target] : {std::pair{'A', &f.aufnahme}, std::pair{'M', &f.mahnung}, std::pair{'1', &f.gebuehr1},
                              std::pair{'2', &f.gebuehr2}}) {
    auto rates = DuesRates::loadFee(beitrag, kind);
    if (!rates) return rates.status();
    *target = rates->feeAt(at).value_or(Money());
  }
  return f;
}

Status FeeAmounts::writeTo(xbase::WorkArea& mitglied) const {
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("AUFNG", aufnahme));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("MAHNG", mahnung));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("NACHG1", gebuehr1));
  return mitglied.putMoney("NACHG2", gebuehr2);
}

}  // namespace zev::payments
