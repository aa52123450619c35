#include "members/dialog/PropertyDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "members/LookupTable.h"
#include "members/MapSearchLink.h"
#include "common/MemberTableFunctions.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/PropertyComparisonPrint.h"
#include "output/WorkstationReportContext.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "selection/FieldInsertion.h"
#include "selection/QueryStore.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr char kQueryType = '2';      // the properties' stored conditions
constexpr int kStoredView = 36;        // "Selektionen Mietspiegel"

std::string memberKey(const std::string& mitgnr) { return utf8ToCp850(padRight(mitgnr, 12)); }

}  // namespace

const std::vector<std::pair<const char*, const char*>>& PropertyDialog::equipment() {
  static const std::vector<std::pair<const char*, const char*>> list = {
      {"ERSTVERMTG", "Erstvermietung"}, {"KUECHE", "Küche"}, {"KOCHNISCHE", "Kochnische"},
      {"BADWC", "Bad und WC"}, {"BAD", "Bad"}, {"WC", "WC"}, {"BADEWANNE", "Badewanne"}, {"DUSCHE", "Dusche"},
      {"KAMMER", "Kammer/Abstellraum"}, {"LIFT", "Lift"}, {"BALKON", "Balkon/Loggia"}, {"ISOGLAS", "Isolierglas"},
      {"PARKETT", "Parkett"}, {"LAMINAT", "Laminat"}, {"FLIESEN", "Fliesen"}, {"SPEICHER", "Speicher"},
      {"KELLER", "Keller"}, {"WASCHST", "Wasch-/Trockenplatz"}, {"GARTEN", "Garten"}, {"TERASSE", "Terrasse"},
      {"GARAGE", "Garage"}, {"STELLPLATZ", "Stellplatz"}, {"TIEFGARAGE", "Tiefgarage"},
      {"ZENTRALHZG", "Zentralheizung"}, {"OFENHZG", "Ofenheizung"}};
  return list;
}

PropertyDialog::PropertyDialog(fw::Application& app, std::string mitgnr)
    : TabDialog(app, "DIALOG_EIGENTUM"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Eigentumsobjekte für Mitgl.Nr.: " + mitgnr_);
}

PropertyDialog::~PropertyDialog() = default;

Status PropertyDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  tables_ = std::make_unique<MemberTables>(d.session(), d);
  if (!tables_->open()) return Status::invalid("Tabellen der Eigentumsobjekte fehlen.");
  reg_ = std::make_unique<PropertyRegister>(ui(), zev_.tableFacts(), *tables_, zev_.platform().today());
  if (!reg_->open()) return Status::invalid("Tabellen der Eigentumsobjekte fehlen.");
  auto table = data::SharedTable::open(d.session(), d.cEIGENTUM);
  if (!table || !table->lOK) return Status::invalid("EIGENTUM kann nicht geöffnet werden.");
  source_ = std::make_unique<fw::NetTableSource>(table, zev_.changeNotice());
  (void)source_->setOrder(1);
  nIndOrder = 1;
  setRecordSource(source_.get());
  plz_ = openPostcodes(d);
  readMemberSettings(d, settings_);
  return Status::ok();
}

