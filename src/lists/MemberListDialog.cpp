#include "lists/MemberListDialog.h"

#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/EditPicker.h"
#include "framework/ProgressBar.h"
#include "output/MandantNames.h"
#include "lists/PickedMembers.h"
#include "lists/SelectionCondition.h"
#include "output/OutputChoice.h"
#include "output/ReportRuns.h"
#include "output/WorkstationReportContext.h"

namespace zev::lists {
namespace {

namespace fs = std::filesystem;

// Which options belong to which list types (the others are disabled).
struct OptionUse {
  int id;
  std::vector<ListKind> kinds;
};
const std::vector<OptionUse>& optionUses() {
  using K = ListKind;
  static const std::vector<OptionUse> uses = {
      {MemberListDialog::kOffen, {K::Members, K::SecondPersons}},
      {MemberListDialog::kKonto, {K::Members, K::SecondPersons}},
      {MemberListDialog::kTelefon, {K::Members, K::SecondPersons}},
      {MemberListDialog::kPerson2, {K::Members}},
      {MemberListDialog::kEnde, {K::Members, K::Email, K::SecondPersons}},
      {MemberListDialog::kMandant, {K::Members, K::Ema, K::Rsv, K::Email, K::Notes, K::SecondPersons, K::Komfort}},
      {MemberListDialog::kMitAdresse2P, {K::Ema}},
      {MemberListDialog::kNur2P, {K::Ema}},
      {MemberListDialog::kBuchen, {K::Ema}},
      {MemberListDialog::kGebuehrKz, {K::Ema}},
      {MemberListDialog::kGrund, {K::Ema}},
      {MemberListDialog::kGebuehrKzPicker, {K::Ema}},
      {MemberListDialog::kGrundPicker, {K::Ema}},
      {MemberListDialog::kGebuehr, {K::Ema}},
      {MemberListDialog::kBuchDatum, {K::Ema}},
      {MemberListDialog::kBuchText, {K::Ema}},
      {MemberListDialog::kStandard, {K::Rsv}},
      {MemberListDialog::kPraemien, {K::Rsv}},
      {MemberListDialog::kRsvAnfang, {K::Rsv}},
      {MemberListDialog::kRsvEnde, {K::Rsv}},
      {MemberListDialog::kJahr, {K::Komfort}},
      {MemberListDialog::kEmaFormat, {K::Ema}},
      {MemberListDialog::kRsvFormat, {K::Rsv}},
  };
  return uses;
}

Date parseDate(const std::string& text, Date today) {
  auto d = Date::parseGerman(trim(text), today.year());
  return d ? *d : Date();
}

}  // namespace

MemberListDialog::MemberListDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure)
    : Dialog(app, "DIALOG_63"),
      shell_(dynamic_cast<fw::ProgramShell&>(app)),
      program_(dynamic_cast<const common::ProgramContext&>(app)) {
  setCaptionText("Listen");
  data::AppData& data = shell_.data();
  ctx_ = output::workstationReportContext(data, program_.userNumber(), [this] { this->app().localExec(); }, configure);

  common::AppFacts facts = program_.tableFacts();
  const std::string tabNr = program_.userNumber().empty() ? "01" : program_.userNumber();
  place_ = std::make_unique<ListRunPlace>(
      ListRunPlace{data.session(), *ctx_, facts, fs::path(data.DPFAD), ctx_->workDir, tabNr, {}, {}});
  place_->askExportPassword = [this] { return shell_.askPassword(1, "Datenexport", this); };
  place_->idle = [this] { this->app().localExec(); };
  selection::SelectionPageOptions page{data, &fw::DbViewRegistry::standard()};
  // The check ("Prüfen", and before each run) sees the tables of which a
  // condition reads every row of the member, as the run does.
  page.setup = [this] {
    data::AppData& d = shell_.data();
    auto setup = selection::MemberSelectionSetup::fromAppData(d);
    for (const selection::ManyRowTable& many : selection::manyRowTablesNamed(selection_->condition())) {
      data::SharedTable::Ptr table;
      for (auto& open : manyRowTables_)
        if (open->area() && toUpperAscii(open->area()->alias()) == many.alias) table = open;
      if (!table) {
        table = data::SharedTable::open(d.session(), (fs::path(d.DPFAD) / many.alias).string());
        if (!table || !table->lOK || !table->area()) continue;  // the check names the unknown alias
        manyRowTables_.push_back(table);
      }
      setup.eachRowOf(table->area(), many.tag);
    }
    return setup;
  };
  selection_ = std::make_unique<selection::SelectionPage>(*this, std::move(page));
}

MemberListDialog::~MemberListDialog() {
  selection_.reset();
  for (auto& t : manyRowTables_) t->release();
}

void MemberListDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kVerein, "Verein", 40);
  auto& typ = d.page(1000, "Listentyp");
  auto& cols = typ.columns();
  auto& art = cols.group(1010, "Listentyp");
  for (const ListType& t : listTypes()) art.row().radio(t.radio, t.caption, 1);
  auto& opt = cols.group(1019, "Optionen");
  opt.row().check(kOffen, "offene Beträge drucken");
  opt.row().check(kKonto, "Kontodaten (LS) drucken");
  opt.row().check(kTelefon, "Telefoninfo drucken");
  opt.row().check(kPerson2, "Daten 2.Person drucken");
  opt.row().check(kEnde, "Ende Mitgliedschaft beachten");
  opt.row().check(kMandant, "Abgrenzung Verein beachten");
  auto& cols2 = typ.columns();
  auto& ema = cols2.group(1050, "EMA-Liste");
  ema.row().check(kMitAdresse2P, "mit Adresse der 2. Person");
  ema.row().check(kNur2P, "nur 2. Person");
  ema.row().check(kBuchen, "mit Buchen der EMA-Gebühr");
  ema.row().edit(kGebuehrKz, "Gebühr", 3, 2).picker(kGebuehrKzPicker);
  ema.row().edit(kGrund, "Grund", 3, 2).picker(kGrundPicker);
  ema.row().number(kGebuehr, "Betrag", "@E 999.99");
  ema.row().date(kBuchDatum, "Buchungsdatum");
  ema.row().edit(kBuchText, "Buchungstext", 30, 30);
  auto& rsv = cols2.group(1060, "Rechtsschutzliste");
  rsv.row().radio(kStandard, "Standardausdruck", 2);
  rsv.row().radio(kPraemien, "Ausdruck mit offenen Prämien", 2);
  rsv.row().date(kRsvAnfang, "Stichtag Anfang RSV");
  rsv.row().date(kRsvEnde, "Stichtag Ende RSV");
  rsv.row().edit(kJahr, "Beitritt im Jahr", 4, 4);
  typ.row().text(kGefunden, "gefunden", 8).text(kGelesen, "gelesen", 8);
  typ.row().button(kZaehlen, "Zählen").button(kAbbrechen1, "Abbrechen").button(kSchliessen1, "Schließen");

  auto& sel = d.page(2000, "Selektion");
  sel.row().radio(kErfasste, "bereits erfasste Mitgl.", 3).radio(kEinzeln, "Mitglieder einzeln", 3)
      .radio(kLtSelektion, "Mitglieder lt. Selektion", 3);
  sel.row().memo(kNummern, "Mitglieds-Nr.", 50, 2);
  selection_->declareInto(sel);

  auto& dr = d.page(3000, "Drucken");
  auto& folge = dr.group(3010, "Reihenfolge");
  folge.row().radio(kFolgeNr, "Ausdruck in Folge Mitglieds-Nr.", 4).radio(kFolgeName, "Ausdruck in Folge Name", 4);
  folge.row().radio(kFolgePlz, "Ausdruck in Folge PLZ", 4).radio(kFolgeStrasse, "Ausdruck in Folge Straße", 4);
  dr.row().date(kDruckDatum, "Druckdatum").combo(kDrucker, "Drucker", 36);
  dr.row().radio(kAnsicht, "Ansicht - Ausdruck", 5).radio(kExport, "Liste exportieren", 5);
  dr.row().edit(kDatei, "Datei", 50, 250);
  dr.row().combo(kEmaFormat, "EMA-Format", 30, emaFormatCaptions());
  dr.row().combo(kRsvFormat, "Rechtsschutz-Format", 30, rsvFormatCaptions());
  dr.row().check(kHistorie, "Daten für Historie speichern").check(kArchiv, "Archivieren");
  dr.row().edit(kHistorieId, "Historie-ID", 4, 4).picker(kHistoriePicker).edit(kHistorieText, "Bemerkung", 40, 40);
  dr.row().progress(kFortschritt, "", 50);
  dr.row().button(kStart, "Start").button(kAbbrechen3, "Abbrechen").button(kSchliessen3, "Schließen");
}

