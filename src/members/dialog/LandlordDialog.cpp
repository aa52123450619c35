#include "members/dialog/LandlordDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "members/LookupTable.h"
#include "members/dialog/AdministratorDialog.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Answer;
using fw::Value;

constexpr const char* kHinweis = "Hinweis";

Money moneyOf(const Value& v) { return v.isNumber() ? Money::fromDecimal(v.number()) : Money(); }

}  // namespace

const fw::DbViewRegistry& LandlordDialog::views() {
  static const fw::DbViewRegistry registry = [] {
    fw::DbViewRegistry r = fw::DbViewRegistry::withStandardTypes();
    r.registerView(26, [](const fw::DbViewRequest& q) -> Result<fw::DbViewSpec> {
      fw::DbViewSpec s;
      s.title = "Vermieter";
      s.table = data::SharedTable::open(q.data.session(), q.data.cVERMIETR);
      if (!s.table || !s.table->lOK) return Status::invalid("VERMIETR kann nicht geöffnet werden.");
      s.order = 1;
      s.columns = {fw::BrowseColumn::field("VERMTRNR", "Vermieter-Nr.", 95),
                   fw::BrowseColumn::field("NAME", "Name Vermieter", 220),
                   fw::BrowseColumn::field("VNAME", "Vorname Vermieter", 150),
                   fw::BrowseColumn::field("ORT", "Ort", 150)};
      s.colSort = {{1, 1}, {2, 2}};
      s.initialKey = q.openerValue;
      return s;
    });
    r.registerView(52, [](const fw::DbViewRequest& q) -> Result<fw::DbViewSpec> {
      fw::DbViewSpec s;
      s.title = "Übersicht Verwalter";
      s.table = data::SharedTable::open(q.data.session(), q.data.cVERWALTR);
      if (!s.table || !s.table->lOK) return Status::invalid("VERWALTR kann nicht geöffnet werden.");
      s.order = 1;
      s.columns = {fw::BrowseColumn::field("VERWALTNR", "Verwalter-Nr.", 95),
                   fw::BrowseColumn::field("VERWALTER", "Verwalter", 300)};
      s.initialKey = q.openerValue;
      s.maintainable = true;
      return s;
    });
    AdministratorDialog::registerMaintenance(r);
    return r;
  }();
  return registry;
}

LandlordDialog::LandlordDialog(fw::Application& app, std::string mitgnr)
    : TabDialog(app, "DIALOG_17"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Vermieter");
}

LandlordDialog::~LandlordDialog() = default;

Status LandlordDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  tables_ = std::make_unique<MemberTables>(d.session(), d);
  if (!tables_->open()) return Status::invalid("Tabellen der Vermieter fehlen.");
  reg_ = std::make_unique<LandlordRegister>(ui(), zev_.tableFacts(), *tables_, zev_.platform().today());
  if (!reg_->open()) return Status::invalid("Tabellen der Vermieter fehlen.");
  auto table = data::SharedTable::open(d.session(), d.cVERMIETR);
  if (!table || !table->lOK) return Status::invalid("VERMIETR kann nicht geöffnet werden.");
  plz_ = openPostcodes(d);
  readMemberSettings(d, settings_);
  landlords_ = std::make_unique<fw::NetTableSource>(table, zev_.changeNotice());
  (void)landlords_->setOrder(1);
  setRecordSource(landlords_.get());
  return Status::ok();
}

