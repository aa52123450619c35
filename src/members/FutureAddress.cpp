#include "members/FutureAddress.h"

#include "base/StringUtil.h"

namespace zev::members {
namespace {

std::string textOf(const xbase::WorkArea& a, std::string_view name) {
  return std::string(trim(a.getText(name).valueOr("")));
}

}  // namespace

FutureAddressEntry FutureAddress::propose(const xbase::WorkArea& m) {
  FutureAddressEntry e;
  if (m.eof()) return e;
  e.telfax = textOf(m, "TELEF");
  e.telpriv = textOf(m, "TELPRIV");
  e.teldi = textOf(m, "TELDI");
  e.faxnr = textOf(m, "FAXNR");
  e.handynr = textOf(m, "HANDYNR");
  e.emailadr = textOf(m, "EMAILADR");
  e.staat = textOf(m, "STAAT");
  e.beruf = textOf(m, "BERUF");
  e.kznadel = textOf(m, "KZNADEL");
  return e;
}

Status FutureAddress::checkSave(const FutureAddressEntry& e, bool lUpd) {
  if (!lUpd) return Status::invalid(kNoRight);
  if (e.wirksam.isEmpty()) return Status::invalid(kNoDate);
  return Status::ok();
}

}  // namespace zev::members