void MemberListDialog::onInitDialog() {
  selection_->onInitDialog();
  Dialog::onInitDialog();
  data::AppData& data = shell_.data();
  const Date today = data.platform().now().date;
  // The association's mandants: one entry per code with its name.
  output::MandantNames sections = output::mandantNames(data, program_.mandants());
  mandants_ = sections.codes;
  const std::vector<std::string>& names = sections.names;
  setItems(kVerein, names);
  int pos = 0;
  for (size_t i = 0; i < mandants_.size(); ++i)
    if (!mandants_[i].empty() && !program_.currentMember().empty() && program_.currentMember()[0] == mandants_[i][0])
      pos = static_cast<int>(i);
  setCurSel(kVerein, pos);
  enable(kVerein, mandants_.size() > 1);

  setCheck(listTypes().front().radio, true);
  showControl(listTypeOf(ListKind::Komfort).radio, data.variant().offersComfortList());
  setCheck(kEnde, true);
  setCheck(kMandant, true);
  showControl(kMandant, program_.mandants().size() > 1);
  setText(kBuchText, "EMA-Gebühr");
  setCheck(kStandard, true);
  setText(kRsvEnde, today.toGerman());
  if (xbase::WorkArea* zev = data.oZevstam2 ? data.oZevstam2->area() : nullptr) {
    (void)zev->seek(xbase::SeekKey::ofText(utf8ToCp850(data.cVnr)));
  }
  std::string jh1;
  if (data.oZev && data.oZev->area()) {
    auto j = data.oZev->area()->getText("JH1");
    if (j.isOk()) jh1 = *j;
  }
  setText(kJahr, jh1.empty() ? std::to_string(today.year()) : jh1);
  setCheck(kLtSelektion, true);
  setCheck(kFolgeNr, true);
  setText(kDruckDatum, today.toGerman());
  std::vector<std::string> printers;
  std::string remembered = output::rememberedPrinter(*ctx_);
  if (!remembered.empty()) printers.push_back(remembered);
  if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  setItems(kDrucker, printers);
  setCurSel(kDrucker, 0);
  setCheck(kAnsicht, true);
  setCurSel(kEmaFormat, 0);
  setCurSel(kRsvFormat, 0);
  showControl(kArchiv, ctx_->flags.UPD16 == "J");
  historyChanged();
  typeChanged();
}

ListKind MemberListDialog::kind() const {
  for (const ListType& t : listTypes())
    if (isChecked(t.radio)) return t.kind;
  return ListKind::Members;
}

std::string MemberListDialog::exportKey(ListKind kind) const {
  if (kind == ListKind::Ema) return "AUSGABE_EMA";
  if (kind == ListKind::Rsv) return "RSV-Ausgabedatei";
  return "Adressdatei";
}

std::string MemberListDialog::defaultExportFile(ListKind kind) const {
  const std::string sys = shell_.data().CSYSDIR;
  std::string def = kind == ListKind::Ema ? sys + "*.CSV" : kind == ListKind::Rsv ? sys + "DTAUS01" : "";
  return shell_.config().data().getString("Einstellungen", exportKey(kind), def);
}

void MemberListDialog::rememberExportFile() {
  const std::string file(trim(getText(kDatei)));
  if (file.empty() || file == defaultExportFile(kind())) return;
  (void)shell_.config().data().writeString("Einstellungen", exportKey(kind()), file);
}

void MemberListDialog::typeChanged() {
  const ListKind shown = kind();
  for (const OptionUse& u : optionUses())
    enable(u.id, std::find(u.kinds.begin(), u.kinds.end(), shown) != u.kinds.end());
  const bool notes = shown == ListKind::Notes;
  setLabel(kFolgeNr, notes ? "Ausdruck in Folge Hinweis-Nr." : "Ausdruck in Folge Mitglieds-Nr.");
  for (int id : {kFolgeName, kFolgePlz, kFolgeStrasse}) showControl(id, !notes);
  if (notes) setCheck(kFolgeNr, true);
  enable(kZaehlen, shown != ListKind::Places);
  if (shown != shownKind_ || getText(kDatei).empty()) setText(kDatei, defaultExportFile(shown));
  shownKind_ = shown;
  exportChanged();
}

void MemberListDialog::exportChanged() { enable(kDatei, isChecked(kExport)); }

void MemberListDialog::openLookup(int type, int target, const char* keyField) {
  fw::pickIntoEdit(shell_, *this, fw::DbViewRegistry::standard(), type, target, keyField);
}

void MemberListDialog::historyChanged() {
  const bool on = isChecked(kHistorie);
  enable(kHistorieId, on);
  enable(kHistoriePicker, on);
  enable(kHistorieText, on);
}

