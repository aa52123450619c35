#include "letters/MemberFields.h"

#include "base/StringUtil.h"

namespace zev::letters {
namespace {

// The field, or nullopt when the source does not know it.
Result<std::optional<FieldData>> known(const MemberSource& source, std::string_view table, std::string_view name) {
  auto f = source.field(table, name);
  if (f) return std::optional<FieldData>(std::move(*f));
  if (f.status().code() == StatusCode::NotFound) return std::optional<FieldData>();
  return f.status();
}

}  // namespace

Result<std::string> textOf(const MemberSource& source, std::string_view table, std::string_view name) {
  auto f = known(source, table, name);
  if (!f) return f.status();
  if (!*f || !(*f)->value.isText()) return std::string();
  return std::string(trim((*f)->value.text()));
}

Result<Money> moneyOf(const MemberSource& source, std::string_view table, std::string_view name) {
  auto f = known(source, table, name);
  if (!f) return f.status();
  if (!*f || !(*f)->value.isNumber()) return Money();
  return Money::fromDecimal((*f)->value.number());
}

Result<Date> dateOf(const MemberSource& source, std::string_view table, std::string_view name) {
  auto f = known(source, table, name);
  if (!f) return f.status();
  if (!*f || !(*f)->value.isDate()) return Date();
  return (*f)->value.date();
}

Result<bool> logicalOf(const MemberSource& source, std::string_view table, std::string_view name) {
  auto f = known(source, table, name);
  if (!f) return f.status();
  if (!*f || !(*f)->value.isLogical()) return false;
  return (*f)->value.logical();
}

Result<Money> openPremiums(const MemberSource& source) {
  Money sum;
  for (const char* name : {"OPRM1", "OPRM2", "OPRM3", "OPRM4"}) {
    auto v = moneyOf(source, "RECHTSCH", name);
    if (!v) return v.status();
    sum += *v;
  }
  return sum;
}

Result<Money> openTotal(const MemberSource& source) {
  auto sum = openPremiums(source);
  if (!sum) return sum;
  for (const char* name : {"OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OAUFNG", "ONACHG1", "ONACHG2", "OMAHNG", "OALLG"}) {
    auto v = moneyOf(source, "MITGLIED", name);
    if (!v) return v.status();
    *sum += *v;
  }
  return sum;
}

}  // namespace zev::letters
