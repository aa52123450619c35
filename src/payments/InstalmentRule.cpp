#include "payments/InstalmentRule.h"

#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"

namespace zev::payments {
namespace {

Money divided(Money base, int64_t by) {
  const int64_t c = base.cents();
  const int64_t half = by / 2;
  return Money::fromCents(c >= 0 ? (c + half) / by : -((-c + half) / by));
}

// Positions a table on the member's row through its first order; the
// position is restored by the caller's SavedPosition.
Result<bool> seekMember(xbase::WorkArea& area, std::string_view mitgnr) {
  ZEV_RETURN_IF_ERROR(area.setOrder(1));
  return common::seekMemberNumber(area, mitgnr);
}

}  // namespace

Instalment InstalmentRule::compute(const InstalmentInput& in) {
  const Money base = in.yearly + (in.insured ? in.premium : Money());
  Instalment out{base, in.paymentMode, in.instalments};
  const char rhythm = in.bankRhythm.value_or('0');
  switch (rhythm) {
    case '1': out.paymentMode = 0; out.amount = base; return out;
    case '2': out.paymentMode = 1; out.amount = divided(base, 2); return out;
    case '4': out.paymentMode = 2; out.amount = divided(base, 4); return out;
    default: break;
  }
  switch (in.paymentMode) {
    case 0: out.amount = base; out.instalments = false; return out;
    case 1: out.amount = divided(base, 2); break;
    case 2: out.amount = divided(base, 4); break;
    case 3: out.amount = divided(base, 12); break;
    default: out.amount = base; break;  // 4: free amount
  }
  out.instalments = true;
  return out;
}

Result<std::optional<char>> InstalmentRule::bankRhythm(xbase::WorkArea& mitgbank, std::string_view mitgnr) {
  data::KeptPosition before(mitgbank);
  auto found = seekMember(mitgbank, mitgnr);
  std::optional<char> rhythm;
  if (found && *found) {
    auto z = mitgbank.getText("ZAHLRYMS");
    if (!z) return z.status();
    rhythm = z->empty() ? ' ' : (*z)[0];
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  if (!found) return found.status();
  return rhythm;
}

Result<Money> InstalmentRule::premiumOf(xbase::WorkArea& rechtsch, std::string_view mitgnr) {
  data::KeptPosition before(rechtsch);
  auto found = seekMember(rechtsch, mitgnr);
  Money premium;
  if (found && *found) {
    auto p = rechtsch.getMoney("PRM1");
    if (!p) return p.status();
    premium = *p;
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  if (!found) return found.status();
  return premium;
}

Status InstalmentRule::recompute(xbase::WorkArea& mitglied, xbase::WorkArea& mitgbank, xbase::WorkArea& rechtsch) {
  auto mode = mitglied.getDecimal("ZAHLMODUS");
  if (!mode) return mode.status();
  InstalmentInput in;
  in.paymentMode = static_cast<int>(mode->rescaled(0).units());
  if (in.paymentMode >= 4) return Status::ok();
  auto nr = mitglied.getText("MITGNR");
  auto yearly = mitglied.getMoney("BTRG");
  auto insured = mitglied.getLogical("RECHTS");
  auto flag = mitglied.getLogical("KZRATE");
  if (!nr) return nr.status();
  if (!yearly) return yearly.status();
  if (!insured) return insured.status();
  if (!flag) return flag.status();
  in.yearly = *yearly;
  in.insured = *insured;
  in.instalments = *flag;
  auto rhythm = bankRhythm(mitgbank, *nr);
  if (!rhythm) return rhythm.status();
  in.bankRhythm = *rhythm;
  if (in.insured) {
    auto premium = premiumOf(rechtsch, *nr);
    if (!premium) return premium.status();
    in.premium = *premium;
  }
  const Instalment out = compute(in);
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("ZAHLRATE", out.amount));
  ZEV_RETURN_IF_ERROR(mitglied.putDecimal("ZAHLMODUS", Decimal::fromInt(out.paymentMode)));
  return mitglied.putLogical("KZRATE", out.instalments);
}

}  // namespace zev::payments
