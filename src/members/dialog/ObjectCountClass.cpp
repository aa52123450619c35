#include "members/dialog/ObjectCountClass.h"

#include "common/TextFunctions.h"
#include "payments/DuesRates.h"

namespace zev::members {

std::optional<ObjectCountClass> ObjectCountClass::from(int h, int w) {
  if (h < 0 || w < 0 || h > kMaxCount || w > kMaxCount || h + w == 0) return std::nullopt;
  ObjectCountClass c;
  c.klasse = std::string(1, static_cast<char>('A' + h)) + static_cast<char>('A' + w);
  if (h > 0) c.text = common::zeroPadded(h, 2) + "H";
  if (w > 0) c.text += (c.text.empty() ? "" : " ") + common::zeroPadded(w, 2) + "W";
  int euros = h == 0 ? (w - 1) * 12 + 48 : (h - 1) * 16 + 64 + w * 12;
  c.amount = Money::fromCents(int64_t{euros} * 100);
  return c;
}

Result<bool> ObjectCountClass::exists(xbase::WorkArea& beitrag, const std::string& klasse) {
  auto rates = payments::DuesRates::load(beitrag, 'B', klasse);
  if (!rates) return rates.status();
  return !rates->empty();
}

Status ObjectCountClass::appendTo(xbase::WorkArea& beitrag, Date from) const {
  ZEV_RETURN_IF_ERROR(beitrag.appendBlank());
  uint32_t rec = beitrag.recNo();
  Status s = beitrag.putText("ART", "B");
  if (s.isOk()) s = beitrag.putText("KLASSE", klasse);
  if (s.isOk()) s = beitrag.putMoney("BETRAG", amount);
  if (s.isOk()) s = beitrag.putDate("GUELTIGVON", from);
  if (s.isOk()) s = beitrag.putText("BTEXT", text);
  if (s.isOk()) s = beitrag.putText("DATKEY", from.toDtos());
  if (s.isOk()) s = beitrag.commit();
  if (!s.isOk()) {
    // A half-written row must not stand for a class.
    (void)beitrag.revert();
    (void)beitrag.deleteRecord();
    (void)beitrag.flush();
  }
  Status u = beitrag.unlockRecord(rec);
  return s.isOk() ? u : s;
}

}  // namespace zev::members