void PropertyDialog::declare(fw::DialogLayout& d) {
  d.row().browse(kList, "", 110, 5);
  auto& p1 = d.page(kPageLocation, "Lage");
  p1.row().masked(kObjekt, "Objektkennung", "!!!!", 5).picker(kObjektPick).note(kObjektText, 30);
  p1.row().masked(kLage, "Lage", "!!!!", 5).picker(kLagePick).note(kLageText, 30);
  p1.row().edit(kStrasse, "Straße", 30, 30);
  p1.row().masked(kLand, "Land", "!!!", 4);
  p1.row().masked(kPlz, "PLZ, Ort", "99999", 6).edit(kOrt, "", 30, 30).picker(kTownPick).note(kAlort, 8);
  p1.row().edit(kAppartnr, "App.- Wohnungs-Nr.", 5, 5);
  p1.row().date(kAufnahmed, "Objektaufnahme");
  p1.row().edit(kBemerkung1, "Bemerkungen", 60, 60);
  p1.row().edit(kBemerkung2, "", 60, 60);
  p1.row().edit(kBemerkung3, "", 60, 60);
  p1.row().button(kMap, "Karte");
  p1.row().text(kStamp, "", 40).note(kMitgnr, 12);
  auto& p2 = d.page(kPageRent, "Mietspiegel");
  p2.row().masked(kHaustyp, "Haustyp", "!!!!", 5).picker(kHaustypPick).note(kHaustypText, 25)
      .masked(kZimmerzahl, "Zimmerzahl", "999", 4).edit(kStockwerk, "Stockwerk - MFH", 3, 3);
  p2.row().number(kWflaeche, "Wohnfläche m²", "@E 9999.99").number(kGmiete, "Grundmiete [ € ]", "@E 999999.99")
      .number(kMieteProQm, "Miete pro qm", "@E 999999.99");
  p2.row().edit(kBaujahr, "Baujahr", 5, 5).edit(kTotalneu, "Totalsanierung", 5, 5).edit(kTeilneu, "Teilsanierung", 5, 5);
  p2.row().masked(kMvtrgtyp, "Typ Mietvertrag [S,I]", "!", 2).date(kMvtrgdatum, "Mietvertrag vom")
      .date(kDmieteplus, "Letzte Mieterhöhung");
  p2.row().number(kMietevon, "Erhöhung [ € ], von", "@E 999999.99").number(kMieteauf, "auf", "@E 999999.99")
      .number(kUmlagebkst, "Umlage Betriebskosten", "@E 999999.99");
  p2.row().number(kStafflplus, "Erhöhung Staffelmiete", "@E 999999.99").edit(kStaffljahr, "Jahr", 5, 5)
      .number(kXfach, "fach", "9");
  p2.row().number(kMietegar, "Miete [ € ] Garage", "@E 999999.99").number(kMietestpl, "Stellplatz", "@E 999999.99")
      .number(kMietetg, "Tiefgarage", "@E 999999.99");
  p2.row().edit(kHzgform, "Heizungsform", 40, 40);
  const auto& eq = equipment();
  for (size_t i = 0; i < eq.size(); i += 5) {
    auto& r = p2.row();
    for (size_t j = i; j < std::min(eq.size(), i + 5); ++j) r.check(kFirstEquipment + static_cast<int>(j), eq[j].second);
  }
  auto& p3 = d.page(kPageCompare, "Vergleichswohnung");
  // Condition and field list reach over the cells of the rows below, so the
  // row of buttons stays as narrow as its buttons.
  p3.row().memo(kCondition, "Bedingung:", 90, 4).span(5);
  p3.row().edit(kConditionName, "Standardname Selektion", 30, selection::kQueryNameLength).picker(kStoredPick).span(5);
  p3.row().browse(kFields, "", 110, 6).span(5);
  p3.row().check(kShowMember, "Im Ausdruck Mitglieds-Nr. zeigen ").text(kFlats, "Wohnungen", 8);
  p3.row().button(kTest, "&Prüfen").button(kSaveCondition, "Sp&eichern").button(kCompareObjects, "&O.Vergleich")
      .button(kCompareFlats, "&V.Wohnung").button(kClose, "&Schließen");
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
  if (fw::Control* c = findControl(kMap)) c->tip = "Google Maps";
  if (fw::Control* c = findControl(kCompareObjects)) c->tip = "Adressobjekte vergleichen.";
  if (fw::Control* c = findControl(kCompareFlats)) c->tip = "Wohnungsvergleich.";
}

std::string PropertyDialog::shown(const char* name) const { return shownText(source_.get(), nRecord, name); }

void PropertyDialog::scopeToMember() {
  cnFirstKey = Value(memberKey(mitgnr_));
  cnLastKey = Value(memberKey(mitgnr_));
  if (fw::BrowseGrid* grid = browse(kList)) {
    grid->setScope(cnFirstKey, cnLastKey);
    grid->refreshAll();
  }
}

void PropertyDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{
           {kObjekt, "OBJEKT"}, {kLage, "LAGE"}, {kStrasse, "STRASSE"}, {kLand, "LAND"}, {kPlz, "PLZ"},
           {kOrt, "ORT"}, {kAlort, "ALORT"}, {kMitgnr, "MITGNR"}, {kAppartnr, "APPARTNR"}, {kAufnahmed, "AUFNAHMED"},
           {kBemerkung1, "BEMERKUNG1"}, {kBemerkung2, "BEMERKUNG2"}, {kBemerkung3, "BEMERKUNG3"},
           {kHaustyp, "HAUSTYP"}, {kZimmerzahl, "ZIMMERZAHL"}, {kStockwerk, "STOCKWERK"}, {kWflaeche, "WFLAECHE"},
           {kGmiete, "GMIETE"}, {kMieteProQm, "MIETEPROQM"}, {kBaujahr, "BAUJAHR"}, {kTotalneu, "TOTALNEU"},
           {kTeilneu, "TEILNEU"}, {kMvtrgtyp, "MVTRGTYP"}, {kMvtrgdatum, "MVTRGDATUM"}, {kDmieteplus, "DMIETEPLUS"},
           {kMietevon, "MIETEVON"}, {kMieteauf, "MIETEAUF"}, {kStafflplus, "STAFFLPLUS"}, {kStaffljahr, "STAFFLJAHR"},
           {kUmlagebkst, "UMLAGEBKST"}, {kXfach, "XFACH"}, {kMietegar, "MIETEGAR"}, {kMietestpl, "MIETESTPL"},
           {kMietetg, "MIETETG"}, {kHzgform, "HZGFORM"}})
    bind(id, name);
  const auto& eq = equipment();
  for (size_t i = 0; i < eq.size(); ++i) bind(kFirstEquipment + static_cast<int>(i), eq[i].first);
  setHiddenControls({kAlort, kMitgnr});
  for (auto [id, code, typ] : std::initializer_list<std::tuple<int, int, const char*>>{
           {kObjektText, kObjekt, "ETUM"}, {kLageText, kLage, "LAGE"}, {kHaustypText, kHaustyp, "HTYP"}}) {
    addControl(id, nullptr, [this, code, typ](int64_t) {
      return Value(codeTableText(zev_, typ, trimmed(getText(code))));
    }, nullptr, never);
  }
  for (int id : {kObjektPick, kLagePick, kHaustypPick, kTownPick}) addControl(id, fw::kEditInEditModes);
  payments::bindClerkStamp(*this, *source_, zev_, kStamp);

  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("OBJEKT", " Objekt", 60), fw::BrowseColumn::field("LAGE", "Lage", 50),
      fw::BrowseColumn::computed("Objektname", 180, [this](xbase::WorkArea& a) {
        return Value(codeTableText(zev_, "ETUM", xbase::fieldText(a, "OBJEKT")));
      }),
      fw::BrowseColumn::field("STRASSE", "Straße", 200), fw::BrowseColumn::field("PLZ", "PLZ", 55),
      fw::BrowseColumn::field("ORT", "Ort", 160)};
  if (fw::BrowseGrid* grid = newBrowse(kList, source_->area(), cols, "EIGENTUM")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageRent); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  std::vector<fw::BrowseColumn> fieldCols = {
      fw::BrowseColumn::field("FIELD_NAME", "Feld", 90), fw::BrowseColumn::field("FIELD_TYPE", "Typ", 35),
      fw::BrowseColumn::field("FIELD_LEN", "Länge", 45, 'N'), fw::BrowseColumn::field("BEDEUTUNG", "Bedeutung", 300),
      fw::BrowseColumn::field("DBFNAME", "Datenbank", 90)};
  if (fw::BrowseGrid* grid = newBrowse(kFields, &reg_->fieldList(), fieldCols, "EIGENMDF"))
    grid->bDblClkBlock = [this](int64_t rec, int, int) { insertField(rec); };
  for (int id : {kFields, kCondition, kConditionName, kStoredPick, kShowMember, kTest, kSaveCondition, kCompareObjects,
                 kCompareFlats, kClose, kMap})
    addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);

  scopeToMember();
  nRecord = reg_->findFirst(mitgnr_) ? reg_->properties().recNo() : source_->phantomRecord();
  TabDialog::onInitDialog();
  setCheck(kShowMember, true);
  setTextColour(kStamp, fw::kGrey);
}

void PropertyDialog::followMember(const std::string& mitgnr) {
  if (isEditing() || mitgnr == mitgnr_) return;
  mitgnr_ = mitgnr;
  setCaptionText("Eigentumsobjekte für Mitgl.Nr.: " + mitgnr_);
  scopeToMember();
  setRecord(reg_->findFirst(mitgnr_) ? reg_->properties().recNo() : source_->phantomRecord());
  scatter();
}

