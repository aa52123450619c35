#include "members/dialog/SecondPersonDialog.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "members/SecondPerson.h"
#include "members/TelephoneData.h"
#include "members/dialog/MemberDialogRefresh.h"
#include "members/dialog/RecordDialogParts.h"
#include "members/dialog/TelephoneDialog.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";

}  // namespace

SecondPersonDialog::SecondPersonDialog(fw::Application& app, std::string mitgnr)
    : TabDialog(app, "DIALOG_12"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Zweite Person zum Mitglied");
}

SecondPersonDialog::~SecondPersonDialog() = default;

Status SecondPersonDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  miperson_ = data::SharedTable::open(d.session(), d.cMIPERSON);
  plz_ = openPostcodes(d);
  if (!miperson_ || !miperson_->lOK) return Status::invalid("MIPERSON kann nicht geöffnet werden.");
  readMemberSettings(d, settings_);
  source_ = std::make_unique<fw::NetTableSource>(miperson_, zev_.changeNotice());
  (void)source_->setOrder(1);
  setRecordSource(source_.get());
  return Status::ok();
}

void SecondPersonDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kSearch, "Suchen", "@!", 30).combo(kOrder, "", 18, {"Mitgliedsnummer", "Name, Vorname"});
  auto& page = d.page(kPageData, "2. Person");
  page.row().text(kMemberName, "", 70);
  std::string pic = zev_.sMitpic.empty() ? std::string(12, 'X') : zev_.sMitpic;
  auto& person = page.group(1900, "Zweite Person");
  person.row().masked(kMitgnr, "Mitglieds-Nr.", pic, 13);
  person.row().edit(kStaat, "Allg. Tabelle A", 4, 4).picker(kStaatPick).note(kStaatText, 20);
  person.row().edit(kAnredkz, "Anrede", 2, 1).picker(kAnredePick).note(kAnredeText, 20);
  person.row().edit(kTitel, "Titel", 15, 15);
  person.row().edit(kVname2, "Vorname", 30, 30);
  person.row().edit(kName2, "Name", 40, 40);
  person.row().date(kGebdat2, "Geburtsdatum");
  person.row().edit(kBeruf, "Allg. Tabelle B", 3, 3).picker(kBerufPick).note(kBerufText, 20);
  auto& address = page.group(1901, "Anschrift");
  address.row().edit(kStrasse2, "Straße", 35, 35);
  address.row().masked(kPlz2, "PLZ", "99999", 6).edit(kOrt2, "Ort", 30, 30).picker(kTownPick).note(kAlort2, 8);
  address.row().masked(kZeitung2, "Anz. Zeitschriften", "99", 3);
  address.row().check(kNameForAdr, "Name 2. Person in Adresse und Anrede verwenden.");
  address.row().edit(kTelef2, "Telefon u.a.", 36, 36).button(kCmdTelefon, "Telefon...");
  address.row().edit(kAnredeExtra, "Extra Anrede", 50, 50);
  address.row().edit(kBemerk1, "Bemerkungen", 50, 50);
  address.row().edit(kBemerk2, "", 50, 50);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 120, 20);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string SecondPersonDialog::field(const char* name) const { return shownText(source_.get(), nRecord, name); }

std::string SecondPersonDialog::codeText(const char* typ, int control) {
  return codeTableText(zev_, typ, getText(control));
}

void SecondPersonDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  bind(kMitgnr, "MITGNR", never);
  for (const auto& [id, f] : std::vector<std::pair<int, const char*>>{
           {kStaat, "STAAT"}, {kAnredkz, "ANREDKZ"}, {kTitel, "TITEL"}, {kVname2, "VNAME2"}, {kName2, "NAME2"},
           {kGebdat2, "GEBDAT2"}, {kBeruf, "BERUF"}, {kStrasse2, "STRASSE2"}, {kPlz2, "PLZ2"}, {kOrt2, "ORT2"},
           {kAlort2, "ALORT2"}, {kZeitung2, "ZEITUNG2"}, {kNameForAdr, "NAMEFORADR"}, {kAnredeExtra, "ANREDEXTRA"},
           {kBemerk1, "BEMERK1"}, {kBemerk2, "BEMERK2"}})
    bind(id, f);
  // The telephone text is an optional column: without it its controls are hidden.
  const bool hasTelef2 = miperson_->area()->fieldIndex("TELEF2") >= 0;
  if (hasTelef2) bind(kTelef2, "TELEF2");
  addControl(kStaatText, nullptr, [this](int64_t) { return Value(codeText("STAT", kStaat)); }, nullptr, never);
  addControl(kAnredeText, nullptr, [this](int64_t) { return Value(codeText("ANRD", kAnredkz)); }, nullptr, never);
  addControl(kBerufText, nullptr, [this](int64_t) { return Value(codeText("PROF", kBeruf)); }, nullptr, never);
  addControl(kMemberName, nullptr, [this](int64_t) {
    std::string nr = field("MITGNR");
    if (nr.empty()) nr = mitgnr_;
    xbase::WorkArea& m = *zev_.data().oMitglieder->area();
    data::KeptPosition keep(m);
    if (!m.setOrder("IMITGNR").isOk()) return Value(std::string());
    auto f = common::seekMemberNumber(m, nr);
    if (!f.isOk() || !*f) return Value(std::string());
    std::string name = xbase::fieldText(m, "NAME"), titel = xbase::fieldText(m, "TITEL"), vname = xbase::fieldText(m, "VNAME");
    if (vname.empty()) return Value(name);
    return Value(name + ", " + (titel.empty() ? "" : titel + " ") + vname);
  }, nullptr, never);
  payments::bindClerkStamp(*this, *source_, zev_, kStamp);
  addControl(kCmdTelefon, fw::kEditWhileViewing);
  for (int id : {kStaatPick, kAnredePick, kBerufPick, kTownPick}) addControl(id, fw::kAlwaysEditable);

  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 95), fw::BrowseColumn::field("NAME2", "Name", 220),
      fw::BrowseColumn::field("VNAME2", "Vorname", 160), fw::BrowseColumn::field("GEBDAT2", "Geb.Datum", 85, 'D')};
  if (fw::BrowseGrid* grid = newBrowse(kList, miperson_->area(), cols, "MIPERSON")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  addControl(kSearch, masked(kSearch), nullptr, nullptr, fw::kEditWhileViewing);
  addControl(kOrder, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    seekTypedText(*this, zev_, *source_, curSel(kOrder) + 1, text);
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  setCurSel(kOrder, 0);
  nRecord = source_->phantomRecord();
  if (auto f = common::seekMemberNumber(*miperson_->area(), mitgnr_); f.isOk() && *f) nRecord = miperson_->area()->recNo();
  TabDialog::onInitDialog();
  setHiddenControls({kAlort2});
  if (!hasTelef2) setHiddenControls({kAlort2, kTelef2, kCmdTelefon});
  setLabelColour(kMitgnr, fw::kBlue);
  colourTelephone();
}

void SecondPersonDialog::colourTelephone() {
  bool filled = false;
  if (nRecord > 0 && miperson_->area()->goTo(static_cast<uint32_t>(nRecord)).isOk() && !miperson_->area()->eof())
    filled = TelephoneData::anyFilled(TelephoneData::readSecondPerson(*miperson_->area()));
  setLabelColour(kTelef2, filled ? fw::kBlue : fw::kDefaultColour);
}

void SecondPersonDialog::followMember(const std::string& mitgnr) {
  if (isEditing()) return;
  mitgnr_ = mitgnr;
  (void)source_->setOrder(1);
  auto found = common::seekMemberNumber(*miperson_->area(), mitgnr);
  if (found.isOk() && *found) {
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(miperson_->area()->recNo()));
    return;
  }
  setRecord(source_->phantomRecord());
  scatter();
}

void SecondPersonDialog::onDestroy() {
  if (miperson_) miperson_->release();
  if (plz_) plz_->release();
  TabDialog::onDestroy();
}

void SecondPersonDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
    if (id == kCmdTelefon) {
      if (!isEditing()) openTelephone();
      return;
    }
    switch (id) {
      case kStaatPick: openCodeLookup(*this, zev_, 5, "STAT", kStaat, "TABNR", 4); return;
      case kAnredePick: openCodeLookup(*this, zev_, 11, "ANRD", kAnredkz, "TABNR", 1); return;
      case kBerufPick: openCodeLookup(*this, zev_, 6, "PROF", kBeruf, "TABNR", 3); return;
      case kTownPick: openCodeLookup(*this, zev_, 10, "", kPlz2, "PLZ"); return;
      default: break;
    }
  }
  if (notifyCode == fw::CBN_SELCHANGE && id == kOrder) {
    (void)source_->setOrder(curSel(kOrder) + 1);
    setLabelColour(kMitgnr, curSel(kOrder) == 0 ? fw::kBlue : fw::kDefaultColour);
    setLabelColour(kName2, curSel(kOrder) == 1 ? fw::kBlue : fw::kDefaultColour);
    return;
  }
  if (notifyCode == fw::EN_CHANGE) {
    switch (id) {
      case kStaat: scatter({kStaatText}); break;
      case kAnredkz: scatter({kAnredeText}); break;
      case kBeruf: scatter({kBerufText}); break;
      case kPlz2: lookupTown(); break;
      default: break;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void SecondPersonDialog::lookupTown() {
  if (!isEditing() || !plz_) return;
  fillTownFromPostcode(*this, zev_, settings_, *plz_->area(), kPlz2, kOrt2, kAlort2);
}

void SecondPersonDialog::proposeNew() {
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  SecondPersonProposal p;
  if (m.setOrder("IMITGNR").isOk())
    if (auto f = common::seekMemberNumber(m, mitgnr_); f.isOk() && *f && plz_)
      p = SecondPerson::propose(m, *plz_->area(), settings_);
  setText(kMitgnr, mitgnr_);
  setText(kName2, p.name2);
  setText(kStrasse2, p.strasse2);
  setText(kPlz2, p.plz2);
  setText(kOrt2, p.ort2);
  setText(kAlort2, p.alort2);
  if (!p.notice.empty()) zev_.notice().init(p.notice, hwnd(), kPlz2);
  scatter({kMemberName});
}

bool SecondPersonDialog::beforeAction(int code, int64_t) {
  switch (code) {
    case fw::USR_NEW: {
      // At most one second person per member.
      auto f = common::seekMemberNumber(*miperson_->area(), mitgnr_);
      if (f.isOk() && *f) {
        ui().messageBox({kHinweis, "Zum Mitglied " + mitgnr_ + " ist bereits eine 2. Person gespeichert.",
                         Buttons::Ok, MessageIcon::Information, 0});
        zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(miperson_->area()->recNo()));
        return false;
      }
      return true;
    }
    case fw::USR_DEL_OK: {
      // The member loses its PERS2 first; when it cannot, nothing is deleted.
      deletedMember_ = field("MITGNR");
      Status s = SecondPerson::beforeDelete(*zev_.data().oMitglieder->area(), deletedMember_);
      if (!s.isOk()) {
        zev_.notice().init(s.message(), hwnd());
        deletedMember_.clear();
        setMode(fw::kModeView);
        return false;
      }
      return true;
    }
    default:
      return true;
  }
}

void SecondPersonDialog::afterAction(int code, int64_t) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) proposeNew();
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && isEditing()) {
    setActivePage(kPageData);
    setFocus(kStaat);
  }
  if (code == fw::USR_SAVE_OK && !isEditing() && lSave) {
    Status s = SecondPerson::afterSave(*zev_.data().oMitglieder->area(), *miperson_->area(),
                                       zev_.data().oTabelle ? zev_.data().oTabelle->area() : nullptr,
                                       field("MITGNR"), common::clerkText(zev_.tableFacts()),
                                       zev_.platform().today());
    if (!s.isOk()) ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    if (s.isOk()) askSecondRespondent(field("MITGNR"));
    scatter();
    refreshMemberDialog(zev_);
  }
  if (code == fw::USR_DEL_OK && !deletedMember_.empty()) {
    deletedMember_.clear();
    refreshMemberDialog(zev_);
  }
  if (!isEditing()) colourTelephone();
}

void SecondPersonDialog::askSecondRespondent(const std::string& nr) {
  // With a court dunning application and UPD15 "J" the second person may be
  // the second respondent too.
  data::AppData& d = zev_.data();
  if (!d.oZev || !d.oZev->area()) return;
  xbase::WorkArea& z = *d.oZev->area();
  {
    data::KeptPosition keep(z);
    if (!z.goTop().isOk() || z.eof() || toUpperAscii(xbase::fieldText(z, "UPD15")) != "J") return;
  }
  xbase::WorkArea& m = *d.oMitglieder->area();
  {
    data::KeptPosition keep(m);
    if (!m.setOrder("IMITGNR").isOk()) return;
    auto f = common::seekMemberNumber(m, nr);
    if (!f.isOk() || !*f || !m.getLogical("MB").valueOr(false)) return;
  }
  if (ui().messageBox({kHinweis, SecondPerson::kRespondentQuestion, Buttons::YesNo, MessageIcon::Question, 0}) !=
      fw::Answer::Yes)
    return;
  auto mahnb = data::SharedTable::open(d.session(), d.cMAHNB);
  if (!mahnb || !mahnb->lOK) return;
  Status s = SecondPerson::copyToSecondRespondent(*mahnb->area(), *miperson_->area(), nr);
  mahnb->release();
  if (!s.isOk()) zev_.notice().init(s.message(), hwnd());
}

void SecondPersonDialog::openTelephone() {
  if (nRecord <= 0 || miperson_->area()->eof()) {
    ui().beep();
    return;
  }
  std::string name = field("NAME2");
  if (!field("VNAME2").empty()) name += ", " + field("VNAME2");
  auto* dlg = zev_.open<TelephoneDialog>(this, *miperson_->area(), static_cast<uint32_t>(nRecord), true, name);
  if (!dlg) return;
  const int64_t record = nRecord;
  dlg->onSaved = [this, record] { zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(record)); };
}

}  // namespace zev::members
