#include "payments/dialog/OldBankDataDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "payments/OldBankData.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";
const std::vector<std::string> kSeqCaptions = {"erstmalige Lastschrift", "wiederholte Lastschrift",
                                               "einmalige Lastschrift", "letztmalige Lastschrift"};

}  // namespace

OldBankDataDialog::OldBankDataDialog(fw::Application& app, fw::Dialog* opener, MandateTables tables,
                                     std::string mitgnr, int64_t bankRecord, std::string glid)
    : TabDialog(app, "BANKOLD_LS", opener),
      zev_(static_cast<app::MainWindow&>(app)),
      tables_(std::move(tables)),
      mitgnr_(std::move(mitgnr)),
      glid_(std::move(glid)),
      bankRecord_(bankRecord) {
  setCaptionText("Alte Bankdaten");
  lDisableParent = opener != nullptr;
}

OldBankDataDialog::~OldBankDataDialog() = default;

Status OldBankDataDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  old_ = data::SharedTable::open(d.session(), tables_.old == "BANKOLD" ? d.cBANKOLD : d.cBNKOLD02);
  bank_ = data::SharedTable::open(d.session(), tables_.bank == "MITGBANK" ? d.cMITGBANK : d.cMKTOLS02);
  if (!old_ || !old_->lOK || !bank_ || !bank_->lOK) return Status::invalid("Die alten Bankdaten fehlen.");
  (void)old_->area()->setOrder(1);  // member number and date
  source_ = std::make_unique<fw::NetTableSource>(old_, zev_.changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void OldBankDataDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Alte Bankdaten");
  page.row().date(kDatum, "Bankdatenänderung").check(kErledigt, "verarbeitet");
  page.row().masked(kGlid, "Gläubiger-ID", "!!99XXX99999999999", 19).check(kGlidIsOld, "geändert");
  page.row().masked(kMitgnr, "Mandats-Nr.", std::string(12, 'X'), 13).check(kMndtIsOld, "geändert");
  page.row().masked(kFolge, "Mandatsfolge", "X99", 4);
  page.row().edit(kInhaber, "Kontoinhaber", 40, 40);
  page.row().edit(kKtonr, "Bisherige Konto-Nr.", 13, 12);
  page.row().edit(kBlz, " - BLZ", 9, 8);
  page.row().edit(kBank, " - Bank", 40, 40);
  page.row().edit(kIban, " - IBAN", 34, 33).check(kIbanIsOld, "geändert");
  page.row().edit(kBic, " - BIC", 12, 11).check(kBicIsOld, "geändert");
  page.row().date(kMandatdat, "Mandatserteilung");
  page.row().edit(kAblage, "Mandatsablage", 50, 80);
  page.row().combo(kStatus, "Status Lastschrift", 24, kSeqCaptions);
  page.row().masked(kRhythm, "Zahlungsrhythmus", "9", 2);
  page.row().edit(kBemerkung, "Bemerkung", 40, 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 90, 10);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "&Speichern")
      .button(kBtnCancel, "&Abbrechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

void OldBankDataDialog::onInitDialog() {
  for (const auto& [id, field] : std::vector<std::pair<int, const char*>>{
           {kDatum, "BANKDAT"}, {kErledigt, "ERLEDIGT"}, {kGlid, "GLID"}, {kGlidIsOld, "GLIDISOLD"},
           {kMitgnr, "MITGNR"}, {kFolge, "MNDTFOLGE"}, {kMndtIsOld, "MNDTISOLD"}, {kInhaber, "KTOINHABER"},
           {kKtonr, "KTONR"}, {kBlz, "BLZ"}, {kBank, "BANK"}, {kIban, "IBANNR"}, {kIbanIsOld, "IBANISOLD"},
           {kBic, "BIC"}, {kBicIsOld, "BICISOLD"}, {kMandatdat, "MANDATDAT"}, {kAblage, "MANDATABLG"},
           {kRhythm, "ZAHLRYMS"}, {kBemerkung, "BEMERKUNG"}})
    bind(id, field);
  addControl(kStatus, nullptr,
             [this](int64_t rec) {
               Value v = rec > 0 ? source_->readField(rec, "STATUSLS") : Value();
               int n = v.isNumber() ? static_cast<int>(v.number().rescaled(0).units()) : 0;
               setCurSel(kStatus, n >= 0 && n < 4 ? n : 0);
               return Value();
             },
             [this](int64_t rec, const Value&) -> Status {
               auto r = saveField(rec, Value::number(std::max(0, curSel(kStatus))), "STATUSLS");
               return r.isOk() ? Status::ok() : r.status();
             });
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("BANKDAT", "Datum", 85, 'D'), fw::BrowseColumn::field("MNDTFOLGE", "Folge", 45),
      fw::BrowseColumn::field("IBANNR", "IBAN", 210), fw::BrowseColumn::field("BIC", "BIC", 95),
      fw::BrowseColumn::field("ERLEDIGT", "verarbeitet", 70, 'L')};
  if (fw::BrowseGrid* grid = newBrowse(kList, old_->area(), cols, "BANKOLD")) {
    grid->setScope(Value(utf8ToCp850(mitgnr_)), Value(utf8ToCp850(mitgnr_)));
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  // The member's newest old data, or the empty record.
  xbase::WorkArea& a = *old_->area();
  nRecord = source_->phantomRecord();
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1))
    if (trimmed(a.getText("MITGNR").valueOr("")) == mitgnr_) nRecord = a.recNo();
  TabDialog::onInitDialog();
}