void LandlordDialog::declare(fw::DialogLayout& d) {
  std::string pic = zev_.sMitpic.empty() ? std::string(10, 'X') : zev_.sMitpic;
  d.row().masked(kSearch, "Suchen", "@!", 30).combo(kOrder, "", 22, {"Vermieternummer", "Name Vermieter, Firma"});
  auto& p1 = d.page(kPageLandlord, "Vermieter");
  p1.row().masked(kNr, "Vermieter-Nr.", pic, 12);
  p1.row().masked(kAnredkz, "Anrede", "X", 2).picker(kAnredePick).text(kAnredeText, "", 20).edit(kTitel, "Titel", 12, 12);
  p1.row().edit(kVname, "Vorname", 35, 35);
  p1.row().edit(kName, "Name, Firma", 35, 35);
  p1.row().edit(kStrasse, "Straße", 30, 30);
  p1.row().masked(kPlz, "PLZ, Ort", "99999", 6).edit(kOrt, "", 30, 30).picker(kTownPick).note(kAlort, 8);
  p1.row().edit(kTelefon, "Telefon, Fax", 40, 40);
  p1.row().edit(kEmail, "E-Mail", 50, 50);
  p1.row().masked(kVerwaltnr, "Verwalter-Nr.", "9999", 5).picker(kVerwaltPick).text(kVerwalter, "", 40);
  p1.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 120, 18);
  auto& p3 = d.page(kPageObjects, "Mietobjekte");
  p3.row().browse(kObjects, "", 120, 6);
  auto& obj = p3.group(3900, "Mietobjekt");
  obj.row().masked(kObjektnr, "Nummer Mietobjekt", "9999", 5).edit(kObjekt, "Bezeichnung", 30, 30);
  obj.row().edit(kBaujahr, "Baujahr", 5, 5).number(kAnzraum, "Anzahl Räume", "99").number(kWohnqm, "m²", "999.9");
  obj.row().number(kAnzfm, "Familienmitglieder", "99").number(kKinder, "Kinder bis 18 Jahre", "99");
  obj.row().number(kMiete, "Monatsmiete [ € ]", "@E 99999.99").number(kGmiete, "Grundmiete", "@E 99999.99");
  obj.row().number(kBkosten, "Betriebskosten", "@E 99999.99").number(kHkosten, "Heizkosten", "@E 99999.99");
  obj.row().edit(kHart, "Heizungsart", 25, 25);
  obj.row().check(kWcinnen, "Innentoilette").check(kMietvtrg, "Mietvertrag").check(kWohngeld, "Wohngeldbezug")
      .check(kInvest, "Eigene Investitionen");
  obj.row().masked(kObjMitgnr, "Bezug auf Mitglieds-Nr.", pic, 13).text(kObjMember, "", 40);
  p3.row().text(kObjLandlord, "", 60);
  p3.row().button(kObjNew, "Neues Objekt").button(kObjSave, "Objekt speichern").button(kObjDelete, "Objekt löschen");
  auto& p4 = d.page(kPageNotes, "Notizen");
  p4.row().text(kNotizTitle, "", 60);
  p4.row().memo(kNotiz, "", 90, 14);
  p4.row().button(kLink, "Mitglied mit Vermieter verknüpfen");
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string LandlordDialog::field(const char* name) const { return shownText(landlords_.get(), nRecord, name); }

std::string LandlordDialog::landlordOfMember(const std::string& mitgnr) {
  xbase::WorkArea& m = tables_->mitglied();
  data::KeptPosition keep(m);
  if (mitgnr.empty() || !m.setOrder("IMITGNR").isOk()) return {};
  auto found = common::seekMemberNumber(m, mitgnr);
  if (!found.isOk() || !*found) return {};
  return xbase::fieldText(m, "VERMTRNR").substr(0, 10);
}

std::string LandlordDialog::memberName(const std::string& mitgnr) {
  xbase::WorkArea& m = tables_->mitglied();
  data::KeptPosition keep(m);
  if (mitgnr.empty() || !m.setOrder("IMITGNR").isOk()) return {};
  auto found = common::seekMemberNumber(m, mitgnr);
  if (!found.isOk() || !*found) return "Mitglied nicht mehr gespeichert !";
  return xbase::fieldText(m, "NAME") + ", " + xbase::fieldText(m, "VNAME");
}

void LandlordDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{
           {kNr, "VERMTRNR"}, {kAnredkz, "ANREDKZ"}, {kTitel, "TITEL"}, {kVname, "VNAME"}, {kName, "NAME"},
           {kStrasse, "STRASSE"}, {kPlz, "PLZ"}, {kOrt, "ORT"}, {kTelefon, "TELEFON"}, {kEmail, "EMAIL"},
           {kVerwaltnr, "VERWALTNR"}, {kNotiz, "NOTIZ"}, {kAlort, "ALORT"}})
    bind(id, name);
  setHiddenControls({kAlort});
  setEditFlag({kNr}, never);
  for (int id : {kAnredePick, kTownPick}) addControl(id, fw::kEditInEditModes);
  addControl(kVerwaltPick, fw::kEditWhileViewing);
  addControl(kAnredeText, nullptr, [this](int64_t) {
    std::string kz = trimmed(getText(kAnredkz));
    return Value(kz.empty() ? std::string() : LookupTable::text(tables_->tabelle(), "ANRD", kz).valueOr(""));
  }, nullptr, never);
  addControl(kVerwalter, nullptr, [this](int64_t) {
    std::string nr = trimmed(getText(kVerwaltnr));
    xbase::WorkArea& a = reg_->administrators();
    data::KeptPosition keep(a);
    if (nr.empty() || !a.setOrder("IVVERWAL").isOk()) return Value(std::string());
    auto found = a.seek(xbase::SeekKey::ofText(utf8ToCp850(padRight(nr, 4))));
    return Value(found.isOk() && *found ? xbase::fieldText(a, "VERWALTER") : std::string());
  }, nullptr, never);
  addControl(kNotizTitle, nullptr, [this](int64_t) {
    return Value("Vermieter:  " + field("NAME") + ", " + field("VNAME"));
  }, nullptr, never);
  addControl(kObjLandlord, nullptr, [this](int64_t) {
    return Value("Vermieter:  " + field("NAME") + ", " + field("VNAME"));
  }, nullptr, never);
  payments::bindClerkStamp(*this, *landlords_, zev_, kStamp);

  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("VERMTRNR", "Vermieter-Nr.", 95), fw::BrowseColumn::field("NAME", "Name Vermieter", 220),
      fw::BrowseColumn::field("VNAME", "Vorname Vermieter", 150),
      fw::BrowseColumn::field("VERWALTNR", "Verwalter-Nr.", 90)};
  if (fw::BrowseGrid* grid = newBrowse(kList, landlords_->area(), cols, "VERMLISTE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) {
      setActivePage(kPageLandlord);
      post(fw::USR_EDIT);
    };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  std::vector<fw::BrowseColumn> objCols = {
      fw::BrowseColumn::field("OBJEKTNR", "Objekt-Nr.", 70), fw::BrowseColumn::field("OBJEKT", "Objektname", 220),
      fw::BrowseColumn::field("BAUJAHR", "Baujahr", 60), fw::BrowseColumn::field("ANZRAUM", "Räume", 50, 'N'),
      fw::BrowseColumn::field("WOHNQM", "m²", 60, 'N'), fw::BrowseColumn::field("MIETE", "Monatsmiete [ € ]", 110, 'N'),
      fw::BrowseColumn::field("MITGNR", "Mitgl.Nr.", 95)};
  if (fw::BrowseGrid* grid = newBrowse(kObjects, &reg_->objects(), objCols, "MOBJEKTE")) {
    grid->bSelChange = [this](int row, int64_t record) {
      if (row < 0) clearObject();
      else showObject(record);
    };
    addControl(kObjects, fw::kEditWhileViewing);
  }
  for (int id : {kObjektnr, kObjekt, kBaujahr, kAnzraum, kWohnqm, kAnzfm, kKinder, kMiete, kGmiete, kBkosten,
                 kHkosten, kHart, kWcinnen, kMietvtrg, kWohngeld, kInvest, kObjMitgnr, kObjNew, kObjSave, kObjDelete,
                 kLink})
    addControl(id, fw::kEditWhileViewing);
  addControl(kSearch, masked(kSearch), nullptr, nullptr, fw::kEditWhileViewing);
  addControl(kOrder, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    std::string t = trimmed(text);
    if (t.empty()) return;
    (void)landlords_->setOrder(curSel(kOrder) + 1);
    auto found = landlords_->area()->seek(xbase::SeekKey::ofText(utf8ToCp850(t)), xbase::SeekOptions{});
    if (found.isOk() && !*found) {
      ui().messageBox({kHinweis, "Suchbegriff >" + t + "< nicht gefunden !", Buttons::Ok, MessageIcon::Information, 0});
    }
    if (!landlords_->area()->eof())
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(landlords_->area()->recNo()));
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  setCurSel(kOrder, 0);

  // The landlord of the member, or the empty end.
  std::string nr = landlordOfMember(mitgnr_);
  if (!LandlordRegister::findLandlord(*landlords_->area(), nr)) {
    (void)landlords_->area()->goBottom();
    (void)landlords_->area()->skip(1);
  }
  (void)landlords_->setOrder(1);
  nRecord = landlords_->area()->eof() ? landlords_->phantomRecord() : landlords_->area()->recNo();
  TabDialog::onInitDialog();
  setTextColour(kStamp, fw::kGrey);
}

