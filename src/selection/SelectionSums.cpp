#include "selection/SelectionSums.h"

#include "base/StringUtil.h"
#include "common/SumFunctions.h"
#include "xbase/expr/Selektion.h"
#include "xbase/IndexCommands.h"
#include "xbase/SeekKey.h"

namespace zev::selection {
namespace {

bool keyedByMember(const xbase::WorkArea& area) {
  return area.orderNumber() > 0 && startsWithIgnoreCase(trimLeft(xbase::IndexCommands::indexKey(area)), "MITGNR");
}

// The sums as a registered function: numbers with two decimals.
xbase::expr::UserFunction sumFunction(std::string name, std::function<Result<Money>()> sum) {
  xbase::expr::UserFunction f;
  f.name = std::move(name);
  f.result = xbase::expr::ValueType::Number;
  f.width = 12;
  f.dec = 2;
  f.fn = [sum = std::move(sum)](xbase::expr::UserCall& call) -> Status {
    auto v = sum();
    if (!v) return v.status();
    call.returnNumber(static_cast<double>(v->cents()) / 100.0, 12, 2);
    return Status::ok();
  };
  return f;
}

}  // namespace

SelectionSums::SelectionSums(xbase::WorkArea& mitglied, xbase::WorkArea* rechtsch)
    : mitglied_(mitglied), rechtsch_(rechtsch) {}

Status SelectionSums::followMember() const {
  if (!rechtsch_ || mitglied_.eof()) return Status::ok();
  auto member = mitglied_.getRaw("MITGNR");
  if (!member) return member.status();
  if (!rechtsch_->eof()) {
    auto own = rechtsch_->getRaw("MITGNR");
    if (!own) return own.status();
    if (*own == *member) return Status::ok();
  } else if (soughtFor_ == mitglied_.recNo()) {
    return Status::ok();  // sought before: the member has no insurance record
  }
  const int order = rechtsch_->orderNumber();
  const bool keyed = keyedByMember(*rechtsch_);
  if (!keyed) ZEV_RETURN_IF_ERROR(rechtsch_->setOrder(1));
  auto found = rechtsch_->seek(xbase::SeekKey::ofText(*member));
  Status back = keyed ? Status::ok() : rechtsch_->setOrder(order);
  if (!found) return found.status();
  ZEV_RETURN_IF_ERROR(back);
  soughtFor_ = mitglied_.recNo();
  return Status::ok();
}

Result<Money> SelectionSums::openPremiums() const {
  if (!rechtsch_ || mitglied_.eof()) return Money();
  ZEV_RETURN_IF_ERROR(followMember());
  return common::openPremiumsTotal(*rechtsch_);
}

Result<Money> SelectionSums::openAmounts() const {
  if (mitglied_.eof()) return Money();
  Money total;
  for (const char* name : common::kMemberOpenFields) {
    auto v = mitglied_.getMoney(name);
    if (!v) return v.status();
    total += *v;
  }
  auto premiums = openPremiums();
  if (!premiums) return premiums.status();
  return total + *premiums;
}

Result<Money> SelectionSums::openAmountsWithoutDues() const {
  auto total = openAmounts();
  if (!total || mitglied_.eof()) return total;
  auto current = mitglied_.getMoney("OBTRG");
  if (!current) return current.status();
  return *total - *current;
}

Status SelectionSums::registerView(xbase::expr::FunctionRegistry& registry) const {
  ZEV_RETURN_IF_ERROR(registry.addFunction(sumFunction("SUMMEOBG", [this] { return openAmounts(); })));
  ZEV_RETURN_IF_ERROR(registry.addFunction(sumFunction("SUMME1OBG", [this] { return openAmountsWithoutDues(); })));
  ZEV_RETURN_IF_ERROR(registry.addFunction(sumFunction("SUMMEOPRM", [this] { return openPremiums(); })));
  xbase::expr::ersetzeSummen(registry);
  return Status::ok();
}

}  // namespace zev::selection
