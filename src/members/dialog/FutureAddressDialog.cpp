#include "members/dialog/FutureAddressDialog.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/RateDialog.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";

}  // namespace

FutureAddressDialog::FutureAddressDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr)
    : Dialog(app, "ANEW_M11", opener), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Zukünftige Adresse");
  lDisableParent = opener != nullptr;
}

FutureAddressDialog::~FutureAddressDialog() = default;

Status FutureAddressDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  adrneu_ = data::SharedTable::open(d.session(), d.cADRNEU);
  if (!adrneu_ || !adrneu_->lOK) return Status::invalid("ADRNEU kann nicht geöffnet werden.");
  (void)adrneu_->area()->setOrder("IMIADRNE");
  plz_ = openPostcodes(d);
  readMemberSettings(d, settings_);
  return Status::ok();
}

void FutureAddressDialog::declare(fw::DialogLayout& d) {
  d.row().text(kName, "", 70);
  d.row().date(kWirksam, "Adresse gültig ab ");
  auto& also = d.group(1900, "Neue Adresse gilt auch für:");
  also.row().check(kPers2, "die 2.Person").check(kRsv, "den Rechtsschutz");
  auto& address = d.group(1901, "Neue Adresse");
  declareAddressRows(address, kStradr, kZuadr, kPlzadr, kOrtadr).picker(kTownPick).note(kAlort, 8);
  auto& tel = d.group(1902, "Telefon und E-Mail");
  tel.row().edit(kTelfax, "Telefon u.a.", 36, 36);
  tel.row().edit(kTelpriv, "privat", 20, 20).edit(kTeldi, "dienstl.", 20, 20);
  tel.row().edit(kFaxnr, "Fax", 20, 20).edit(kHandynr, "Mobil", 20, 20);
  tel.row().edit(kEmail, "E-Mail", 50, 60);
  auto& codes = d.group(1903, "Kennzeichen");
  codes.row().edit(kStaat, "Vereinstabelle A", 4, 4).edit(kBeruf, "Vereinstabelle B", 3, 3).edit(kKznadel,
                                                                                                "Allg. Infotabelle", 4, 4);
  d.buttons()
      .button(kSave, "&Speichern", true)
      .button(kScheduled, "&Übersicht")
      .button(fw::IDCANCEL, "Schl&ießen");
}

void FutureAddressDialog::show(const FutureAddressEntry& e) {
  setText(kWirksam, e.wirksam.isEmpty() ? std::string() : e.wirksam.toGerman());
  setCheck(kPers2, e.pers2);
  setCheck(kRsv, e.rsv);
  setText(kStradr, e.stradr);
  setText(kZuadr, e.zuadr);
  setText(kPlzadr, e.plzadr);
  setText(kOrtadr, e.ortadr);
  setText(kTelfax, e.telfax);
  setText(kTelpriv, e.telpriv);
  setText(kTeldi, e.teldi);
  setText(kFaxnr, e.faxnr);
  setText(kHandynr, e.handynr);
  setText(kEmail, e.emailadr);
  setText(kStaat, e.staat);
  setText(kBeruf, e.beruf);
  setText(kKznadel, e.kznadel);
}

void FutureAddressDialog::onInitDialog() {
  Dialog::onInitDialog();
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  FutureAddressEntry e;
  if (m.setOrder("IMITGNR").isOk())
    if (auto f = common::seekMemberNumber(m, mitgnr_); f.isOk() && *f) {
      e = FutureAddress::propose(m);
      setText(kName, memberHeading(m, mitgnr_));
    }
  xbase::WorkArea& a = *adrneu_->area();
  if (auto f = common::seekMemberNumber(a, mitgnr_); f.isOk() && *f) {
    record_ = a.recNo();
    e.wirksam = a.getDate("WIRKSAM").valueOr(Date());
    e.pers2 = a.getLogical("PERS2").valueOr(false);
    e.rsv = a.getLogical("RSV").valueOr(false);
    e.stradr = xbase::fieldText(a, "STRADR");
    e.zuadr = xbase::fieldText(a, "ZUADR");
    e.plzadr = xbase::fieldText(a, "PLZADR");
    e.ortadr = xbase::fieldText(a, "ORTADR");
    e.telfax = xbase::fieldText(a, "TELFAX");
    e.telpriv = xbase::fieldText(a, "TELPRIV");
    e.teldi = xbase::fieldText(a, "TELDI");
    e.faxnr = xbase::fieldText(a, "FAXNR");
    e.handynr = xbase::fieldText(a, "HANDYNR");
    e.emailadr = xbase::fieldText(a, "EMAILADR");
    setText(kAlort, xbase::fieldText(a, "ALORT"));
  }
  show(e);
  // The member's codes are shown, not changed here.
  for (int id : {kStaat, kBeruf, kKznadel}) setReadOnly(id, true);
  enable(kSave, zev_.lUpd);
  setFocus(kWirksam);
}

