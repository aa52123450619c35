#include "members/dialog/UserRightsDialog.h"

#include "base/StringUtil.h"
#include "framework/BrowseGrid.h"
#include "members/UserRightsRow.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::members {

UserRightsDialog::UserRightsDialog(fw::Application& app)
    : TabDialog(app, "TAB_BERECHTIGUNG"), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText("Berechtigung zur Datenpflege");
}

UserRightsDialog::~UserRightsDialog() = default;

Status UserRightsDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  table_ = data::SharedTable::open(d.session(), d.cRECHTE);
  if (!table_ || !table_->lOK) return Status::invalid("RECHTE kann nicht geöffnet werden.");
  (void)table_->setOrder("ILFDRECH");
  source_ = std::make_unique<fw::NetTableSource>(table_, zev_.changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void UserRightsDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Berechtigung");
  page.row().masked(kLfdnr, "Lfd. Nr.", "99", 3).edit(kTeilnehmer, "Anmeldename", 15, 15);
  page.row().check(kMidaten, "Mitgliedsdaten ändern").check(kRedaten, "Rechnungsdaten ändern");
  page.row().check(kMailing, "Mailings versenden").check(kAllowUpd, "Programm-Updates einspielen");
  page.row().edit(kUserName, "Benutzername", 30, 30).edit(kUserKz, "Benutzerkürzel", 10, 10);
  page.row().edit(kUserEmail, "E-Mail", 40, 80).date(kUpdate, "Geändert am");
  d.page(kPageList, "Übersicht").row().browse(kList, "", 90, 10);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "O&K")
      .button(kBtnCancel, "Ab&brechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

void UserRightsDialog::onInitDialog() {
  xbase::WorkArea& a = *table_->area();
  for (auto [id, field] : {std::pair{kLfdnr, "LFDNR"}, {kTeilnehmer, "TEILNEHMER"}, {kMidaten, "MIDATEN"},
                           {kRedaten, "REDATEN"}, {kMailing, "MAILING"}, {kAllowUpd, "ALLOWUPD"}})
    bind(id, field);
  // The name fields are optional in older data sets.
  for (auto [id, field] : {std::pair{kUserName, "USERNAME"}, {kUserKz, "USERKZ"}, {kUserEmail, "USEREMAIL"}}) {
    if (a.field(field)) bind(id, field);
    else addControl(id, fw::kNeverEditable);
  }
  // The day of the last change is written by the save.
  addControl(kUpdate, masked(kUpdate),
             [this](int64_t rec) { return rec > 0 ? source_->readField(rec, "UPDATE") : fw::Value(); },
             [this](int64_t rec, const fw::Value&) -> Status {
               auto r = saveField(rec, fw::Value(zev_.platform().today()), "UPDATE");
               return r.isOk() ? Status::ok() : r.status();
             },
             fw::kNeverEditable);
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("LFDNR", "Nr.", 40), fw::BrowseColumn::field("TEILNEHMER", "Berechtigter", 140)};
  if (a.field("USERKZ")) cols.push_back(fw::BrowseColumn::field("USERKZ", "Benutzerkürzel", 110));
  if (a.field("USERNAME")) cols.push_back(fw::BrowseColumn::field("USERNAME", "Benutzername", 220));
  if (fw::BrowseGrid* grid = newBrowse(kList, &a, cols, "RECHTE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  (void)a.goTop();
  nRecord = a.eof() ? source_->phantomRecord() : a.recNo();
  TabDialog::onInitDialog();
}

void UserRightsDialog::onDestroy() {
  if (table_) table_->release();
  TabDialog::onDestroy();
}

void UserRightsDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

bool UserRightsDialog::beforeAction(int code, int64_t) {
  switch (code) {
    case fw::USR_EDIT:
    case fw::USR_NEW:
    case fw::USR_DEL:
      if (isEditing() || password_) return true;
      password_ = zev_.askPassword(1, "Berechtigung zur Datenpflege", this);
      return password_;
    case fw::USR_SAVE_OK: {
      if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
      Status ok = UserRightsRow::check(trimmed(getText(kLfdnr)), trimmed(getText(kTeilnehmer)));
      if (ok.isOk()) return true;
      ui().messageBox({"Hinweis", ok.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
      if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
      setActivePage(kPageData);
      setFocus(trimmed(getText(kLfdnr)).empty() ? kLfdnr : kTeilnehmer);
      return false;
    }
    default:
      return true;
  }
}

void UserRightsDialog::afterAction(int code, int64_t) {
  // A new row is numbered past the existing ones.
  if (code != fw::USR_NEW || mode() != fw::kModeNew) return;
  auto next = UserRightsRow::nextNumber(*table_->area());
  if (next.isOk()) setText(kLfdnr, *next);
  setText(kUpdate, zev_.platform().today().toGerman());
}

}  // namespace zev::members
