#include "members/dialog/HistoryEntryDialog.h"

#include "base/StringUtil.h"
#include "framework/DbViewRegistry.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"

namespace zev::members {

namespace {

constexpr int kCatalogueView = 66;  // "Übersicht Ereignisse"
constexpr int kMemberHistoryView = 43;

}  // namespace

HistoryEntryDialog::HistoryEntryDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr,
                                       common::HistoryPurpose purpose, uint32_t record, bool fromMemberDialog)
    : Dialog(app, "DIALOG_HISTORIE", opener),
      zev_(static_cast<app::MainWindow&>(app)),
      mitgnr_(std::move(mitgnr)),
      purpose_(purpose),
      record_(record),
      fromMemberDialog_(fromMemberDialog) {
  setCaptionText(common::HistoryEntryForm::caption(purpose));
  lDisableParent = opener != nullptr;
}

Status HistoryEntryDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  historie_ = data::SharedTable::open(d.session(), d.cHISTORIE);
  hprofile_ = data::SharedTable::open(d.session(), d.cHPROFILE);
  if (!historie_ || !historie_->lOK || !hprofile_ || !hprofile_->lOK)
    return Status::invalid("HISTORIE kann nicht geöffnet werden.");
  (void)historie_->setOrder("IMIHIST");
  (void)hprofile_->setOrder("IIDHPROF");
  return Status::ok();
}

void HistoryEntryDialog::declare(fw::DialogLayout& d) {
  const bool event = purpose_ == common::HistoryPurpose::Event;
  d.row().text(kMitgnr, "Mitglieds-Nr.", 14);
  d.row().edit(kId, event ? "Ereignis-Nr." : "Kürzel", 5, 4).picker(kPick).text(kKind, "", 40);
  d.row().date(kDate, event ? "Ereignis vom" : "Datum");
  if (event) d.row().edit(kTime, "Uhrzeit", 9, 8);
  d.row().edit(kRemark, "Bemerkung", 40, 40);
  if (event) d.row().number(kValue, "Wert", "@E 99999.99");
  d.buttons().button(kSave, "&Speichern", true).button(kCancel, "&Abbrechen");
}

void HistoryEntryDialog::onInitDialog() {
  Dialog::onInitDialog();
  xbase::WorkArea& h = *historie_->area();
  common::HistoryEntryValues v;
  if (record_ != 0 && h.goTo(record_).isOk() && !h.eof()) {
    v.mitgnr = std::string(trim(h.getText("MITGNR").valueOr(mitgnr_)));
    v.id = std::string(trim(h.getText("ID").valueOr("")));
    v.date = h.getDate("EREIGNIS").valueOr(Date());
    v.time = std::string(trim(h.getText("ZEIT").valueOr("")));
    v.remark = std::string(trim(h.getText("BEMERKUNG").valueOr("")));
    v.value = h.getMoney("WERT").valueOr(Money());
  } else {
    record_ = 0;
    v = common::HistoryEntryForm::newEntry(h, mitgnr_, purpose_, fromMemberDialog_, zev_.platform().now());
  }
  mitgnr_ = v.mitgnr;
  setText(kMitgnr, v.mitgnr);
  setText(kId, v.id);
  setText(kDate, v.date.isEmpty() ? std::string() : v.date.toGerman());
  setText(kRemark, v.remark);
  if (purpose_ == common::HistoryPurpose::Event) {
    setText(kTime, v.time);
    if (fw::MaskedField* m = masked(kValue)) m->setValue(fw::Value(v.value.toDecimal()));
  }
  showKind();
  setFocus(kId);
}

void HistoryEntryDialog::onDestroy() {
  if (historie_) historie_->release();
  if (hprofile_) hprofile_->release();
  Dialog::onDestroy();
}

void HistoryEntryDialog::onCommand(int id, int notifyCode) {
  if (id == kId && notifyCode == fw::EN_CHANGE) {
    showKind();
    return;
  }
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kPick: pickKind(); return;
      case kSave: save(); return;
      case kCancel: destroy(); return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void HistoryEntryDialog::showKind() {
  setText(kKind, common::HistoryEntryForm::kindText(*hprofile_->area(), getText(kId)));
}

void HistoryEntryDialog::pickKind() {
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), fw::DbViewRegistry::standard(), zev_.data(), this, kCatalogueView, {},
      [this](fw::TableViewDialog& v) {
        fw::Value chosen = v.field("ID");
        setText(kId, chosen.isText() ? std::string(trim(chosen.text())) : std::string());
        showKind();
      },
      fw::Value(getText(kId)));
  if (view) zev_.setSlot(1, view);
}

common::HistoryEntryValues HistoryEntryDialog::typed() {
  common::HistoryEntryValues v;
  v.mitgnr = mitgnr_;
  v.id = std::string(trim(getText(kId)));
  const Date today = zev_.platform().today();
  auto d = Date::parseGerman(trim(getText(kDate)), today.year());
  v.date = d ? *d : Date();
  v.remark = std::string(trim(getText(kRemark)));
  if (purpose_ == common::HistoryPurpose::Event) {
    v.time = std::string(trim(getText(kTime)));
    if (fw::MaskedField* m = masked(kValue)) {
      fw::Value value = m->getValue();
      if (value.isNumber()) v.value = Money::fromDecimal(value.number());
    }
  }
  return v;
}

void HistoryEntryDialog::save() {
  if (fw::MaskedField* m = masked(kValue)) m->finishEntry();
  const common::HistoryEntryValues v = typed();
  Status ok = common::HistoryEntryForm::check(*hprofile_->area(), v, zev_.rights().changeMembers);
  if (!ok.isOk()) {
    ui().messageBox({"Hinweis", ok.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    setFocus(v.date.isEmpty() && ok.message().find("Datum") != std::string::npos ? kDate : kId);
    return;
  }
  if (!common::HistoryEntryForm::save(*historie_, zev_.tableFacts(), v, purpose_, record_)) return;
  auto saved = onSaved;
  destroy();
  if (saved) saved();
}

void HistoryEntryDialog::registerMaintenance(fw::DbViewRegistry& registry) {
  registry.registerMaintenance(kMemberHistoryView, [](fw::TableViewDialog& view, int command, int64_t record) {
    common::HistoryPurpose purpose = common::HistoryPurpose::Event;
    std::string mitgnr = view.filter();
    uint32_t entry = 0;
    if (command == fw::USR_EDIT && record > 0) {
      entry = static_cast<uint32_t>(record);
      const std::string typ(trim(view.field("TYP").isText() ? view.field("TYP").text() : std::string()));
      if (typ == "KUE") purpose = common::HistoryPurpose::Cancellation;
      if (typ == "EMP") purpose = common::HistoryPurpose::Recommendation;
    }
    auto* d = view.app().open<HistoryEntryDialog>(&view, std::string(trim(mitgnr)), purpose, entry);
    if (d) d->onSaved = [&view] { view.refresh(); };
  });
}

}  // namespace zev::members