FutureAddressEntry FutureAddressDialog::entries() {
  FutureAddressEntry e;
  if (fw::MaskedField* m = masked(kWirksam)) {
    m->finishEntry();
    Value v = m->getValue();
    if (v.isDate()) e.wirksam = v.date();
  }
  e.pers2 = isChecked(kPers2);
  e.rsv = isChecked(kRsv);
  e.stradr = trimmed(getText(kStradr));
  e.zuadr = trimmed(getText(kZuadr));
  e.plzadr = trimmed(getText(kPlzadr));
  e.ortadr = trimmed(getText(kOrtadr));
  e.telfax = trimmed(getText(kTelfax));
  e.telpriv = trimmed(getText(kTelpriv));
  e.teldi = trimmed(getText(kTeldi));
  e.faxnr = trimmed(getText(kFaxnr));
  e.handynr = trimmed(getText(kHandynr));
  e.emailadr = trimmed(getText(kEmail));
  e.staat = trimmed(getText(kStaat));
  e.beruf = trimmed(getText(kBeruf));
  e.kznadel = trimmed(getText(kKznadel));
  return e;
}

void FutureAddressDialog::lookupTown() {
  if (!plz_) return;
  fillTownFromPostcode(*this, zev_, settings_, *plz_->area(), kPlzadr, kOrtadr, kAlort);
}

void FutureAddressDialog::openScheduled() {
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), payments::RateDialog::viewsWithMaintenance(zev_), zev_.data(), this, 20, mitgnr_);
  if (view) zev_.setSlot(1, view);
}

void FutureAddressDialog::save() {
  const FutureAddressEntry e = entries();
  if (Status s = FutureAddress::checkSave(e, zev_.lUpd); !s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    setFocus(kWirksam);
    return;
  }
  xbase::WorkArea& a = *adrneu_->area();
  Status s;
  if (record_ == 0) {
    s = a.appendBlank(true);
    if (s.isOk()) record_ = a.recNo();
  } else if (!a.goTo(record_).isOk() || !a.lockRecord(record_, true).isOk()) {
    zev_.notice().init("ADRNEU-Datensatz bereits gesperrt. ", hwnd(), kWirksam);
    return;
  }
  auto put = [&](const char* f, const std::string& v) {
    if (s.isOk()) s = a.putText(f, v);
  };
  put("MITGNR", mitgnr_);
  if (s.isOk()) s = a.putDate("WIRKSAM", e.wirksam);
  if (s.isOk()) s = a.putLogical("PERS2", e.pers2);
  if (s.isOk()) s = a.putLogical("RSV", e.rsv);
  put("STRADR", e.stradr);
  put("ZUADR", e.zuadr);
  put("PLZADR", e.plzadr);
  put("ALORT", trimmed(getText(kAlort)));
  put("ORTADR", e.ortadr);
  put("TELFAX", e.telfax);
  put("TELPRIV", e.telpriv);
  put("TELDI", e.teldi);
  put("FAXNR", e.faxnr);
  put("HANDYNR", e.handynr);
  put("EMAILADR", e.emailadr);
  put("STAAT", e.staat);
  put("BERUF", e.beruf);
  put("KZNADEL", e.kznadel);
  put("SACHB", common::clerkText(zev_.tableFacts()));
  if (s.isOk()) s = a.commit();
  if (!s.isOk()) (void)a.revert();
  (void)a.unlockRecord(record_);
  if (!s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  destroy();
}

void FutureAddressDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (id == kSave) {
      save();
      return;
    }
    if (id == fw::IDCANCEL) {
      destroy();
      return;
    }
    if (id == kTownPick) return openCodeLookup(*this, zev_, 10, "", kPlzadr, "PLZ");
    if (id == kScheduled) return openScheduled();
  }
  if (notifyCode == fw::EN_CHANGE && id == kPlzadr) lookupTown();
  Dialog::onCommand(id, notifyCode);
}

void FutureAddressDialog::onCloseRequest() { destroy(); }

void FutureAddressDialog::onDestroy() {
  if (adrneu_) adrneu_->release();
  if (plz_) plz_->release();
  Dialog::onDestroy();
  if (onClosed) onClosed();
}

}  // namespace zev::members
