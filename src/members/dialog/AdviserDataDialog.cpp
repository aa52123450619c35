#include "members/dialog/AdviserDataDialog.h"

#include "base/StringUtil.h"
#include "framework/BrowseGrid.h"
#include "members/AdviserData.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::members {
namespace {

constexpr const char* kHinweis = "Hinweis";

}  // namespace

AdviserDataDialog::AdviserDataDialog(fw::Application& app, fw::Dialog* opener, std::string autor)
    : TabDialog(app, "BERATERDATEN", opener), zev_(static_cast<app::MainWindow&>(app)), autor_(trimmed(autor)) {
  setCaptionText("Beraterdaten");
  lDisableParent = opener != nullptr;
}

AdviserDataDialog::~AdviserDataDialog() = default;

Status AdviserDataDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  berater_ = data::SharedTable::open(d.session(), d.cBERATER);
  if (!berater_ || !berater_->lOK) return Status::invalid("BERATER kann nicht geöffnet werden.");
  source_ = std::make_unique<fw::NetTableSource>(berater_, zev_.changeNotice());
  (void)source_->setOrder(1);
  setRecordSource(source_.get());
  return Status::ok();
}

void AdviserDataDialog::declare(fw::DialogLayout& d) {
  d.row().edit(kSearch, "&Suchen (Name)", 30, 40);
  auto& page = d.page(kPageData, "Berater");
  auto& own = page.group(1900, "Berater / Autor");
  own.row().edit(kAutor, "Name", 40, 40);
  own.row().edit(kEmail, "E-Mail", 50, 80);
  own.row().edit(kSprechzeit, "Sprechzeit", 30, 30);
  own.row().edit(kTelefon, "Telefon", 30, 30).edit(kFax, "Fax", 30, 30);
  own.row().edit(kDiktatz, "Diktatzeichen", 10, 10);
  auto& office = page.group(1901, "Büro");
  office.row().edit(kBuero, "Büro", 30, 30);
  office.row().edit(kBueroTelefon, "Telefon", 30, 30).edit(kBueroFax, "Fax", 30, 30);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 100, 16);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

void AdviserDataDialog::onInitDialog() {
  for (const auto& [id, f] : std::vector<std::pair<int, const char*>>{
           {kAutor, "AUTOR"}, {kEmail, "AUTOREMAIL"}, {kSprechzeit, "SPRECHZEIT"}, {kTelefon, "AUTORTELEF"},
           {kFax, "AUTORFAX"}, {kBuero, "BUERO"}, {kBueroTelefon, "BUEROTELEF"}, {kBueroFax, "BUEROFAX"},
           {kDiktatz, "DIKTATZ"}})
    bind(id, f);
  payments::bindClerkStamp(*this, *source_, zev_, kStamp);
  std::vector<fw::BrowseColumn> cols = {fw::BrowseColumn::field("AUTOR", "Berater / Autor", 260),
                                        fw::BrowseColumn::field("SPRECHZEIT", "Sprechzeit", 180),
                                        fw::BrowseColumn::field("AUTORTELEF", "Telefon", 150),
                                        fw::BrowseColumn::field("DIKTATZ", "Diktatz.", 80)};
  if (fw::BrowseGrid* grid = newBrowse(kList, berater_->area(), cols, "BERATER")) {
    grid->bDblClkBlock = [this](int64_t, int, int) {
      setActivePage(kPageData);
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_EDIT, 0);
    };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  addControl(kSearch, nullptr, nullptr, nullptr, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    seekTypedText(*this, zev_, *source_, 1, text);
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);

  auto rec = AdviserData::recordOf(*berater_->area(), autor_);
  const uint32_t own = rec.isOk() ? *rec : 0;
  if (own == 0 && berater_->area()->goTop().isOk() && !berater_->area()->eof())
    nRecord = berater_->area()->recNo();
  else
    nRecord = own ? static_cast<int64_t>(own) : source_->phantomRecord();
  TabDialog::onInitDialog();
  setTextColour(kStamp, fw::kGrey);
  // The adviser chosen is changed, one not yet stored is entered.
  if (zev_.lUpd && !autor_.empty()) {
    proposeName_ = own == 0;
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, own ? fw::USR_EDIT : fw::USR_NEW, 0);
  }
}

void AdviserDataDialog::onDestroy() {
  std::string shown = nRecord > 0 ? shownText(source_.get(), nRecord, "AUTOR") : autor_;
  if (berater_) berater_->release();
  TabDialog::onDestroy();
  if (onClosed) onClosed(shown);
}

void AdviserDataDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

bool AdviserDataDialog::beforeAction(int code, int64_t) {
  if (code != fw::USR_SAVE_OK) return true;
  if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
  if (!zev_.lUpd) {
    zev_.notice().init("Nicht berechtigt !", hwnd());
    return false;
  }
  const bool isNew = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
  Status s = AdviserData::checkSave(*berater_->area(), getText(kAutor),
                                    isNew ? 0u : static_cast<uint32_t>(std::max<int64_t>(0, nRecord)));
  if (!s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(kAutor);
    return false;
  }
  setText(kSprechzeit, AdviserData::officeHours(getText(kSprechzeit)));
  return true;
}

void AdviserDataDialog::afterAction(int code, int64_t) {
  if (code == fw::USR_NEW && mode() == fw::kModeNew && proposeName_) {
    proposeName_ = false;
    setText(kAutor, autor_);
  }
  if (isEditing()) {
    setActivePage(kPageData);
    setFocus(kAutor);
  }
}

}  // namespace zev::members