void OldBankDataDialog::onDestroy() {
  if (old_) old_->release();
  if (bank_) bank_->release();
  TabDialog::onDestroy();
}

void OldBankDataDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

std::string OldBankDataDialog::keyShown() {
  Date date;
  if (fw::MaskedField* m = masked(kDatum)) {
    m->finishEntry();
    Value v = m->getValue();
    if (v.isDate()) date = v.date();
  }
  return OldBankData::recordKey(trimmed(getText(kGlid)), trimmed(getText(kMitgnr)), trimmed(getText(kFolge)), date);
}

void OldBankDataDialog::proposeFromBankRecord() {
  // A new record starts from the bank record as it is now.
  xbase::WorkArea& b = *bank_->area();
  if (bankRecord_ <= 0 || !b.goTo(static_cast<uint32_t>(bankRecord_)).isOk()) return;
  auto text = [&](const char* f) { return trimmed(b.getText(f).valueOr("")); };
  setText(kDatum, zev_.platform().today().toGerman());
  setText(kGlid, glid_);
  setText(kMitgnr, text("MITGNR"));
  setText(kFolge, text("MNDTFOLGE"));
  setText(kInhaber, text("KTOINH"));
  setText(kKtonr, text("KTONR"));
  setText(kBlz, text("BLZ"));
  setText(kBank, text("BANK"));
  setText(kIban, text("IBANNR"));
  setText(kBic, text("BIC"));
  setText(kMandatdat, b.getDate("MANDATDAT").valueOr(Date()).toGerman());
  setText(kAblage, text("MANDATABLG"));
  setText(kRhythm, text("ZAHLRYMS"));
  setCurSel(kStatus, static_cast<int>(b.getDecimal("SEQTYPE").valueOr(Decimal()).rescaled(0).units()));
}

bool OldBankDataDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_DEL_OK) deletedKey_ = keyShown();
  if (code == fw::USR_SAVE_OK &&
      (mode() == fw::kModeSaveQuestion || mode() == fw::kModeEdit || mode() == fw::kModeNew)) {
    Value v;
    if (fw::MaskedField* m = masked(kDatum)) {
      m->finishEntry();
      v = m->getValue();
    }
    if (!v.isDate() || v.date().isEmpty()) {
      ui().messageBox({kHinweis, "Bitte geben Sie ein Datum ein!", Buttons::Ok, MessageIcon::Exclamation, 0});
      if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
      setFocus(kDatum);
      return false;
    }
  }
  return true;
}

Status OldBankDataDialog::linkBankRecord(const std::string& key, Date date) {
  xbase::WorkArea& b = *bank_->area();
  if (bankRecord_ <= 0) return Status::ok();
  ZEV_RETURN_IF_ERROR(b.goTo(static_cast<uint32_t>(bankRecord_)));
  if (!b.lockCurrent(true).isOk())
    return Status::invalid("Datensatz kann nicht gespeichert werden !\r\nBitte noch einmal speichern !");
  Status s = b.putText("KEYBANKOLD", key);
  if (s.isOk()) s = b.putDate("ALTKTODATE", date);
  if (s.isOk()) s = b.commit();
  (void)b.unlockRecord(static_cast<uint32_t>(bankRecord_));
  return s;
}

void OldBankDataDialog::afterAction(int code, int64_t) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) proposeFromBankRecord();
  Status s;
  if (code == fw::USR_SAVE_OK && !isEditing() && lSave) {
    Value v = source_->readField(nRecord, "BANKDAT");
    s = linkBankRecord(keyShown(), v.isDate() ? v.date() : Date());
  }
  if (code == fw::USR_DEL_OK && !isEditing() && !deletedKey_.empty()) {
    // The bank record forgets old data that are gone.
    xbase::WorkArea& b = *bank_->area();
    if (bankRecord_ > 0 && b.goTo(static_cast<uint32_t>(bankRecord_)).isOk() &&
        trimmed(b.getText("KEYBANKOLD").valueOr("")) == trimmed(deletedKey_))
      s = linkBankRecord("", Date());
    deletedKey_.clear();
  }
  if (!s.isOk()) ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
}

}  // namespace zev::payments
