#include "members/dialog/AdministratorDialog.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/TableViewDialog.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/ClerkStamp.h"
#include "base/Trimmed.h"

namespace zev::members {

AdministratorDialog::AdministratorDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record)
    : OneCommandDialog(app, "M17_VERWALTER", opener, startMode, record), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText("Verwalter");
}

AdministratorDialog::~AdministratorDialog() = default;

Status AdministratorDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  tables_ = std::make_unique<MemberTables>(d.session(), d);
  if (!tables_->open()) return Status::invalid("Tabellen der Vermieter fehlen.");
  reg_ = std::make_unique<LandlordRegister>(ui(), zev_.tableFacts(), *tables_, zev_.platform().today());
  if (!reg_->open()) return Status::invalid("Tabellen der Vermieter fehlen.");
  table_ = data::SharedTable::open(d.session(), d.cVERWALTR);
  if (!table_ || !table_->lOK) return Status::invalid("VERWALTR kann nicht geöffnet werden.");
  (void)table_->setOrder("IVVERWAL");
  plz_ = openPostcodes(d);
  readMemberSettings(d, settings_);
  source_ = std::make_unique<fw::NetTableSource>(table_, zev_.changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void AdministratorDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kNr, "Verwalter-Nr.", "XXXX", 5);
  d.row().edit(kVerwalter, "Verwalter", 60, 60);
  d.row().masked(kAnredkz, "Anrede", "X", 2).note(kAnredeText, 20);
  d.row().edit(kTitel, "Titel", 12, 12);
  d.row().edit(kVname, "Vorname", 35, 35);
  d.row().edit(kName, "Name", 35, 35);
  d.row().edit(kStrasse, "Straße", 30, 30);
  d.row().masked(kPlz, "PLZ, Ort", "99999", 6).edit(kOrt, "", 30, 30).picker(kTownPick).note(kAlort, 8);
  d.row().edit(kTelefon, "Telefon, Fax", 40, 40);
  d.row().edit(kEmail, "E-Mail", 50, 50);
  d.row().text(kLandlord, "", 60);
  d.row().text(kMember, "", 60);
  d.row().text(kStamp, "", 40);
  d.buttons().button(fw::IDOK, "&Speichern", true).button(fw::IDCANCEL, "Ab&brechen");
}

std::string AdministratorDialog::shown(const char* name) const { return shownText(source_.get(), nRecord, name); }

void AdministratorDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{
           {kNr, "VERWALTNR"}, {kVerwalter, "VERWALTER"}, {kAnredkz, "ANREDKZ"}, {kTitel, "TITEL"},
           {kVname, "VNAME"}, {kName, "NAME"}, {kStrasse, "STRASSE"}, {kPlz, "PLZ"}, {kOrt, "ORT"},
           {kTelefon, "TELEFON"}, {kEmail, "EMAIL"}, {kAlort, "ALORT"}})
    bind(id, name);
  setHiddenControls({kAlort});
  addControl(kAnredeText, nullptr, [this](int64_t) {
    return fw::Value(codeTableText(zev_, "ANRD", trimmed(getText(kAnredkz))));
  }, nullptr, never);
  // The landlord shown in the landlord register and the current member.
  addControl(kLandlord, nullptr, [this](int64_t) {
    if (mode() == fw::kModeNew) return fw::Value(std::string());
    for (const auto& e : zev_.dialogRegistry())
      if (e.name == "DIALOG_17")
        if (fw::Dialog* landlords = zev_.dialog(e.hwnd)) {
          std::string n = shownText(landlords->fields(), landlords->nRecord, "NAME");
          if (!n.empty()) return fw::Value("Vermieter: " + n);
        }
    return fw::Value(std::string());
  }, nullptr, never);
  addControl(kMember, nullptr, [this](int64_t) {
    if (mode() == fw::kModeNew || zev_.cMitgnr.empty()) return fw::Value(std::string());
    xbase::WorkArea& m = tables_->mitglied();
    data::KeptPosition keep(m);
    auto found = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, zev_.cMitgnr) : Result<bool>(false);
    if (!found.isOk() || !*found) return fw::Value(std::string());
    return fw::Value("Mitglied: " + memberHeading(m, zev_.cMitgnr));
  }, nullptr, never);
  addControl(kTownPick, fw::kEditInEditModes);
  payments::bindClerkStamp(*this, *source_, zev_, kStamp);
  startCommand();
  setTextColour(kStamp, fw::kGrey);
}

void AdministratorDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == kTownPick) return openCodeLookup(*this, zev_, 10, "", kPlz, "PLZ");
  if (notifyCode == fw::EN_CHANGE && id == kAnredkz) scatter({kAnredeText});
  if (notifyCode == fw::EN_CHANGE && id == kPlz && isEditing() && plz_)
    fillTownFromPostcode(*this, zev_, settings_, *plz_->area(), kPlz, kOrt, kAlort);
  OneCommandDialog::onCommand(id, notifyCode);
}

bool AdministratorDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_EDIT) oldNr_ = shown("VERWALTNR");
  if (code != fw::USR_SAVE_OK || !isEditing()) return true;
  bool isNew = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
  if (reg_->checkAdministrator(trimmed(getText(kNr)), isNew, oldNr_)) return true;
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  setFocus(kNr);
  return false;
}

void AdministratorDialog::afterAction(int code, int64_t param) {
  if (code == fw::USR_SAVE_OK && lSave && !isEditing() && nRecord > 0 &&
      reg_->administrators().goTo(static_cast<uint32_t>(nRecord)).isOk())
    (void)reg_->stampAdministrator();
  OneCommandDialog::afterAction(code, param);
}

void AdministratorDialog::onDestroy() {
  if (table_) table_->release();
  if (plz_) plz_->release();
  OneCommandDialog::onDestroy();
}

void AdministratorDialog::registerMaintenance(fw::DbViewRegistry& registry) {
  registry.registerMaintenance(kView, [](fw::TableViewDialog& view, int command, int64_t record) {
    auto* d = view.app().open<AdministratorDialog>(&view, fw::OneCommandDialog::modeOf(command), record);
    if (d) d->onDone = [&view](int64_t rec) { view.refresh(rec); };
  });
}

}  // namespace zev::members