void LandlordDialog::beforeScatter() {
  TabDialog::beforeScatter();
  // The objects of the landlord shown.
  std::string nr = field("VERMTRNR");
  if (nr == shownLandlord_) return;
  shownLandlord_ = nr;
  if (fw::BrowseGrid* grid = browse(kObjects)) {
    std::string key = utf8ToCp850(padRight(nr.empty() ? std::string("\x01") : nr, 12));
    grid->setScope(Value(key), Value(key));
    grid->refreshAll();
    if (grid->currentRecord() > 0) showObject(grid->currentRecord());
    else clearObject();
  }
}

void LandlordDialog::onDestroy() {
  if (plz_) plz_->release();
  TabDialog::onDestroy();
}

void LandlordDialog::onFocusChange(int fromId, int toId) {
  if (fromId == kNr && mode() == fw::kModeNew) proposeNumber();
  TabDialog::onFocusChange(fromId, toId);
}

void LandlordDialog::proposeNumber() {
  if (!settings_.lVermieterVorschlagen) return;
  fw::MaskedField* m = masked(kNr);
  if (!m) return;
  std::string typed = trimmed(m->text());
  auto outcome = reg_->proposeNumber(typed, zev_.sMitpic);
  if (!outcome) return;
  if (!outcome->message.empty()) zev_.notice().init(outcome->message, hwnd(), kNr);
  if (!outcome->number.empty() && outcome->number != typed) {
    m->setValue(Value(outcome->number));
    notifyControl(kNr);
    userCaret(kNr, outcome->caret);
  }
}

void LandlordDialog::followMember(const std::string& mitgnr) {
  if (isEditing()) return;
  mitgnr_ = mitgnr;
  if (LandlordRegister::findLandlord(*landlords_->area(), landlordOfMember(mitgnr))) {
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(landlords_->area()->recNo()));
    return;
  }
  setRecord(landlords_->phantomRecord());
  scatter();
}

void LandlordDialog::post(int code) { zev_.postMessage(hwnd(), fw::WM_DLGACTION, code, 0); }

void LandlordDialog::clearObject() {
  for (int id : {kObjektnr, kObjekt, kBaujahr, kHart, kObjMitgnr, kObjMember}) setText(id, "");
  for (int id : {kAnzraum, kWohnqm, kAnzfm, kKinder, kMiete, kGmiete, kBkosten, kHkosten})
    if (fw::MaskedField* m = masked(id)) m->setValue(Value(Decimal()));
  for (int id : {kWcinnen, kMietvtrg, kWohngeld, kInvest}) setCheck(id, false);
}

void LandlordDialog::showObject(int64_t record) {
  xbase::WorkArea& o = reg_->objects();
  data::KeptPosition keep(o);
  if (record <= 0 || !o.goTo(static_cast<uint32_t>(record)).isOk() || o.eof()) {
    clearObject();
    return;
  }
  setText(kObjektnr, xbase::fieldText(o, "OBJEKTNR"));
  setText(kObjekt, xbase::fieldText(o, "OBJEKT"));
  setText(kBaujahr, xbase::fieldText(o, "BAUJAHR"));
  setText(kHart, xbase::fieldText(o, "HART"));
  for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{
           {kAnzraum, "ANZRAUM"}, {kWohnqm, "WOHNQM"}, {kAnzfm, "ANZFM"}, {kKinder, "KINDER"}, {kMiete, "MIETE"},
           {kGmiete, "GMIETE"}, {kBkosten, "BKOSTEN"}, {kHkosten, "HKOSTEN"}})
    if (fw::MaskedField* m = masked(id)) m->setValue(Value(o.getDecimal(name).valueOr(Decimal())));
  for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{
           {kWcinnen, "WCINNEN"}, {kMietvtrg, "MIETVTRG"}, {kWohngeld, "WOHNGELD"}, {kInvest, "INVEST"}})
    setCheck(id, xbase::fieldText(o, name) == "J");
  std::string member = xbase::fieldText(o, "MITGNR");
  setText(kObjMitgnr, member);
  setText(kObjMember, member.empty() ? std::string() : memberName(member));
  // The object's member becomes the current member.
  if (!member.empty()) zev_.cMitgnr = member;
}

