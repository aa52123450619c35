#include "members/dialog/ExtraAddressDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "members/ExtraAddress.h"
#include "members/dialog/MemberDialogRefresh.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";

}  // namespace

ExtraAddressDialog::ExtraAddressDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr)
    : TabDialog(app, "EXTRA_ANSCHRIFT", opener), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Extra Adresse Mitgl.Nr.: " + mitgnr_);
  lDisableParent = opener != nullptr;
}

ExtraAddressDialog::~ExtraAddressDialog() = default;

Status ExtraAddressDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  extra_ = data::SharedTable::open(d.session(), d.cEXTRAADR);
  if (!extra_ || !extra_->lOK) return Status::invalid("EXTRAADR kann nicht geöffnet werden.");
  plz_ = openPostcodes(d);
  readMemberSettings(d, settings_);
  source_ = std::make_unique<fw::NetTableSource>(extra_, zev_.changeNotice());
  (void)source_->setOrder(2);
  setRecordSource(source_.get());
  return Status::ok();
}

void ExtraAddressDialog::declare(fw::DialogLayout& d) {
  d.row().edit(kSearch, "Suchen (Name)", 30, 40);
  auto& page = d.page(kPage, "Extra Adresse");
  page.row().edit(kAnredekz, "Anrede", 2, 1).picker(kAnredePick).note(kAnredeText, 35);
  page.row().edit(kTitel, "Titel", 15, 15);
  page.row().edit(kVorname, "Vorname", 30, 30);
  page.row().edit(kName, "Name", 40, 40);
  page.row().edit(kStrasse, "Straße", 35, 35);
  page.row().edit(kZusatz, "Zusatz", 40, 40);
  page.row().masked(kPlz, "PLZ", "99999", 6).note(kAlort, 8);
  page.row().edit(kOrt, "Ort", 30, 30);
  page.row().masked(kLandkz, "LKZ", "!!!", 4).picker(kLandPick);
  page.row().browse(kList, "", 90, 8);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string ExtraAddressDialog::codeText(const char* typ, int control) {
  return codeTableText(zev_, typ, getText(control));
}

void ExtraAddressDialog::onInitDialog() {
  for (const auto& [id, f] : std::vector<std::pair<int, const char*>>{
           {kAnredekz, "ANREDEKZ"}, {kTitel, "TITEL"}, {kVorname, "VORNAME"}, {kName, "NAME"}, {kStrasse, "STRASSE"},
           {kZusatz, "ZUSATZADR"}, {kPlz, "PLZ"}, {kOrt, "ORT"}, {kLandkz, "LANDKZ"}, {kAlort, "ALORT"}})
    bind(id, f);
  // The salutation's text goes with the code; member and kind with every save.
  addControl(kAnredeText, nullptr, [this](int64_t) { return Value(codeText("ANRD", kAnredekz)); },
             [this](int64_t rec, const Value&) -> Status {
               auto a = saveField(rec, Value(codeText("ANRD", kAnredekz)), "ANREDE");
               if (a.isOk()) a = saveField(rec, Value(mitgnr_), "MITGNR");
               if (a.isOk()) a = saveField(rec, Value(std::string(ExtraAddress::kKind)), "MNDTFOLGE");
               return a.isOk() ? Status::ok() : a.status();
             },
             fw::kNeverEditable);
  std::vector<fw::BrowseColumn> cols = {fw::BrowseColumn::field("NAME", "Name", 200),
                                        fw::BrowseColumn::field("VORNAME", "Vorname", 150),
                                        fw::BrowseColumn::field("MITGNR", "Mitgl.Nr.", 95)};
  if (fw::BrowseGrid* grid = newBrowse(kList, extra_->area(), cols, "EXTRAADR")) {
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  addControl(kSearch, nullptr, nullptr, nullptr, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    std::string t = trimmed(text);
    if (t.empty()) return;
    xbase::WorkArea& a = *extra_->area();
    (void)source_->setOrder(2);
    auto found = a.seek(xbase::SeekKey::ofText(utf8ToCp850(t)));
    if (found.isOk() && *found) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(a.recNo()));
      return;
    }
    ui().messageBox({kHinweis, "Suchbegriff >" + t + "< nicht gefunden!", Buttons::Ok, MessageIcon::Information, 0});
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  for (int id : {kAnredePick, kLandPick}) addControl(id, fw::kAlwaysEditable);
  auto rec = ExtraAddress::recordOf(*extra_->area(), mitgnr_);
  const uint32_t own = rec.isOk() ? *rec : 0;
  nRecord = own ? static_cast<int64_t>(own) : source_->phantomRecord();
  TabDialog::onInitDialog();
  setHiddenControls({kAlort});
  // New without an address, else changing it; only with the right to change data.
  if (zev_.lUpd) zev_.postMessage(hwnd(), fw::WM_DLGACTION, own ? fw::USR_EDIT : fw::USR_NEW, 0);
}

void ExtraAddressDialog::onDestroy() {
  if (extra_) extra_->release();
  if (plz_) plz_->release();
  TabDialog::onDestroy();
  if (changed_) refreshMemberDialog(zev_);
}

void ExtraAddressDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
    if (id == kAnredePick) return openCodeLookup(*this, zev_, 11, "ANRD", kAnredekz, "TABNR", 1);
    if (id == kLandPick) return openCodeLookup(*this, zev_, 5, "LAKZ", kLandkz, "TABNR", 3);
  }
  if (notifyCode == fw::EN_CHANGE) {
    if (id == kAnredekz) scatter({kAnredeText});
    if (id == kPlz) lookupTown();
  }
  TabDialog::onCommand(id, notifyCode);
}

void ExtraAddressDialog::lookupTown() {
  if (!isEditing() || !plz_) return;
  fillTownFromPostcode(*this, zev_, settings_, *plz_->area(), kPlz, kOrt, kAlort);
}

bool ExtraAddressDialog::beforeAction(int code, int64_t) {
  if (code != fw::USR_SAVE_OK) return true;
  if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
  const bool isNew = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
  Status s = ExtraAddress::checkSave(*extra_->area(), *zev_.data().oMitglieder->area(), mitgnr_,
                                     {getText(kStrasse), getText(kOrt)}, zev_.lUpd,
                                     isNew ? 0u : static_cast<uint32_t>(std::max<int64_t>(0, nRecord)));
  if (s.isOk()) return true;
  ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  setFocus(trim(getText(kStrasse)).empty() ? kStrasse : kOrt);
  return false;
}

void ExtraAddressDialog::afterAction(int code, int64_t) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) {
    // A new address starts with the member's names.
    xbase::WorkArea& m = *zev_.data().oMitglieder->area();
    data::KeptPosition keep(m);
    if (m.setOrder("IMITGNR").isOk())
      if (auto f = common::seekMemberNumber(m, mitgnr_); f.isOk() && *f) {
        setText(kVorname, xbase::fieldText(m, "VNAME"));
        setText(kName, xbase::fieldText(m, "NAME"));
      }
  }
  if (isEditing()) {
    enable(kSearch, false);
    setFocus(kAnredekz);
  }
  if ((code == fw::USR_SAVE_OK || code == fw::USR_DEL_OK) && !isEditing() && (lSave || code == fw::USR_DEL_OK)) {
    changed_ = true;
    zev_.postMessage(hwnd(), fw::WM_CLOSE, 0, 0);
    return;
  }
  if (code == fw::USR_CANCEL && !isEditing()) enable(kSearch, true);
}

}  // namespace zev::members
