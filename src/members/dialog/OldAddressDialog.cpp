#include "members/dialog/OldAddressDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "members/LookupTable.h"
#include "members/dialog/RecordDialogParts.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";

}  // namespace

OldAddressDialog::OldAddressDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr)
    : Dialog(app, "AOLD_M11", opener), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Alte Adressen");
  lDisableParent = opener != nullptr;
}

OldAddressDialog::~OldAddressDialog() = default;

Status OldAddressDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  adrold_ = data::SharedTable::open(d.session(), d.cADROLD);
  if (!adrold_ || !adrold_->lOK) return Status::invalid("ADROLD kann nicht geöffnet werden.");
  (void)adrold_->area()->setOrder("IMIADRO");
  return Status::ok();
}

void OldAddressDialog::declare(fw::DialogLayout& d) {
  d.row().text(kName, "", 70);
  d.row().date(kAdrdat, "Adresse geändert am ");
  auto& old = d.group(1900, "Bisherige Adresse");
  declareAddressRows(old, kStradr, kZuadr, kPlzadr, kOrtadr);
  d.row().masked(kAdrgrund, "Änderungsgrund", "!!", 3).picker(kGrundPick).note(kGrundText, 30);
  d.row().browse(kList, "", 100, 6);
  d.buttons().button(kSave, "&Speichern", true).button(kDeleteRow, "Eintrag &löschen").button(fw::IDCANCEL,
                                                                                               "Schl&ießen");
}

void OldAddressDialog::onInitDialog() {
  std::vector<fw::BrowseColumn> cols = {fw::BrowseColumn::field("ADRDAT", "Geändert am", 90, 'D'),
                                        fw::BrowseColumn::field("STRADR", "Straße", 200),
                                        fw::BrowseColumn::field("PLZADR", "PLZ", 50),
                                        fw::BrowseColumn::field("ORTADR", "Ort", 150),
                                        fw::BrowseColumn::field("ADRGRUND", "Grund", 45)};
  if (fw::BrowseGrid* grid = newBrowse(kList, adrold_->area(), cols, "ADROLD")) {
    grid->setScope(Value(utf8ToCp850(padRight(mitgnr_, 12))), Value(utf8ToCp850(padRight(mitgnr_, 12)) + "99999999"));
    grid->bDblClkBlock = [this](int64_t rec, int, int) { choose(rec); };
  }
  Dialog::onInitDialog();
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  OldAddressEntry e;
  if (m.setOrder("IMITGNR").isOk())
    if (auto f = common::seekMemberNumber(m, mitgnr_); f.isOk() && *f) {
      e = OldAddress::propose(m, zev_.platform().today());
      setText(kName, memberHeading(m, mitgnr_));
    }
  show(e);
  enable(kSave, zev_.lUpd);
  enable(kDeleteRow, zev_.lUpd);
  setFocus(kAdrdat);
}

void OldAddressDialog::show(const OldAddressEntry& e) {
  setText(kAdrdat, e.adrdat.isEmpty() ? std::string() : e.adrdat.toGerman());
  setText(kStradr, e.stradr);
  setText(kZuadr, e.zuadr);
  setText(kPlzadr, e.plzadr);
  setText(kOrtadr, e.ortadr);
  setText(kAdrgrund, e.adrgrund);
  xbase::WorkArea* t = zev_.data().oTabelle ? zev_.data().oTabelle->area() : nullptr;
  setText(kGrundText, t && !e.adrgrund.empty() ? LookupTable::text(*t, "UZGR", e.adrgrund).valueOr("") : "");
}

OldAddressEntry OldAddressDialog::entries() {
  OldAddressEntry e;
  if (fw::MaskedField* m = masked(kAdrdat)) {
    m->finishEntry();
    Value v = m->getValue();
    if (v.isDate()) e.adrdat = v.date();
  }
  e.stradr = trimmed(getText(kStradr));
  e.zuadr = trimmed(getText(kZuadr));
  e.plzadr = trimmed(getText(kPlzadr));
  e.ortadr = trimmed(getText(kOrtadr));
  e.adrgrund = trimmed(getText(kAdrgrund));
  return e;
}

void OldAddressDialog::choose(int64_t record) {
  xbase::WorkArea& a = *adrold_->area();
  if (record <= 0 || !a.goTo(static_cast<uint32_t>(record)).isOk() || a.eof()) return;
  OldAddressEntry e;
  e.adrdat = a.getDate("ADRDAT").valueOr(Date());
  e.stradr = xbase::fieldText(a, "STRADR");
  e.zuadr = xbase::fieldText(a, "ZUADR");
  e.plzadr = xbase::fieldText(a, "PLZADR");
  e.ortadr = xbase::fieldText(a, "ORTADR");
  e.adrgrund = xbase::fieldText(a, "ADRGRUND");
  chosen_ = static_cast<uint32_t>(record);
  show(e);
}

void OldAddressDialog::save() {
  OldAddressEntry e = entries();
  // A row chosen from the list keeps its record only while its date stays.
  uint32_t record = 0;
  if (chosen_ && adrold_->area()->goTo(chosen_).isOk() && adrold_->area()->getDate("ADRDAT").valueOr(Date()) == e.adrdat)
    record = chosen_;
  auto r = OldAddress::save(*adrold_->area(), *zev_.data().oMitglieder->area(), mitgnr_, e, zev_.lUpd,
                            common::clerkText(zev_.tableFacts()), zev_.platform().today(), record);
  if (!r) {
    ui().messageBox({kHinweis, r.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    setFocus(kAdrdat);
    return;
  }
  destroy();
}

void OldAddressDialog::deleteRow() {
  xbase::WorkArea& a = *adrold_->area();
  if (!chosen_ || !a.goTo(chosen_).isOk() || a.eof()) {
    ui().messageBox({kHinweis, "Bitte zuerst eine alte Adresse in der Liste wählen.", Buttons::Ok,
                     MessageIcon::Information, 0});
    return;
  }
  if (!a.lockRecord(chosen_, true).isOk()) {
    zev_.notice().init("ADROLD-Datensatz bereits gesperrt. ", hwnd(), kList);
    return;
  }
  Status s = a.deleteRecord();
  if (s.isOk()) s = a.commit();
  (void)a.unlockRecord(chosen_);
  chosen_ = 0;
  if (s.isOk()) s = OldAddress::clearWhenNoneLeft(a, *zev_.data().oMitglieder->area(), mitgnr_);
  if (!s.isOk()) ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  if (fw::BrowseGrid* g = browse(kList)) g->refreshAll();
}

void OldAddressDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kSave: save(); return;
      case kDeleteRow: deleteRow(); return;
      case kGrundPick: openCodeLookup(*this, zev_, 48, "UZGR", kAdrgrund, "TABNR", 2); return;
      case fw::IDCANCEL: destroy(); return;
      default: break;
    }
  }
  if (notifyCode == fw::EN_CHANGE && id == kAdrgrund) {
    xbase::WorkArea* t = zev_.data().oTabelle ? zev_.data().oTabelle->area() : nullptr;
    std::string code = trimmed(getText(kAdrgrund));
    setText(kGrundText, t && !code.empty() ? LookupTable::text(*t, "UZGR", code).valueOr("") : "");
  }
  Dialog::onCommand(id, notifyCode);
}

void OldAddressDialog::onCloseRequest() { destroy(); }

void OldAddressDialog::onDestroy() {
  if (adrold_) adrold_->release();
  Dialog::onDestroy();
  if (onClosed) onClosed();
}

}  // namespace zev::members