LandlordRegister::RentalObject LandlordDialog::objectEntries() {
  LandlordRegister::RentalObject r;
  auto number = [this](int id) {
    fw::MaskedField* m = masked(id);
    if (!m) return Value();
    m->finishEntry();
    return m->getValue();
  };
  auto whole = [&](int id) {
    Value v = number(id);
    return v.isNumber() ? static_cast<int>(v.number().rescaled(0).units()) : 0;
  };
  r.vermtrnr = field("VERMTRNR");
  r.objektnr = trimmed(getText(kObjektnr));
  r.objekt = trimmed(getText(kObjekt));
  r.baujahr = trimmed(getText(kBaujahr));
  r.hart = trimmed(getText(kHart));
  r.anzraum = whole(kAnzraum);
  r.anzfm = whole(kAnzfm);
  r.kinder = whole(kKinder);
  Value qm = number(kWohnqm);
  r.wohnqm = qm.isNumber() ? qm.number() : Decimal();
  r.miete = moneyOf(number(kMiete));
  r.gmiete = moneyOf(number(kGmiete));
  r.bkosten = moneyOf(number(kBkosten));
  r.hkosten = moneyOf(number(kHkosten));
  r.wcinnen = isChecked(kWcinnen);
  r.mietvtrg = isChecked(kMietvtrg);
  r.wohngeld = isChecked(kWohngeld);
  r.invest = isChecked(kInvest);
  return r;
}

void LandlordDialog::saveObject() {
  if (isEditing() || field("VERMTRNR").empty()) {
    ui().beep();
    return;
  }
  LandlordRegister::RentalObject o = objectEntries();
  if (o.objektnr.empty()) {
    zev_.notice().init("Nummer Mietobjekt fehlt !", hwnd(), kObjektnr);
    return;
  }
  if (!reg_->saveObject(o, trimmed(getText(kObjMitgnr)))) {
    setFocus(kObjMitgnr);
    return;
  }
  shownLandlord_.clear();
  scatter();
  if (fw::BrowseGrid* grid = browse(kObjects)) {
    if (LandlordRegister::findObject(reg_->objects(), o.vermtrnr, o.objektnr)) {
      int64_t rec = reg_->objects().recNo();
      grid->goToRecord(rec);
      showObject(rec);
    }
  }
}

void LandlordDialog::deleteObject() {
  std::string nr = trimmed(getText(kObjektnr));
  if (isEditing() || nr.empty()) {
    ui().beep();
    return;
  }
  std::string member = trimmed(getText(kObjMitgnr));
  bool unlink = false;
  if (!member.empty())
    unlink = ui().messageBox({"Frage", "Objekt-Nr: " + nr + " wird gelöscht.\r\nSoll Bezug zur Mitgl.Nr. >" + member +
                                           "< auch gelöscht werden ?",
                              Buttons::YesNo, MessageIcon::Question, 0}) == Answer::Yes;
  (void)reg_->removeObject(field("VERMTRNR"), nr, unlink);
  shownLandlord_.clear();
  scatter();
}

void LandlordDialog::linkMember() {
  std::string nr = field("VERMTRNR");
  std::string member = zev_.cMitgnr;
  if (isEditing() || nr.empty() || member.empty()) {
    ui().beep();
    return;
  }
  if (ui().messageBox({kHinweis, "Soll die Vermieter-Nr. " + nr + " beim Mitglied " + member + " eingetragen werden?",
                       Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes)
    return;
  (void)reg_->linkMember(nr, member);
}

void LandlordDialog::openAdministrators() {
  // The administrators (view 52); while editing, the chosen one is taken.
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), views(), zev_.data(), this, AdministratorDialog::kView, "",
      [this](fw::TableViewDialog& v) {
        if (!isEditing()) return;
        Value k = v.field("VERWALTNR");
        setText(kVerwaltnr, k.isText() ? trimmed(k.text()) : std::string());
        scatter({kVerwalter});
      },
      Value(getText(kVerwaltnr)));
  if (view) zev_.setSlot(1, view);
}

void LandlordDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      post(action);
      return;
    }
    switch (id) {
      case kObjNew:
        if (!isEditing()) clearObject();
        setFocus(kObjektnr);
        return;
      case kObjSave: saveObject(); return;
      case kObjDelete: deleteObject(); return;
      case kLink: linkMember(); return;
      case kVerwaltPick: openAdministrators(); return;
      case kTownPick: openCodeLookup(*this, zev_, 10, "", kPlz, "PLZ"); return;
      case kAnredePick: {
        if (!isEditing()) return;
        fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
            zev_, zev_.slotDialog(1), views(), zev_.data(), this, 11, "ANRD",
            [this](fw::TableViewDialog& v) {
              if (!isEditing()) return;
              Value k = v.field("TABNR");
              setText(kAnredkz, k.isText() ? trimmed(k.text()) : std::string());
              scatter({kAnredeText});
            },
            Value(getText(kAnredkz)));
        if (view) zev_.setSlot(1, view);
        return;
      }
      default: break;
    }
  }
  if (notifyCode == fw::EN_CHANGE && id == kAnredkz) scatter({kAnredeText});
  if (notifyCode == fw::EN_CHANGE && id == kVerwaltnr) scatter({kVerwalter});
  if (notifyCode == fw::EN_CHANGE && id == kPlz && isEditing() && plz_)
    fillTownFromPostcode(*this, zev_, settings_, *plz_->area(), kPlz, kOrt, kAlort);
  if (notifyCode == fw::EN_CHANGE && id == kObjMitgnr && !isEditing()) {
    std::string m = trimmed(getText(kObjMitgnr));
    setText(kObjMember, m.empty() ? std::string() : memberName(m));
  }
  if (notifyCode == fw::CBN_SELCHANGE && id == kOrder) (void)landlords_->setOrder(curSel(kOrder) + 1);
  TabDialog::onCommand(id, notifyCode);
}

bool LandlordDialog::beforeAction(int code, int64_t param) {
  switch (code) {
    case fw::USR_SAVE_OK: {
      char m = mode() == fw::kModeSaveQuestion ? previousMode() : mode();
      if (m != fw::kModeNew && trimmed(getText(kName)).empty()) {
        zev_.notice().init("Namensangabe fehlt.", hwnd(), kName);
        if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
        return false;
      }
      if (m == fw::kModeNew && !reg_->checkNew(trimmed(getText(kNr)), trimmed(getText(kName)))) {
        if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
        setFocus(kNr);
        return false;
      }
      return true;
    }
    case fw::USR_DEL_OK: {
      std::string nr = field("VERMTRNR");
      if (nr.empty()) return true;
      // Its objects and its members' references; the framework deletes the record.
      return reg_->removeLandlord(nr, false).has_value();
    }
    default:
      return true;
  }
}

void LandlordDialog::afterAction(int code, int64_t param) {
  if (code == fw::USR_NEW && mode() == fw::kModeNew) {
    setEditFlag({kNr}, fw::kEditInEditModes);
    enableEdit();
    setFocus(kNr);
  }
  if (code == fw::USR_EDIT && mode() == fw::kModeEdit) setFocus(kAnredkz);
  if ((code == fw::USR_SAVE_OK || code == fw::USR_CANCEL) && !isEditing()) {
    setEditFlag({kNr}, fw::kNeverEditable);
    // The stamp goes to the landlord just saved: the register's own table
    // is placed on it (it is a work area of its own).
    if (code == fw::USR_SAVE_OK && lSave && nRecord > 0 &&
        reg_->landlords().goTo(static_cast<uint32_t>(nRecord)).isOk())
      (void)reg_->stamp();
    shownLandlord_.clear();
    scatter();
  }
  if (code == fw::USR_DEL_OK) {
    shownLandlord_.clear();
    scatter();
  }
}

}  // namespace zev::members
