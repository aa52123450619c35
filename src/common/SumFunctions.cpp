#include "common/SumFunctions.h"

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "xbase/IndexCommands.h"

namespace zev::common {
namespace {

template <size_t N>
Result<Money> sumFields(const xbase::WorkArea& area, const char* const (&fields)[N]) {
  Money sum;
  if (area.eof()) return sum;
  for (const char* name : fields) {
    auto v = area.getMoney(name);
    if (!v) return v.status();
    sum += *v;
  }
  return sum;
}

// Adds OBRUTTO + OMAHN of the member's rows, starting at a seek in the
// current order.
Result<Money> sumInvoices(xbase::WorkArea& rechnung, std::string_view cMitgnr) {
  Money sum;
  auto found = seekMemberNumber(rechnung, cMitgnr);
  if (!found) return found.status();
  const std::string member(trimRight(cMitgnr));
  while (*found && !rechnung.eof()) {
    auto nr = rechnung.getText("MITGNR");
    if (!nr) return nr.status();
    if (*nr != member) break;
    for (const char* name : {"OBRUTTO", "OMAHN"}) {
      auto v = rechnung.getMoney(name);
      if (!v) return v.status();
      sum += *v;
    }
    ZEV_RETURN_IF_ERROR(rechnung.skip(1));
  }
  return sum;
}

bool keyedByMember(const xbase::WorkArea& area) {
  return area.orderNumber() > 0 && startsWithIgnoreCase(trimLeft(xbase::IndexCommands::indexKey(area)), "MITGNR");
}

}  // namespace

std::string amountPicture(Money amount) {
  std::string s = formatPicture(amount, "@E 99999.99");
  if (s.find('*') != std::string::npos) return formatDecimalComma(amount.toDecimal());
  return s;
}

Result<Money> openPremiumsTotal(const xbase::WorkArea& rechtsch) { return sumFields(rechtsch, kPremiumOpenFields); }

Result<Money> openAmountsTotal(const xbase::WorkArea& mitglied, const xbase::WorkArea& rechtsch) {
  auto member = sumFields(mitglied, kMemberOpenFields);
  if (!member) return member.status();
  auto premiums = openPremiumsTotal(rechtsch);
  if (!premiums) return premiums.status();
  return *member + *premiums;
}

Result<std::string> openAmountsText(const xbase::WorkArea& mitglied, xbase::WorkArea& rechtsch, std::string_view cMitgnr) {
  ZEV_RETURN_IF_ERROR(rechtsch.setOrder(1));
  auto found = seekMemberNumber(rechtsch, cMitgnr);
  if (!found) return found.status();
  auto sum = openAmountsTotal(mitglied, rechtsch);
  if (!sum) return sum.status();
  return amountPicture(*sum);
}

Result<Money> invoiceTotal(xbase::WorkArea& rechnung, std::string_view cMitgnr) {
  if (keyedByMember(rechnung)) return sumInvoices(rechnung, cMitgnr);
  const int order = rechnung.orderNumber();
  ZEV_RETURN_IF_ERROR(rechnung.setOrder(1));
  auto sum = sumInvoices(rechnung, cMitgnr);
  Status back = rechnung.setOrder(order);
  if (!sum) return sum.status();
  if (!back.isOk()) return back;
  return sum;
}

Result<std::string> invoiceTotalText(xbase::WorkArea& rechnung, std::string_view cMitgnr) {
  data::KeptPosition before(rechnung);
  ZEV_RETURN_IF_ERROR(rechnung.setOrder(1));
  auto sum = sumInvoices(rechnung, cMitgnr);
  Status back = before.restore();
  if (!sum) return sum.status();
  if (!back.isOk()) return back;
  return amountPicture(*sum);
}

}  // namespace zev::common
