#include "payments/OldBankData.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::payments {
namespace {

std::string tagOf(const xbase::WorkArea& bankold, const char* main, const char* second) {
  return bankold.table().name().find("02") != std::string::npos ? second : main;
}

Status setFlags(xbase::WorkArea& a, const MandateChange& c) {
  if (c.mandate) ZEV_RETURN_IF_ERROR(a.putLogical("MNDTISOLD", true));
  if (c.iban) ZEV_RETURN_IF_ERROR(a.putLogical("IBANISOLD", true));
  if (c.bic) ZEV_RETURN_IF_ERROR(a.putLogical("BICISOLD", true));
  if (c.glid) ZEV_RETURN_IF_ERROR(a.putLogical("GLIDISOLD", true));
  return Status::ok();
}

Status writeOld(xbase::WorkArea& a, const BankSnapshot& b, std::string_view glid, Date today) {
  ZEV_RETURN_IF_ERROR(a.putText("GLID", glid));
  ZEV_RETURN_IF_ERROR(a.putText("MITGNR", b.mitgnr));
  ZEV_RETURN_IF_ERROR(a.putText("MNDTFOLGE", b.mndtfolge));
  ZEV_RETURN_IF_ERROR(a.putDate("BANKDAT", today));
  ZEV_RETURN_IF_ERROR(a.putText("KTOINHABER", b.ktoinh));
  ZEV_RETURN_IF_ERROR(a.putText("KTONR", b.ktonr));
  ZEV_RETURN_IF_ERROR(a.putText("BLZ", b.blz));
  ZEV_RETURN_IF_ERROR(a.putText("BANK", b.bank));
  ZEV_RETURN_IF_ERROR(a.putText("IBANNR", b.iban));
  ZEV_RETURN_IF_ERROR(a.putText("BIC", b.bic));
  ZEV_RETURN_IF_ERROR(a.putDate("MANDATDAT", b.mandatdat));
  ZEV_RETURN_IF_ERROR(a.putText("MANDATABLG", b.mandatablg));
  ZEV_RETURN_IF_ERROR(a.putText("ZAHLRYMS", b.zahlryms));
  return a.putDecimal("STATUSLS", Decimal::fromInt(b.seqtype));
}

// The key of the record the area stands on.
Result<std::string> keyOfCurrent(const xbase::WorkArea& a) {
  auto glid = a.getText("GLID");
  auto nr = a.getText("MITGNR");
  auto f = a.getText("MNDTFOLGE");
  auto d = a.getDate("BANKDAT");
  if (!glid) return glid.status();
  if (!nr) return nr.status();
  if (!f) return f.status();
  if (!d) return d.status();
  return OldBankData::recordKey(*glid, *nr, *f, *d);
}

}  // namespace

std::string OldBankData::recordKey(std::string_view glid, std::string_view mitgnr, std::string_view mndtfolge,
                             Date bankdat) {
  return padRight(trimRight(glid), 18) + padRight(trimRight(mitgnr), 12) + padRight(trimRight(mndtfolge), 3) +
         bankdat.toDtos();
}

Result<bool> OldBankData::seekKey(xbase::WorkArea& bankold, std::string_view key) {
  if (trim(key).empty()) return false;
  ZEV_RETURN_IF_ERROR(bankold.setOrder(tagOf(bankold, "IGLBANKO", "IGLBNKOL")));
  return bankold.seek(xbase::SeekKey::ofText(utf8ToCp850(key)));
}

