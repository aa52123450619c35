#include "members/TelephoneData.h"

#include "base/StringUtil.h"

namespace zev::members {
namespace {

std::string textOf(const xbase::WorkArea& a, std::string_view name) {
  if (a.fieldIndex(name) < 0) return {};
  return std::string(trim(a.getText(name).valueOr("")));
}

}  // namespace

std::string TelephoneData::dispatchFlag(std::string_view typed) {
  std::string t = toUpperAscii(std::string(trim(typed)));
  return t == "J" ? "J" : "N";
}

std::string TelephoneData::takeItCode(const std::array<bool, 4>& take) {
  std::string code;
  for (bool t : take) code += t ? '1' : '0';
  return code;
}

std::array<bool, 4> TelephoneData::takesOf(std::string_view takeit) {
  std::array<bool, 4> take{};
  for (size_t i = 0; i < take.size() && i < takeit.size(); ++i) take[i] = takeit[i] == '1';
  return take;
}

std::optional<std::string> TelephoneData::telephoneText(const TelephoneEntry& e) {
  const std::array<const std::string*, 4> numbers = {&e.privat, &e.dienst, &e.fax, &e.mobil};
  bool any = false;
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (!e.take[i]) continue;
    any = true;
    text += std::string(trim(*numbers[i])) + "  ";
  }
  if (!any) return std::nullopt;
  return text;
}

bool TelephoneData::anyFilled(const TelephoneEntry& e) {
  for (const std::string* s : {&e.privat, &e.dienst, &e.fax, &e.mobil, &e.email, &e.land})
    if (!trim(*s).empty()) return true;
  return false;
}

TelephoneEntry TelephoneData::readMember(const xbase::WorkArea& m) {
  TelephoneEntry e;
  e.privat = textOf(m, "TELPRIV");
  e.dienst = textOf(m, "TELDI");
  e.fax = textOf(m, "FAXNR");
  e.mobil = textOf(m, "HANDYNR");
  e.land = textOf(m, "LAND");
  e.farbenref = textOf(m, "FARBENREF");
  e.vsnews = dispatchFlag(textOf(m, "VSNEWS"));
  e.vszeitung = dispatchFlag(textOf(m, "VSZEITUNG"));
  e.vsdokument = dispatchFlag(textOf(m, "VSDOKUMENT"));
  e.take = takesOf(textOf(m, "TAKEIT"));
  return e;
}

TelephoneEntry TelephoneData::readSecondPerson(const xbase::WorkArea& p) {
  TelephoneEntry e;
  e.privat = textOf(p, "TEL2PRIV");
  e.dienst = textOf(p, "TEL2DI");
  e.fax = textOf(p, "FAX2NR");
  e.mobil = textOf(p, "HANDY2NR");
  e.land = textOf(p, "LAND2");
  e.email = textOf(p, "EMAIL2ADR");
  return e;
}

Status TelephoneData::writeMember(xbase::WorkArea& m, const TelephoneEntry& e, std::string_view clerk, Date today) {
  ZEV_RETURN_IF_ERROR(m.putText("TELPRIV", trim(e.privat)));
  ZEV_RETURN_IF_ERROR(m.putText("TELDI", trim(e.dienst)));
  ZEV_RETURN_IF_ERROR(m.putText("FAXNR", trim(e.fax)));
  ZEV_RETURN_IF_ERROR(m.putText("HANDYNR", trim(e.mobil)));
  ZEV_RETURN_IF_ERROR(m.putText("FARBENREF", trim(e.farbenref)));
  ZEV_RETURN_IF_ERROR(m.putText("LAND", toUpperAscii(std::string(trim(e.land)))));
  ZEV_RETURN_IF_ERROR(m.putText("VSNEWS", dispatchFlag(e.vsnews)));
  ZEV_RETURN_IF_ERROR(m.putText("VSZEITUNG", dispatchFlag(e.vszeitung)));
  ZEV_RETURN_IF_ERROR(m.putText("VSDOKUMENT", dispatchFlag(e.vsdokument)));
  ZEV_RETURN_IF_ERROR(m.putText("TAKEIT", takeItCode(e.take)));
  if (auto telef = telephoneText(e)) ZEV_RETURN_IF_ERROR(m.putText("TELEF", *telef));
  ZEV_RETURN_IF_ERROR(m.putDate("GUELTIG", today));
  return m.putText("SACHB", clerk);
}

Status TelephoneData::writeSecondPerson(xbase::WorkArea& p, const TelephoneEntry& e, std::string_view clerk,
                                        Date today) {
  ZEV_RETURN_IF_ERROR(p.putText("TEL2PRIV", trim(e.privat)));
  ZEV_RETURN_IF_ERROR(p.putText("TEL2DI", trim(e.dienst)));
  ZEV_RETURN_IF_ERROR(p.putText("FAX2NR", trim(e.fax)));
  ZEV_RETURN_IF_ERROR(p.putText("HANDY2NR", trim(e.mobil)));
  ZEV_RETURN_IF_ERROR(p.putText("EMAIL2ADR", trim(e.email)));
  ZEV_RETURN_IF_ERROR(p.putText("LAND2", toUpperAscii(std::string(trim(e.land)))));
  ZEV_RETURN_IF_ERROR(p.putDate("GUELTIG", today));
  return p.putText("SACHB", clerk);
}

}  // namespace zev::members