void PropertyDialog::onActivate(bool active) {
  // Clicked on again: the properties of the member current now.
  if (active && !zev_.cMitgnr.empty()) followMember(zev_.cMitgnr);
  TabDialog::onActivate(active);
}

void PropertyDialog::followUp(int count) {
  followUp_ = PropertyFollowUp(reg_->count(mitgnr_), count);
  if (std::string n = followUp_.openingNotice(); !n.empty())
    ui().messageBox({"Hinweis", n, Buttons::Ok, MessageIcon::Information, 0});
  if (followUp_.opensInNew() && !isEditing()) post(fw::USR_NEW);
}

void PropertyDialog::post(int code) { zev_.postMessage(hwnd(), fw::WM_DLGACTION, code, 0); }

void PropertyDialog::openLookup(int codeId, const char* typ, int textId) {
  if (!isEditing()) return;
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), LandlordDialog::views(), zev_.data(), this, 5, typ,
      [this, codeId, textId](fw::TableViewDialog& v) {
        if (!isEditing()) return;
        Value k = v.field("TABNR");
        setText(codeId, k.isText() ? trimmed(k.text()) : std::string());
        scatter({textId});
      },
      Value(getText(codeId)));
  if (view) zev_.setSlot(1, view);
}

void PropertyDialog::insertField(int64_t record) {
  xbase::WorkArea& f = reg_->fieldList();
  data::KeptPosition keep(f);
  if (record <= 0 || !f.goTo(static_cast<uint32_t>(record)).isOk() || f.eof()) return;
  selection::FieldRow row;
  row.dbfName = toUpperAscii(xbase::fieldText(f, "DBFNAME"));
  if (row.dbfName == "EIGENTUM") row.dbfName.clear();  // the properties' own fields go bare
  row.fieldName = xbase::fieldText(f, "FIELD_NAME");
  std::string type = xbase::fieldText(f, "FIELD_TYPE");
  row.type = type.empty() ? 'C' : type[0];
  row.length = static_cast<int>(f.getDecimal("FIELD_LEN").valueOr(Decimal()).rescaled(0).units());
  std::string text = selection::joinCondition(getText(kCondition), selection::fieldInsertion(row, zev_.platform().today()));
  setText(kCondition, text);
  setFocus(kCondition);
  (void)reg_->testCondition(text, false);
}

void PropertyDialog::runComparison(int button) {
  for (int id : {kPageLocation, kPageRent, kTest, kSaveCondition, kCompareObjects, kCompareFlats, kClose}) enable(id, false);
  auto n = reg_->compare(getText(kCondition));
  for (int id : {kPageLocation, kPageRent, kTest, kSaveCondition, kCompareObjects, kCompareFlats, kClose}) enable(id, true);
  setText(kFlats, n ? std::to_string(*n) : std::string());
  if (!n || *n == 0) return;
  auto ctx = output::workstationReportContext(zev_.data(), zev_.userNumber(), [this] { zev_.localExec(); },
                                              reportSetup);
  if (!ctx) return;
  PropertyComparisonPrint::Request r;
  r.kind = button == kCompareObjects ? PropertyComparisonPrint::Kind::Objects : PropertyComparisonPrint::Kind::Flats;
  r.association = zev_.data().cVnr;
  r.mandant = common::mandantOf(mitgnr_, zev_.mandants());
  r.showMember = isChecked(kShowMember);
  r.condition = getText(kCondition);
  r.today = zev_.platform().today();
  r.file = printFile;
  auto run = PropertyComparisonPrint(*ctx, zev_.data()).print(r);
  if (!run && !run.status().message().empty())
    ui().messageBox({"Hinweis", run.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  if (run) lastRun = *run;
}

// The condition is kept under its name among the properties' stored
// conditions; an empty name or condition keeps nothing.
void PropertyDialog::saveCondition() {
  data::AppData& d = zev_.data();
  if (!d.oQuery) return;
  selection::QueryStore store(*d.oQuery, ui());
  (void)store.saveQuery(kQueryType, trimmed(getText(kConditionName)), getText(kCondition), d.cUserid,
                        zev_.platform().today());
}

// The stored conditions; the one chosen comes back with its name.
void PropertyDialog::openStoredConditions() {
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), LandlordDialog::views(), zev_.data(), this, kStoredView, {},
      [this](fw::TableViewDialog& v) {
        const Value name = v.field("QNAME");
        if (!name.isText() || !zev_.data().oQuery) return;
        selection::QueryStore store(*zev_.data().oQuery, ui());
        auto condition = store.condition(kQueryType, name.text());
        if (!condition || !*condition) return;
        setText(kConditionName, trimmed(name.text()));
        setText(kCondition, **condition);
        setFocus(kCondition);
      });
  if (view) zev_.setSlot(1, view);
}

void PropertyDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      post(action);
      return;
    }
    switch (id) {
      case kObjektPick: openLookup(kObjekt, "ETUM", kObjektText); return;
      case kLagePick: openLookup(kLage, "LAGE", kLageText); return;
      case kHaustypPick: openLookup(kHaustyp, "HTYP", kHaustypText); return;
      case kTownPick: openCodeLookup(*this, zev_, 10, "", kPlz, "PLZ"); return;
      case kMap:
        if (auto link = mapSearchLink(getText(kStrasse), getText(kPlz), getText(kOrt))) ui().openLink(*link);
        else ui().beep();
        return;
      case kTest: (void)reg_->testCondition(getText(kCondition), true); return;
      case kSaveCondition: saveCondition(); return;
      case kStoredPick: openStoredConditions(); return;
      case kCompareObjects:
      case kCompareFlats: runComparison(id); return;
      case kClose: destroy(); return;
      default: break;
    }
  }
  if (notifyCode == fw::EN_CHANGE) {
    if (id == kObjekt) scatter({kObjektText});
    if (id == kLage) scatter({kLageText});
    if (id == kHaustyp) scatter({kHaustypText});
    if (id == kPlz && isEditing() && plz_) fillTownFromPostcode(*this, zev_, settings_, *plz_->area(), kPlz, kOrt, kAlort);
  }
  TabDialog::onCommand(id, notifyCode);
}

bool PropertyDialog::beforeAction(int code, int64_t) {
  switch (code) {
    case fw::USR_SAVE_OK:
      if (!isEditing()) return true;
      savingNew_ = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
      if (!reg_->checkSave(getText(kObjekt))) {
        if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
        setFocus(kObjekt);
        return false;
      }
      return true;
    case fw::USR_CANCEL:
      if (isEditing() && !followUp_.done()) ui().notice(PropertyFollowUp::kNotAll);
      return true;
    case fw::USR_DEL_OK:
      deleting_ = true;
      return true;
    default:
      return true;
  }
}

void PropertyDialog::afterAction(int code, int64_t param) {
  if (code == fw::USR_NEW && mode() == fw::kModeNew) {
    setText(kMitgnr, mitgnr_);
    if (fw::MaskedField* m = masked(kAufnahmed)) m->setValue(Value(zev_.platform().today()));
    setActivePage(kPageLocation);
    setFocus(kObjekt);
  }
  // The edit begins on the page shown.
  if (code == fw::USR_EDIT && mode() == fw::kModeEdit)
    setFocus(activePage() == kPageRent ? kHaustyp : activePage() == kPageLocation ? kObjekt : kCondition);
  if (code == fw::USR_SAVE_OK && lSave && !isEditing() && nRecord > 0) {
    if (reg_->properties().goTo(static_cast<uint32_t>(nRecord)).isOk()) (void)reg_->afterSave(mitgnr_);
    scopeToMember();
    if (fw::BrowseGrid* grid = browse(kList)) grid->goToRecord(nRecord);
    scatter();
    if (savingNew_ && followUp_.savedOne()) {
      ui().messageBox({"Hinweis", PropertyFollowUp::kNext, Buttons::Ok, MessageIcon::Information, 0});
      post(fw::USR_NEW);
    }
  }
  if (code == fw::USR_DEL_OK && deleting_) {
    deleting_ = false;
    followUp_.deletedOne();
    (void)reg_->afterDelete(mitgnr_);
    scopeToMember();
    scatter();
  }
}

void PropertyDialog::onDestroy() {
  followUp_.reset();
  if (plz_) plz_->release();
  TabDialog::onDestroy();
}

}  // namespace zev::members