Result<std::string> OldBankData::save(xbase::WorkArea& bankold, xbase::WorkArea& mitgbank, const BankSnapshot& b,
                                      std::string_view glid, const MandateChange& change, Date today) {
  const std::string table = bankold.table().name();
  const std::string key = recordKey(glid, b.mitgnr, b.mndtfolge, today);
  auto lockFailure = [&] { return Status::locked("Kann Datensatz für " + table + " nicht sperren."); };
  std::string holder;
  auto found = seekKey(bankold, key);
  if (!found) return found.status();
  if (!*found) {
    // A second change of the same day keeps the data of the first.
    ZEV_RETURN_IF_ERROR(bankold.setOrder(tagOf(bankold, "IMIBANKO", "IMIBNKOL")));
    const std::string prefix = utf8ToCp850(padRight(trimRight(b.mitgnr), 12)) + today.toDtos();
    auto same = bankold.seek(xbase::SeekKey::ofText(prefix));
    if (!same) return same.status();
    for (bool more = *same; more && !bankold.eof();) {
      auto g = bankold.getText("GLID");
      auto nr = bankold.getText("MITGNR");
      auto d = bankold.getDate("BANKDAT");
      if (!g || !nr || !d) return Status::ioError(table + " nicht lesbar.");
      if (trim(*nr) != trim(b.mitgnr) || *d != today) break;
      if (trim(*g) == trim(glid)) {
        found = true;
        break;
      }
      ZEV_RETURN_IF_ERROR(bankold.skip(1));
    }
  }
  if (*found) {
    auto k = keyOfCurrent(bankold);
    if (!k) return k.status();
    holder = *k;
    if (!bankold.lockCurrent().isOk()) return lockFailure();
    Status s = setFlags(bankold, change);
    Status u = bankold.unlockRecord(bankold.recNo());
    ZEV_RETURN_IF_ERROR(s);
    ZEV_RETURN_IF_ERROR(u);
  } else {
    if (!bankold.appendBlank().isOk())
      return Status::ioError("Kann Datensatz für " + table + " nicht hinzufügen.");
    const uint32_t rec = bankold.recNo();
    Status s = writeOld(bankold, b, glid, today);
    if (s.isOk()) s = setFlags(bankold, change);
    if (s.isOk()) s = bankold.flush();
    if (!s.isOk()) {
      (void)bankold.revert();
      (void)bankold.deleteRecord();
      (void)bankold.unlockRecord(rec);
      return Status::ioError("Kann Datensatz für " + table + " nicht hinzufügen.\r\n" + s.message());
    }
    ZEV_RETURN_IF_ERROR(bankold.unlockRecord(rec));
    holder = key;
  }
  ZEV_RETURN_IF_ERROR(bankold.commit());
  ZEV_RETURN_IF_ERROR(mitgbank.putText("KEYBANKOLD", holder));
  ZEV_RETURN_IF_ERROR(mitgbank.putDate("ALTKTODATE", Date::fromDtos(holder.substr(33, 8))));
  return holder;
}

Result<MandateAmendment> OldBankData::amendmentFor(xbase::WorkArea& bankold, std::string_view keyBankOld) {
  MandateAmendment out;
  auto found = seekKey(bankold, keyBankOld);
  if (!found) return found.status();
  if (!*found) return out;
  auto done = bankold.getLogical("ERLEDIGT");
  auto m = bankold.getLogical("MNDTISOLD");
  auto i = bankold.getLogical("IBANISOLD");
  auto b = bankold.getLogical("BICISOLD");
  auto g = bankold.getLogical("GLIDISOLD");
  if (!done || !m || !i || !b || !g) return Status::ioError(bankold.table().name() + " nicht lesbar.");
  if (*done) return out;
  if (!*m && !*i && !*b) {
    out.indicator = MandateAmendment::Indicator::Absent;
    return out;
  }
  out.indicator = MandateAmendment::Indicator::True;
  if (*m) {
    auto nr = bankold.getText("MITGNR");
    auto f = bankold.getText("MNDTFOLGE");
    if (!nr) return nr.status();
    if (!f) return f.status();
    out.originalMandateId = SepaMandate::reference(*nr, *f);
  }
  out.otherBank = *i || *b;
  if (*g) {
    auto glid = bankold.getText("GLID");
    if (!glid) return glid.status();
    out.originalCreditorId = *glid;
  }
  return out;
}

Status OldBankData::markReported(xbase::WorkArea& bankold, std::string_view keyBankOld) {
  auto found = seekKey(bankold, keyBankOld);
  if (!found) return found.status();
  if (!*found) return Status::ok();
  if (!bankold.lockCurrent().isOk())
    return Status::locked("Kann Datensatz für " + bankold.table().name() + " nicht sperren.");
  Status s = bankold.putLogical("ERLEDIGT", true);
  Status u = bankold.unlockRecord(bankold.recNo());
  return s.isOk() ? u : s;
}

}  // namespace zev::payments