ListOptions MemberListDialog::Options() const {
  const Date today = shell_.data().platform().now().date;
  ListOptions o;
  o.kind = kind();
  int m = curSel(kVerein);
  o.mandant = m >= 0 && m < static_cast<int>(mandants_.size()) ? mandants_[static_cast<size_t>(m)] : "";
  o.lOffen = isChecked(kOffen);
  o.lKonto = isChecked(kKonto);
  o.lTelefon = isChecked(kTelefon);
  o.lPerson2 = isChecked(kPerson2);
  o.lEndeBeachten = isChecked(kEnde);
  o.lMandantBeachten = isChecked(kMandant);
  o.lMitAdresse2P = isChecked(kMitAdresse2P);
  o.lNur2P = isChecked(kNur2P);
  o.lBuchen = isChecked(kBuchen);
  o.cGebuehrKz = std::string(trim(getText(kGebuehrKz)));
  o.cGebuehrGrund = std::string(trim(getText(kGrund)));
  auto fee = parseGermanDecimal(trim(getText(kGebuehr)));
  o.nGebuehr = fee ? Money::fromDecimal(*fee) : Money();
  o.dBuchung = parseDate(getText(kBuchDatum), today);
  o.cBuchText = getText(kBuchText);
  o.lMitPraemien = isChecked(kPraemien);
  o.dRsvAnfang = parseDate(getText(kRsvAnfang), today);
  o.dRsvEnde = parseDate(getText(kRsvEnde), today);
  o.nJahr = static_cast<int>(leadingInteger(getText(kJahr)));
  o.lEinzeln = isChecked(kErfasste) || isChecked(kEinzeln);
  o.aMitglieder = pickedMemberNumbers(getText(kNummern));
  o.cCondition = selection_->condition();
  o.order = isChecked(kFolgeName) ? ListOrder::Name
            : isChecked(kFolgePlz) ? ListOrder::Postcode
            : isChecked(kFolgeStrasse) ? ListOrder::Street
                                       : ListOrder::Number;
  o.dDruck = parseDate(getText(kDruckDatum), today);
  if (o.dDruck.isEmpty()) o.dDruck = today;
  o.cPrinter = getText(kDrucker);
  o.lExport = isChecked(kExport);
  o.cExportFile = std::string(trim(getText(kDatei)));
  o.emaFormat = static_cast<EmaFormat>(std::max(0, curSel(kEmaFormat)));
  o.rsvFormat = static_cast<RsvFormat>(std::max(0, curSel(kRsvFormat)));
  o.lHistorie = isChecked(kHistorie);
  o.cHistorieId = std::string(trim(getText(kHistorieId)));
  o.cHistorieText = getText(kHistorieText);
  o.lArchiv = isChecked(kArchiv);
  o.cArchivPrinter = shell_.config().data().getString("Einstellungen", "ExtraArchivDrucker", "");
  return o;
}

void MemberListDialog::runList(bool countOnly) {
  if (running_) return;
  ListOptions o = Options();
  // The condition is checked before the run begins ("Prüfen" silently); the
  // notes list's condition reads the notes table and is checked by the run.
  if (!o.lEinzeln && o.kind != ListKind::Notes && !selection_->checkSelection(false)) return;
  if (!countOnly && o.lExport) rememberExportFile();
  if (!countOnly && !o.lExport && !o.cPrinter.empty()) (void)output::rememberPrinter(*ctx_, o.cPrinter);
  running_ = true;
  cancel_ = false;
  MemberListRun run(*place_, o);
  run.setConditionFactory(selectionConditionFactory(&ui()));
  fw::ProgressBar* bar = control(kFortschritt).progress.get();
  if (bar) bar->setTotal(0);  // the last run's 100 % goes
  run.setProgress([this, bar](int64_t done, int64_t total) {
    if (bar) {
      if (bar->total() != total) bar->setTotal(total);
      bar->advanceTo(done);
    }
    return !cancel_ && !(bar && bar->lEsc);
  });
  run.setCounterDisplay([this](const ListCounters& c) {
    setText(kGefunden, std::to_string(c.found));
    setText(kGelesen, std::to_string(c.read));
  });
  {
    fw::AppLock lock(app());
    last_ = countOnly ? run.count() : run.start();
  }
  setText(kGefunden, std::to_string(last_.counters.found));
  setText(kGelesen, std::to_string(last_.counters.read));
  running_ = false;
}

void MemberListDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) return;
  if (notifyCode == fw::BN_CLICKED) {
    if (listTypeByRadio(id)) {
      typeChanged();
      return;
    }
    switch (id) {
      case kZaehlen: runList(true); return;
      case kStart: runList(false); return;
      case kAbbrechen1:
      case kAbbrechen3: cancel_ = true; return;
      case kSchliessen1:
      case kSchliessen3:
        if (!running_) cancel();
        return;
      case kExport:
      case kAnsicht: exportChanged(); return;
      case kHistorie: historyChanged(); return;
      // The fees (dues classes of kind "G") and the fee reasons ("NFRG").
      case kGebuehrKzPicker: openLookup(14, kGebuehrKz, "KLASSE"); return;
      case kGrundPicker: openLookup(19, kGrund, "TABNR"); return;
      // The event catalogue of the history (HPROFILE).
      case kHistoriePicker: openLookup(66, kHistorieId, "ID"); return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

}  // namespace zev::lists
