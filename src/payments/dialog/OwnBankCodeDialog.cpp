#include "payments/dialog/OwnBankCodeDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "payments/BankCodeTable.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::payments {

OwnBankCodeDialog::OwnBankCodeDialog(fw::Application& app, fw::Dialog* opener)
    : TabDialog(app, "TAB_BLZ", opener), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText("Bankleitzahlen");
  mandant_ = common::mandantOf(zev_.tableFacts());
}

OwnBankCodeDialog::~OwnBankCodeDialog() = default;

Status OwnBankCodeDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  table_ = data::SharedTable::open(d.session(), d.cBLZTAB);
  if (!table_ || !table_->lOK) return Status::invalid("BLZTAB kann nicht geöffnet werden.");
  (void)table_->setOrder("IKZBLZTA");
  zevblz_ = data::SharedTable::open(d.session(), d.cZEVBLZ);
  if (zevblz_ && zevblz_->lOK) (void)zevblz_->setOrder("IBLZ");
  source_ = std::make_unique<fw::NetTableSource>(table_, zev_.changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void OwnBankCodeDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Bank");
  page.row().masked(kKennz, "Kennz.", "XX", 3);
  page.row().masked(kBlz, "Bankleitzahl", "99999999", 9);
  page.row().edit(kBank, "Bank", 40, 40);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 70, 12);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "&Speichern")
      .button(kBtnCancel, "&Abbrechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

void OwnBankCodeDialog::onInitDialog() {
  bind(kKennz, "KZBLZ");
  bind(kBlz, "BLZ");
  bind(kBank, "BANK");
  bindClerkStamp(*this, *source_, zev_, kStamp, &mandant_);
  std::vector<fw::BrowseColumn> cols = {fw::BrowseColumn::field("KZBLZ", "Kennz.", 50),
                                        fw::BrowseColumn::field("BLZ", "BLZ", 75),
                                        fw::BrowseColumn::field("BANK", "Bank", 250)};
  if (fw::BrowseGrid* grid = newBrowse(kList, table_->area(), cols, "BLZTAB")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  (void)table_->area()->goTop();
  nRecord = table_->area()->eof() ? source_->phantomRecord() : table_->area()->recNo();
  TabDialog::onInitDialog();
}

void OwnBankCodeDialog::onDestroy() {
  if (table_) table_->release();
  if (zevblz_) zevblz_->release();
  TabDialog::onDestroy();
}

void OwnBankCodeDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void OwnBankCodeDialog::onFocusChange(int fromId, int toId) {
  // A bank code typed: the directory's name where none is given.
  if (isEditing() && fromId == kBlz && trimmed(getText(kBank)).empty() && zevblz_ && zevblz_->lOK) {
    auto bank = BankCodeTable::find(*zevblz_->area(), trimmed(getText(kBlz)));
    if (bank.isOk() && *bank) setText(kBank, trimmed((*bank)->name));
  }
  TabDialog::onFocusChange(fromId, toId);
}

bool OwnBankCodeDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_EDIT) codeBefore_ = nRecord > 0 ? trimmed(getText(kKennz)) : std::string();
  if (code == fw::USR_NEW) codeBefore_.clear();
  if (code == fw::USR_SAVE_OK &&
      (mode() == fw::kModeSaveQuestion || mode() == fw::kModeEdit || mode() == fw::kModeNew))
    return checkBeforeSave();
  return true;
}

bool OwnBankCodeDialog::checkBeforeSave() {
  std::string code = toUpperAscii(trimmed(getText(kKennz)));
  char m = mode() == fw::kModeSaveQuestion ? previousMode() : mode();
  bool taken = false;
  if (code.empty()) {
    taken = m == fw::kModeNew;
  } else if (m == fw::kModeNew || code != codeBefore_) {
    xbase::WorkArea& a = *table_->area();
    data::KeptPosition keep(a);
    auto found = a.seek(xbase::SeekKey::ofText(utf8ToCp850(code)));
    taken = found.isOk() && *found;
  }
  if (!taken) return true;
  ui().messageBox({"Hinweis", "Tabelleneintrag >" + code + "< bereits vorhanden.", Buttons::Ok,
                   MessageIcon::Exclamation, 0});
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  setActivePage(kPageData);
  setFocus(kKennz);
  return false;
}

}  // namespace zev::payments
