#include "lists/MITGLIEDSLISTE.h"

#include "app/ZEVWAPP.h"
#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/DBVIEW.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/QD_PROGRESS.h"
#include "lists/SelectionCondition.h"
#include "output/OutputChoice.h"
#include "output/ReportRuns.h"

namespace zev::lists {
namespace {

namespace fs = std::filesystem;

// Which options belong to which list types (the others are disabled).
struct OptionUse {
  int id;
  std::vector<ListKind> kinds;
};
const std::vector<OptionUse>& OptionUses() {
  using K = ListKind;
  static const std::vector<OptionUse> uses = {
      {MITGLIEDSLISTE::kOffen, {K::Members, K::SecondPersons}},
      {MITGLIEDSLISTE::kKonto, {K::Members, K::SecondPersons}},
      {MITGLIEDSLISTE::kTelefon, {K::Members, K::SecondPersons}},
      {MITGLIEDSLISTE::kPerson2, {K::Members}},
      {MITGLIEDSLISTE::kEnde, {K::Members, K::Email, K::SecondPersons}},
      {MITGLIEDSLISTE::kMandant, {K::Members, K::Ema, K::Rsv, K::Email, K::Notes, K::SecondPersons, K::Komfort}},
      {MITGLIEDSLISTE::kMitAdresse2P, {K::Ema}},
      {MITGLIEDSLISTE::kNur2P, {K::Ema}},
      {MITGLIEDSLISTE::kBuchen, {K::Ema}},
      {MITGLIEDSLISTE::kGebuehrKz, {K::Ema}},
      {MITGLIEDSLISTE::kGrund, {K::Ema}},
      {MITGLIEDSLISTE::kGebuehrKzPicker, {K::Ema}},
      {MITGLIEDSLISTE::kGrundPicker, {K::Ema}},
      {MITGLIEDSLISTE::kGebuehr, {K::Ema}},
      {MITGLIEDSLISTE::kBuchDatum, {K::Ema}},
      {MITGLIEDSLISTE::kBuchText, {K::Ema}},
      {MITGLIEDSLISTE::kStandard, {K::Rsv}},
      {MITGLIEDSLISTE::kPraemien, {K::Rsv}},
      {MITGLIEDSLISTE::kRsvAnfang, {K::Rsv}},
      {MITGLIEDSLISTE::kRsvEnde, {K::Rsv}},
      {MITGLIEDSLISTE::kJahr, {K::Komfort}},
      {MITGLIEDSLISTE::kEmaFormat, {K::Ema}},
      {MITGLIEDSLISTE::kRsvFormat, {K::Rsv}},
  };
  return uses;
}

Date ParseDate(const std::string& text, Date today) {
  auto d = Date::parseGerman(trim(text), today.year());
  return d ? *d : Date();
}

}  // namespace

MITGLIEDSLISTE::MITGLIEDSLISTE(fw::QD_APP& app, std::function<void(output::ReportRunContext&)> configure)
    : QD_WDIALOG(app, "DIALOG_63"), shell_(static_cast<app::ZEVWAPP&>(app)) {
  SetCaptionText("Listen");
  data::AppData& data = shell_.Data();
  Platform& platform = data.platform();
  ctx_ = std::make_unique<output::ReportRunContext>(data.session());
  ctx_->dataDir = data.DPFAD;
  ctx_->workDir = data.cDirTemp.empty() ? fs::path(data.DPFAD) : fs::path(data.cDirTemp);
  ctx_->runtime = output::findReportRuntime(platform, {fs::path(data.CSYSDIR) / "zevreport"});
  ctx_->cSb = data.cSb;
  ctx_->cTabNr = shell_.cTabNr;
  ctx_->serverMode = data.lDBFNTXAX;
  ctx_->idle = [this] { this->app().LocalExec(); };
  if (configure) configure(*ctx_);
  ctx_->flags = output::READOUTPUTFLAGS(*ctx_);

  common::AppFacts facts = shell_.TableFacts();
  place_ = std::make_unique<ListRunPlace>(ListRunPlace{data.session(), *ctx_, facts, fs::path(data.DPFAD),
                                                       ctx_->workDir, shell_.cTabNr.empty() ? "01" : shell_.cTabNr,
                                                       {}, {}});
  place_->askExportPassword = [this] { return shell_.AskPassword(1, "Datenexport", this); };
  place_->idle = [this] { this->app().LocalExec(); };
  selection_ = std::make_unique<selection::SelectionPage>(*this, selection::SelectionPageOptions{data});
}

MITGLIEDSLISTE::~MITGLIEDSLISTE() = default;

void MITGLIEDSLISTE::Declare(fw::DialogLayout& d) {
  d.row().combo(kVerein, "Verein", 40);
  auto& typ = d.page(1000, "Listentyp");
  auto& cols = typ.columns();
  auto& art = cols.group(1010, "Listentyp");
  for (const ListType& t : ListTypes()) art.row().radio(t.radio, t.caption, 1);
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
  selection_->DeclareInto(sel);

  auto& dr = d.page(3000, "Drucken");
  auto& folge = dr.group(3010, "Reihenfolge");
  folge.row().radio(kFolgeNr, "Ausdruck in Folge Mitglieds-Nr.", 4).radio(kFolgeName, "Ausdruck in Folge Name", 4);
  folge.row().radio(kFolgePlz, "Ausdruck in Folge PLZ", 4).radio(kFolgeStrasse, "Ausdruck in Folge Straße", 4);
  dr.row().date(kDruckDatum, "Druckdatum").combo(kDrucker, "Drucker", 36);
  dr.row().radio(kAnsicht, "Ansicht - Ausdruck", 5).radio(kExport, "Liste exportieren", 5);
  dr.row().edit(kDatei, "Datei", 50, 250);
  dr.row().combo(kEmaFormat, "EMA-Format", 30, EmaFormatCaptions());
  dr.row().combo(kRsvFormat, "Rechtsschutz-Format", 30, RsvFormatCaptions());
  dr.row().check(kHistorie, "Daten für Historie speichern").check(kArchiv, "Archivieren");
  dr.row().edit(kHistorieId, "Historie-ID", 4, 4).edit(kHistorieText, "Bemerkung", 40, 40);
  dr.row().progress(kFortschritt, "", 50);
  dr.row().button(kStart, "Start").button(kAbbrechen3, "Abbrechen").button(kSchliessen3, "Schließen");
}

void MITGLIEDSLISTE::OnInitDialog() {
  selection_->OnInitDialog();
  QD_WDIALOG::OnInitDialog();
  data::AppData& data = shell_.Data();
  const Date today = data.platform().now().date;
  // The association's mandants: one entry per code with its name.
  std::vector<std::string> names;
  mandants_.clear();
  xbase::WorkArea* zev = data.oZevstam2 ? data.oZevstam2->area() : nullptr;
  std::vector<std::string> codes = shell_.cMDT.empty() ? std::vector<std::string>{""} : shell_.cMDT;
  for (const std::string& code : codes) {
    std::string name = data.cVnr + code;
    if (zev) {
      auto f = zev->seek(xbase::SeekKey::ofText(utf8ToCp850(data.cVnr + code)));
      if (f.isOk() && *f) {
        auto n = zev->getText("ZEVNAM");
        if (n.isOk()) name = *n;
      }
    }
    names.push_back(name);
    mandants_.push_back(code);
  }
  SetItems(kVerein, names);
  int pos = 0;
  for (size_t i = 0; i < mandants_.size(); ++i)
    if (!mandants_[i].empty() && !shell_.cMitgnr.empty() && shell_.cMitgnr[0] == mandants_[i][0])
      pos = static_cast<int>(i);
  SetCurSel(kVerein, pos);
  Enable(kVerein, mandants_.size() > 1);

  SetCheck(ListTypes().front().radio, true);
  ShowCtl(ListTypeOf(ListKind::Komfort).radio, data.cVnr == "48");
  SetCheck(kEnde, true);
  SetCheck(kMandant, true);
  ShowCtl(kMandant, shell_.cMDT.size() > 1);
  SetText(kBuchText, "EMA-Gebühr");
  SetCheck(kStandard, true);
  SetText(kRsvEnde, today.toGerman());
  if (zev) {
    (void)zev->seek(xbase::SeekKey::ofText(utf8ToCp850(data.cVnr)));
  }
  std::string jh1;
  if (data.oZev && data.oZev->area()) {
    auto j = data.oZev->area()->getText("JH1");
    if (j.isOk()) jh1 = *j;
  }
  SetText(kJahr, jh1.empty() ? std::to_string(today.year()) : jh1);
  SetCheck(kLtSelektion, true);
  SetCheck(kFolgeNr, true);
  SetText(kDruckDatum, today.toGerman());
  std::vector<std::string> printers;
  std::string remembered = output::GEMERKTERDRUCKER(*ctx_);
  if (!remembered.empty()) printers.push_back(remembered);
  if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  SetItems(kDrucker, printers);
  SetCurSel(kDrucker, 0);
  SetCheck(kAnsicht, true);
  SetCurSel(kEmaFormat, 0);
  SetCurSel(kRsvFormat, 0);
  ShowCtl(kArchiv, ctx_->flags.UPD16 == "J");
  historyChanged();
  typeChanged();
}

ListKind MITGLIEDSLISTE::Kind() const {
  for (const ListType& t : ListTypes())
    if (IsChecked(t.radio)) return t.kind;
  return ListKind::Members;
}

std::string MITGLIEDSLISTE::exportKey(ListKind kind) const {
  if (kind == ListKind::Ema) return "AUSGABE_EMA";
  if (kind == ListKind::Rsv) return "RSV-Ausgabedatei";
  return "Adressdatei";
}

std::string MITGLIEDSLISTE::defaultExportFile(ListKind kind) const {
  const std::string sys = shell_.Data().CSYSDIR;
  std::string def = kind == ListKind::Ema ? sys + "*.CSV" : kind == ListKind::Rsv ? sys + "DTAUS01" : "";
  return shell_.Config().data().getString("Einstellungen", exportKey(kind), def);
}

void MITGLIEDSLISTE::rememberExportFile() {
  const std::string file(trim(GetText(kDatei)));
  if (file.empty() || file == defaultExportFile(Kind())) return;
  (void)shell_.Config().data().writeString("Einstellungen", exportKey(Kind()), file);
}

void MITGLIEDSLISTE::typeChanged() {
  const ListKind kind = Kind();
  for (const OptionUse& u : OptionUses())
    Enable(u.id, std::find(u.kinds.begin(), u.kinds.end(), kind) != u.kinds.end());
  const bool notes = kind == ListKind::Notes;
  SetLabel(kFolgeNr, notes ? "Ausdruck in Folge Hinweis-Nr." : "Ausdruck in Folge Mitglieds-Nr.");
  for (int id : {kFolgeName, kFolgePlz, kFolgeStrasse}) ShowCtl(id, !notes);
  if (notes) SetCheck(kFolgeNr, true);
  Enable(kZaehlen, kind != ListKind::Places);
  if (kind != shownKind_ || GetText(kDatei).empty()) SetText(kDatei, defaultExportFile(kind));
  shownKind_ = kind;
  exportChanged();
}

void MITGLIEDSLISTE::exportChanged() { Enable(kDatei, IsChecked(kExport)); }

void MITGLIEDSLISTE::openLookup(int type, int target, const char* keyField) {
  static const fw::DbViewRegistry registry = fw::DbViewRegistry::withStandardTypes();
  fw::DBVIEW* view = fw::DBVIEW::OpenInSlot(
      shell_, shell_.SlotDialog(1), registry, shell_.Data(), this, type, {},
      [this, target, keyField](fw::DBVIEW& v) {
        fw::Value chosen = v.Field(keyField);
        SetText(target, chosen.isText() ? std::string(trim(chosen.text())) : std::string());
      },
      fw::Value(GetText(target)));
  if (view) shell_.SetSlot(1, view);
}

void MITGLIEDSLISTE::historyChanged() {
  const bool on = IsChecked(kHistorie);
  Enable(kHistorieId, on);
  Enable(kHistorieText, on);
}

ListOptions MITGLIEDSLISTE::Options() const {
  const Date today = shell_.Data().platform().now().date;
  ListOptions o;
  o.kind = Kind();
  int m = CurSel(kVerein);
  o.mandant = m >= 0 && m < static_cast<int>(mandants_.size()) ? mandants_[static_cast<size_t>(m)] : "";
  o.lOffen = IsChecked(kOffen);
  o.lKonto = IsChecked(kKonto);
  o.lTelefon = IsChecked(kTelefon);
  o.lPerson2 = IsChecked(kPerson2);
  o.lEndeBeachten = IsChecked(kEnde);
  o.lMandantBeachten = IsChecked(kMandant);
  o.lMitAdresse2P = IsChecked(kMitAdresse2P);
  o.lNur2P = IsChecked(kNur2P);
  o.lBuchen = IsChecked(kBuchen);
  o.cGebuehrKz = std::string(trim(GetText(kGebuehrKz)));
  o.cGebuehrGrund = std::string(trim(GetText(kGrund)));
  auto fee = parseGermanDecimal(trim(GetText(kGebuehr)));
  o.nGebuehr = fee ? Money::fromDecimal(*fee) : Money();
  o.dBuchung = ParseDate(GetText(kBuchDatum), today);
  o.cBuchText = GetText(kBuchText);
  o.lMitPraemien = IsChecked(kPraemien);
  o.dRsvAnfang = ParseDate(GetText(kRsvAnfang), today);
  o.dRsvEnde = ParseDate(GetText(kRsvEnde), today);
  o.nJahr = static_cast<int>(leadingInteger(GetText(kJahr)));
  o.lEinzeln = IsChecked(kErfasste) || IsChecked(kEinzeln);
  for (std::string line : split(GetText(kNummern), '\n'))
    for (const std::string& part : split(line, ','))
      if (!trim(part).empty()) o.aMitglieder.emplace_back(trim(part));
  o.cCondition = selection_->Condition();
  o.order = IsChecked(kFolgeName) ? ListOrder::Name
            : IsChecked(kFolgePlz) ? ListOrder::Postcode
            : IsChecked(kFolgeStrasse) ? ListOrder::Street
                                       : ListOrder::Number;
  o.dDruck = ParseDate(GetText(kDruckDatum), today);
  if (o.dDruck.isEmpty()) o.dDruck = today;
  o.cPrinter = GetText(kDrucker);
  o.lExport = IsChecked(kExport);
  o.cExportFile = std::string(trim(GetText(kDatei)));
  o.emaFormat = static_cast<EmaFormat>(std::max(0, CurSel(kEmaFormat)));
  o.rsvFormat = static_cast<RsvFormat>(std::max(0, CurSel(kRsvFormat)));
  o.lHistorie = IsChecked(kHistorie);
  o.cHistorieId = std::string(trim(GetText(kHistorieId)));
  o.cHistorieText = GetText(kHistorieText);
  o.lArchiv = IsChecked(kArchiv);
  o.cArchivPrinter = shell_.Config().data().getString("Einstellungen", "ExtraArchivDrucker", "");
  return o;
}

void MITGLIEDSLISTE::runList(bool countOnly) {
  if (running_) return;
  ListOptions o = Options();
  // The condition is checked before the run begins ("Prüfen" silently); the
  // notes list's condition reads the notes table and is checked by the run.
  if (!o.lEinzeln && o.kind != ListKind::Notes && !selection_->CHECKSELEKTION(false)) return;
  if (!countOnly && o.lExport) rememberExportFile();
  if (!countOnly && !o.lExport && !o.cPrinter.empty()) (void)output::MERKEDRUNAME(*ctx_, o.cPrinter);
  running_ = true;
  cancel_ = false;
  MemberListRun run(*place_, o);
  run.SetConditionFactory(SelectionConditionFactory(&ui()));
  fw::QD_PROGRESS* bar = Ctl(kFortschritt).progress.get();
  run.SetProgress([this, bar](int64_t done, int64_t total) {
    if (bar) {
      if (bar->nGesamt() != total) bar->SetGesamt(total);
      bar->Progress(done);
    }
    return !cancel_ && !(bar && bar->lEsc);
  });
  run.SetCounterDisplay([this](const ListCounters& c) {
    SetText(kGefunden, std::to_string(c.found));
    SetText(kGelesen, std::to_string(c.read));
  });
  {
    fw::AppLock lock(app());
    last_ = countOnly ? run.Count() : run.Start();
  }
  SetText(kGefunden, std::to_string(last_.counters.found));
  SetText(kGelesen, std::to_string(last_.counters.read));
  running_ = false;
}

void MITGLIEDSLISTE::OnCommand(int id, int notifyCode) {
  if (selection_->OnCommand(id, notifyCode)) return;
  if (notifyCode == fw::BN_CLICKED) {
    if (ListTypeByRadio(id)) {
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
        if (!running_) Cancel();
        return;
      case kExport:
      case kAnsicht: exportChanged(); return;
      case kHistorie: historyChanged(); return;
      // The fees (dues classes of kind "G") and the fee reasons ("NFRG").
      case kGebuehrKzPicker: openLookup(14, kGebuehrKz, "KLASSE"); return;
      case kGrundPicker: openLookup(19, kGrund, "TABNR"); return;
      default: break;
    }
  }
  QD_WDIALOG::OnCommand(id, notifyCode);
}

}  // namespace zev::lists
