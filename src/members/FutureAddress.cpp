#include "members/FutureAddress.h"

#include "base/StringUtil.h"
#include "xbase/FieldText.h"

namespace zev::members {

FutureAddressEntry FutureAddress::propose(const xbase::WorkArea& m) {
  FutureAddressEntry e;
  if (m.eof()) return e;
  e.telfax = xbase::fieldText(m, "TELEF");
  e.telpriv = xbase::fieldText(m, "TELPRIV");
  e.teldi = xbase::fieldText(m, "TELDI");
  e.faxnr = xbase::fieldText(m, "FAXNR");
  e.handynr = xbase::fieldText(m, "HANDYNR");
  e.emailadr = xbase::fieldText(m, "EMAILADR");
  e.staat = xbase::fieldText(m, "STAAT");
  e.beruf = xbase::fieldText(m, "BERUF");
  e.kznadel = xbase::fieldText(m, "KZNADEL");
  return e;
}

Status FutureAddress::checkSave(const FutureAddressEntry& e, bool lUpd) {
  if (!lUpd) return Status::invalid(kNoRight);
  if (e.wirksam.isEmpty()) return Status::invalid(kNoDate);
  return Status::ok();
}

}  // namespace zev::members
