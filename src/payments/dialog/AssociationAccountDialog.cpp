#include "payments/dialog/AssociationAccountDialog.h"

#include "base/StringUtil.h"
#include "framework/BrowseGrid.h"
#include "payments/AssociationAccounts.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::payments {

AssociationAccountDialog::AssociationAccountDialog(fw::Application& app, std::string mandant)
    : TabDialog(app, "TAB_VKONTO"), zev_(static_cast<app::MainWindow&>(app)), mandant_(std::move(mandant)) {
  setCaptionText("Vereinskonto für " + zev_.data().cVnr);
}

AssociationAccountDialog::~AssociationAccountDialog() = default;

Status AssociationAccountDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  table_ = data::SharedTable::open(d.session(), d.cVKONTEN);
  if (!table_ || !table_->lOK) return Status::invalid("VKONTEN kann nicht geöffnet werden.");
  (void)table_->setOrder("IVKONTEN");
  zevblz_ = data::SharedTable::open(d.session(), d.cZEVBLZ);
  if (zevblz_ && zevblz_->lOK) (void)zevblz_->setOrder("IBLZ");
  source_ = std::make_unique<fw::NetTableSource>(table_, zev_.changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void AssociationAccountDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Vereinskonto");
  page.row().masked(kTyp, "Typ, Zweck", "!!9", 4);
  page.row().edit(kKtonr, "Kontonummer", 13, 12).masked(kBlz, "BLZ", "99999999", 9);
  page.row().edit(kBankName, "Kreditinstitut", 40, 40).span(3);
  page.row().masked(kIban, "IBAN / BIC", "XX99 9999 9999 9999 9999 99", 28).masked(kBic, "", "!!!!!!!!!!!", 12);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 110, 10);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "O&K")
      .button(kBtnCancel, "Ab&brechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

void AssociationAccountDialog::onInitDialog() {
  // The purpose, with the association number and mandant the account belongs to.
  addControl(kTyp, masked(kTyp), [this](int64_t rec) { return rec > 0 ? source_->readField(rec, "TYP") : fw::Value(); },
             [this](int64_t rec, const fw::Value&) -> Status {
               for (const auto& [field, value] : {std::pair<const char*, std::string>{"TYP", toUpperAscii(trimmed(getText(kTyp)))},
                                                 {"ZEVNR", zev_.data().cVnr}, {"MDT", mandant_}}) {
                 auto r = saveField(rec, fw::Value(value), field);
                 if (!r.isOk()) return r.status();
               }
               return Status::ok();
             });
  bind(kKtonr, "KTONR");
  bind(kBlz, "BLZ");
  bind(kBankName, "BANKNAME");
  bind(kIban, "IBANNR");
  bind(kBic, "BIC");
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("TYP", "Typ", 45),         fw::BrowseColumn::field("BLZ", "BLZ", 75),
      fw::BrowseColumn::field("BIC", "BIC", 95),         fw::BrowseColumn::field("KTONR", "Konto-Nr.", 100),
      fw::BrowseColumn::field("IBANNR", "IBAN", 210),    fw::BrowseColumn::field("BANKNAME", "Kreditinstitut", 200)};
  if (fw::BrowseGrid* grid = newBrowse(kList, table_->area(), cols, "VKONTEN")) {
    // Only the accounts of this association and mandant.
    std::string section = zev_.data().cVnr + (mandant_.empty() ? std::string(" ") : mandant_);
    grid->setScope(fw::Value(section), fw::Value(section));
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  // The first account of the association and mandant.
  xbase::WorkArea& a = *table_->area();
  nRecord = source_->phantomRecord();
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1))
    if (trimmed(a.getText("ZEVNR").valueOr("")) == zev_.data().cVnr && trimmed(a.getText("MDT").valueOr("")) == mandant_) {
      nRecord = a.recNo();
      break;
    }
  TabDialog::onInitDialog();
}

void AssociationAccountDialog::onDestroy() {
  if (table_) table_->release();
  if (zevblz_) zevblz_->release();
  TabDialog::onDestroy();
}

void AssociationAccountDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void AssociationAccountDialog::onFocusChange(int fromId, int toId) {
  std::string blz = trimmed(getText(kBlz));
  if (isEditing() && fromId == kBlz && blz.size() == 8 && zevblz_ && zevblz_->lOK) {
    auto bank = AssociationAccounts::lookupBank(*zevblz_->area(), blz, trimmed(getText(kKtonr)));
    if (bank.isOk()) {
      if (!bank->known) ui().messageBox({"Hinweis", bank->message, Buttons::Ok, MessageIcon::Exclamation, 0});
      else setText(kBankName, bank->bankname);
      setText(kIban, bank->iban);
      setText(kBic, bank->bic);
    }
  }
  TabDialog::onFocusChange(fromId, toId);
}

bool AssociationAccountDialog::beforeAction(int code, int64_t) {
  if (code != fw::USR_SAVE_OK ||
      !(mode() == fw::kModeSaveQuestion || mode() == fw::kModeEdit || mode() == fw::kModeNew))
    return true;
  AssociationAccount a;
  a.zevnr = zev_.data().cVnr;
  a.mdt = mandant_;
  a.typ = trimmed(getText(kTyp));
  a.ktonr = trimmed(getText(kKtonr));
  a.blz = trimmed(getText(kBlz));
  a.bankname = trimmed(getText(kBankName));
  a.iban = trimmed(getText(kIban));
  a.bic = trimmed(getText(kBic));
  auto prepared = AssociationAccounts::prepareSave(a);
  if (!prepared.isOk()) {
    ui().messageBox({"Hinweis", prepared.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(prepared.status().message().find("BLZ") != std::string::npos ? kBlz : kKtonr);
    return false;
  }
  setText(kKtonr, prepared->ktonr);
  setText(kIban, prepared->iban);
  return true;
}

void AssociationAccountDialog::afterAction(int code, int64_t) {
  if (code != fw::USR_NEW || mode() != fw::kModeNew) return;
  setText(kTyp, "xx");
}

}  // namespace zev::payments
