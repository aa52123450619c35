#include "letters/dialog/LetterDialog.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/MainWindow.h"
#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/DialogLayout.h"
#include "framework/EditPicker.h"
#include "framework/MaskedField.h"
#include "framework/ProgressBar.h"
#include "common/ProgramContext.h"
#include "letters/dialog/DialogReportContext.h"
#include "letters/dialog/EventKindDialog.h"
#include "letters/dialog/MailingRegistration.h"
#include "output/WorkstationReportContext.h"
#include "letters/dialog/TextBlockDialog.h"
#include "output/MandantNames.h"
#include "lists/PickedMembers.h"
#include "lists/SelectionCondition.h"
#include "output/OutputChoice.h"
#include "base/Trimmed.h"

namespace zev::letters {
namespace {

namespace fs = std::filesystem;

// The view types the dialog opens: text blocks (15), the event catalogue
// (66) and the stored conditions.
// The text-block view and the event catalogue change, add and delete rows
// with their editors.
const fw::DbViewRegistry& tableViews() {
  static const fw::DbViewRegistry registry = [] {
    fw::DbViewRegistry r = fw::DbViewRegistry::withStandardTypes();
    TextBlockDialog::registerMaintenance(r);
    EventKindDialog::registerMaintenance(r);
    return r;
  }();
  return registry;
}

constexpr int kTextBlockView = 15;
constexpr int kEventView = 66;

Date parseDate(const std::string& text, Date today) {
  auto d = Date::parseGerman(trim(text), today.year());
  return d ? *d : Date();
}

}  // namespace

LetterDialog::LetterDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure)
    : Dialog(app, "DIALOG_61"),
      shell_(dynamic_cast<fw::ProgramShell&>(app)),
      program_(dynamic_cast<common::ProgramContext&>(app)),
      picked_(*this, shell_.data(), {.browse = kMitglieder, .entry = kNummern, .count = kAnzahl}, "Hinweis"),
      debits_(*this, shell_.data(), {.browse = kRueckListe, .entry = kRueckNummer}) {
  setCaptionText("Brief an Mitglieder");
  ctx_ = output::workstationReportContext(
      shell_.data(), program_.userNumber(), [this] { this->app().localExec(); },
      configure);
  place_ = dialogRunPlace(shell_, *this, *ctx_);
  data::AppData& data = shell_.data();
  selection_ = std::make_unique<selection::SelectionPage>(*this, selection::SelectionPageOptions{data, &tableViews()});
}

LetterDialog::~LetterDialog() = default;

void LetterDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kVerein, "Verein", 40);
  auto& typ = d.page(1000, "Brieftyp");
  auto& art = typ.group(1010, "Brieftyp");
  for (const LetterType& t : letterTypes()) art.row().radio(t.radio, t.caption, 1);
  auto& opt = typ.group(1020, "Optionen");
  opt.row().date(kAustritteBis, "Austritte bis zum");
  opt.row().date(kBestaetigt, "Kündigung bestätigt am");
  opt.row().check(kEnde, "Ende Mitgliedschaft beachten");
  opt.row().check(kMandant, "Abgrenzung Verein beachten");
  typ.row().text(kZaehler1, "Kontrollsätze", 8);
  typ.row().progress(kFortschritt, "", 50);
  typ.row().button(kStart, "Start").button(kAbbrechen1, "Abbrechen").button(kSchliessen1, "Schließen");

  auto& sel = d.page(2000, "Selektion");
  sel.row().radio(kErfasste, "bereits erfasste Mitgl.", 3).radio(kEinzeln, "Mitglieder einzeln", 3);
  sel.row().radio(kRueckLs, "Mitglieder lt. Rück-LS", 3).radio(kLtSelektion, "Mitglieder lt. Selektion", 3);
  sel.row().masked(kNummern, "Mitglieds-Nr.", program_.memberNumberPicture(), 14).button(kHinzufuegen, "&Hinzufügen")
      .text(kAnzahl, "", 24);
  sel.row().browse(kMitglieder, "", 90, 6);
  sel.row().masked(kRueckNummer, "Mitgl.Nr. Rück-LS", program_.memberNumberPicture(), 14)
      .button(kAlleWaehlen, "Alle wählen");
  sel.row().browse(kRueckListe, "", 90, 5);
  selection_->declareInto(sel);

  auto& dr = d.page(3000, "Drucken");
  auto& folge = dr.group(3010, "Reihenfolge");
  folge.row().radio(kFolgeNr, "Ausdruck in Folge Mitglieds-Nr.", 4).radio(kFolgeName, "Ausdruck in Folge Name", 4);
  folge.row().radio(kFolgeStrasse, "Ausdruck in Folge Straße", 4).radio(kFolgePlz, "Ausdruck in Folge PLZ", 4);
  auto& text = dr.group(3030, "Text");
  text.row().edit(kTextBlock, "Textbaustein", 3, 3).picker(kTextPicker);
  text.row().number(kLeerzeilen, "Leerzeilen oberer Rand", "99").number(kRand, "Linker Rand", "99");
  text.row().date(kDruckDatum, "Druckdatum").check(kNur2P, "nur Anschrift 2. Person drucken");
  auto& aus = dr.group(3039, "Ausgabe");
  aus.row().combo(kDrucker, "Drucker", 36);
  aus.row().radio(kAnsicht, "Ansicht - Ausdruck", 5).radio(kExport, "Liste exportieren", 5);
  aus.row().check(kPdfJeMitglied, "Brief pro Mitglied als PDF erzeugen").check(kArchiv, "Archivieren");
  aus.row().check(kPdfMail, "PDF-Dateien per Email versenden");
  aus.row().edit(kDatei, "Datei / Ordner", 50, 250);
  auto& his = dr.group(3079, "Historie");
  his.row().check(kHistorie, "Daten für Historie speichern");
  his.row().edit(kHistorieId, "Historie-ID", 4, 4).picker(kHistoriePicker).edit(kHistorieText, "Bemerkung", 40, 40);
  dr.row().text(kZaehler3, "Briefe", 8);
  dr.row().button(kKontrollliste, "Kontrollliste").button(kBrief, "Brief").button(kAbbrechen3, "Abbrechen")
      .button(kSchliessen3, "Schließen");
}

void LetterDialog::onInitDialog() {
  // 2201: the members; the picked ones are drawn selected, Space or a
  // Ctrl-click marks a member or takes the mark away.
  picked_.makeBrowse({fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 90),
                      fw::BrowseColumn::computed("Name Mitglied", 220,
                                                 [](xbase::WorkArea& a) -> fw::Value {
                                                   return fw::Value(trimmed(a.getText("NAME").valueOr("")) + ", " +
                                                                    trimmed(a.getText("VNAME").valueOr("")));
                                                 }),
                      fw::BrowseColumn::field("ENDEM", "Ende Mitglieds.", 90, 'D'),
                      fw::BrowseColumn::field("KUEDATOK", "bestätigt am", 90, 'D')},
                     "BRIEF_EINZELN");
  // 2210: the returned debits of the mandant; the marked ones are taken.
  debits_.makeBrowse("BRIEF_RUECKLS");
  selection_->onInitDialog();
  Dialog::onInitDialog();
  data::AppData& data = shell_.data();
  const Date today = data.platform().now().date;
  output::MandantNames sections = output::mandantNames(data, program_.mandants());
  mandants_ = sections.codes;
  const std::vector<std::string>& names = sections.names;
  setItems(kVerein, names);
  setCurSel(kVerein, 0);
  enable(kVerein, mandants_.size() > 1);
  showControl(kMandant, mandants_.size() > 1);

  int jh1 = today.year();
  if (data.oZev && data.oZev->area()) {
    auto j = data.oZev->area()->getText("JH1");
    if (j.isOk() && leadingInteger(trim(*j)) > 1900) jh1 = static_cast<int>(leadingInteger(trim(*j)));
  }
  setText(kAustritteBis, Date::fromYmd(jh1, 12, 31).toGerman());
  setText(kBestaetigt, today.toGerman());
  setText(kDruckDatum, today.toGerman());
  setCheck(letterTypes().front().radio, true);
  setCheck(kLtSelektion, true);
  setCheck(kFolgeNr, true);
  setCheck(kAnsicht, true);
  std::vector<std::string> printers;
  std::string remembered = output::rememberedPrinter(*ctx_);
  if (!remembered.empty()) printers.push_back(remembered);
  if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  setItems(kDrucker, printers);
  setCurSel(kDrucker, 0);
  setText(kDatei, shell_.config().data().getString("Einstellungen", "ExportBrief", ""));
  showControl(kArchiv, ctx_->flags.UPD16 == "J");
  // Without e-mail ([Einstellungen] Emailversand=0) the PDFs are only made.
  auto* main = dynamic_cast<app::MainWindow*>(&app());
  showControl(kPdfMail, main && main->NMAILVERSAND != 0);
  enable(kAbbrechen1, false);
  enable(kAbbrechen3, false);
  scopeReturnedDebits();
  typeChanged();
  sourceChanged();
  outputChanged();
  historyChanged();
}

LetterKind LetterDialog::kind() const {
  for (const LetterType& t : letterTypes())
    if (isChecked(t.radio)) return t.kind;
  return LetterKind::Resignation;
}

void LetterDialog::typeChanged() {
  const LetterType& t = letterTypeOf(kind());
  const bool serial = t.kind == LetterKind::Serial;
  enable(kEnde, serial);
  enable(kMandant, serial);
  enable(kAustritteBis, !serial);
  enable(kBestaetigt, !serial);
  // The type's remembered text block, top lines and margin.
  LetterSettings s;
  data::AppData& data = shell_.data();
  if (xbase::WorkArea* zev = data.oZevstam2 ? data.oZevstam2->area() : nullptr) {
    int m = curSel(kVerein);
    std::string mandant = m >= 0 && m < static_cast<int>(mandants_.size()) ? mandants_[static_cast<size_t>(m)] : "";
    auto f = zev->seek(xbase::SeekKey::ofText(utf8ToCp850(data.cVnr + mandant)));
    if (f.isOk() && *f) {
      auto v = zev->getText(t.settingsField);
      if (v.isOk()) s = parseLetterSettings(*v);
    }
  }
  setText(kTextBlock, s.textBlock);
  setText(kLeerzeilen, std::to_string(s.topLines));
  setText(kRand, std::to_string(s.margin));
}

void LetterDialog::sourceChanged() {
  const bool picked = isChecked(kErfasste) || isChecked(kEinzeln);
  // "bereits erfasste Mitgl." takes over the member pool of this program
  // run (for example the members a direct-debit run names for the
  // pre-notification), after the numbers already typed.
  if (isChecked(kErfasste)) picked_.takePool(program_.memberPool());
  picked_.enable(picked);
  enable(kHinzufuegen, picked);
  debits_.enable(isChecked(kRueckLs));
  enable(kAlleWaehlen, isChecked(kRueckLs));
  picked_.show();
}

void LetterDialog::scopeReturnedDebits() { debits_.scope(mandants_.size() > 1 ? options().mandant : std::string()); }

void LetterDialog::outputChanged() {
  const bool pdfs = isChecked(kPdfJeMitglied);
  enable(kDatei, pdfs || isChecked(kExport));
  enable(kPdfMail, pdfs);
  setLabel(kZaehler3, pdfs ? "Erzeugte PDF-Dateien" : "Briefe");
}

void LetterDialog::historyChanged() {
  const bool on = isChecked(kHistorie);
  for (int id : {kHistorieId, kHistoriePicker, kHistorieText}) enable(id, on);
}

void LetterDialog::openLookup(int type, int target, const char* keyField) {
  fw::pickIntoEdit(shell_, *this, tableViews(), type, target, keyField);
}

LetterOptions LetterDialog::options() const {
  const Date today = shell_.data().platform().now().date;
  LetterOptions o;
  o.kind = kind();
  int m = curSel(kVerein);
  o.mandant = m >= 0 && m < static_cast<int>(mandants_.size()) ? mandants_[static_cast<size_t>(m)] : "";
  o.dAustritteBis = parseDate(getText(kAustritteBis), today);
  o.dBestaetigt = parseDate(getText(kBestaetigt), today);
  o.lEndeBeachten = isChecked(kEnde);
  o.lMandantBeachten = isChecked(kMandant);
  o.source = isChecked(kRueckLs)     ? LetterSource::ReturnedDebits
             : isChecked(kLtSelektion) ? LetterSource::Selection
                                       : LetterSource::Picked;
  o.aMitglieder = picked_.members();
  o.aRueckLs = debits_.records();
  o.cCondition = selection_->condition();
  o.order = isChecked(kFolgeName)      ? lists::ListOrder::Name
            : isChecked(kFolgeStrasse) ? lists::ListOrder::Street
            : isChecked(kFolgePlz)     ? lists::ListOrder::Postcode
                                       : lists::ListOrder::Number;
  o.cTextBlock = std::string(trim(getText(kTextBlock)));
  o.nTopLines = static_cast<int>(leadingInteger(trim(getText(kLeerzeilen))));
  o.nMargin = static_cast<int>(leadingInteger(trim(getText(kRand))));
  o.dDruck = parseDate(getText(kDruckDatum), today);
  if (o.dDruck.isEmpty()) o.dDruck = today;
  o.cPrinter = getText(kDrucker);
  o.lExport = isChecked(kExport);
  o.lPdfPerMember = isChecked(kPdfJeMitglied);
  const fw::Control* mail = findControl(kPdfMail);
  o.lPdfMail = o.lPdfPerMember && mail && mail->visible && mail->checked;
  o.cFile = std::string(trim(getText(kDatei)));
  o.lSecondPersonOnly = isChecked(kNur2P);
  o.lHistorie = isChecked(kHistorie);
  o.cHistorieId = std::string(trim(getText(kHistorieId)));
  o.cHistorieText = getText(kHistorieText);
  o.lArchiv = isChecked(kArchiv);
  o.cArchivPrinter = shell_.config().data().getString("Einstellungen", "ExtraArchivDrucker", "");
  return o;
}

void LetterDialog::runningState(bool running) {
  for (int id : {kStart, kSchliessen1, kKontrollliste, kBrief, kSchliessen3}) enable(id, !running);
  enable(kVerein, !running && mandants_.size() > 1);
  enable(kAbbrechen1, running);
  enable(kAbbrechen3, running);
}

void LetterDialog::run(Stage stage) {
  if (running_) return;
  LetterOptions o = options();
  if (stage == Stage::Build && o.source == LetterSource::Selection && !selection_->checkSelection(false)) return;
  // Members picked here join the program's member pool.
  if (stage == Stage::Build && o.source == LetterSource::Picked) program_.addToMemberPool(o.aMitglieder);
  if (stage != Stage::Build && (o.lExport || o.lPdfPerMember) && !o.cFile.empty())
    (void)shell_.config().data().writeString("Einstellungen", "ExportBrief", o.cFile);
  if (stage != Stage::Build && !o.lExport && !o.cPrinter.empty()) (void)output::rememberPrinter(*ctx_, o.cPrinter);
  running_ = true;
  cancel_ = false;
  runningState(true);
  LetterRun run(*place_, o);
  run.setConditionFactory(lists::selectionConditionFactory(&ui()));
  fw::ProgressBar* bar = control(kFortschritt).progress.get();
  const int counter = stage == Stage::Build ? kZaehler1 : kZaehler3;
  run.setProgress([this, bar, counter](int64_t done, int64_t total) {
    if (bar) {
      if (bar->total() != total) bar->setTotal(total);
      bar->advanceTo(done);
    }
    setText(counter, std::to_string(done));
    return !cancel_ && !(bar && bar->lEsc);
  });
  // The PDFs to be mailed are handed over once the run has let go of the
  // program, so the mailing dialog opens usable.
  std::optional<std::pair<output::PdfRun, fs::path>> toMail;
  run.setPdfMail([&toMail](const output::PdfRun& pdfs, const fs::path& folder) { toMail.emplace(pdfs, folder); });
  {
    fw::AppLock lock(app());
    last_ = stage == Stage::Build ? run.build() : stage == Stage::ControlList ? run.controlList() : run.print();
  }
  if (stage == Stage::Build) setText(kZaehler1, std::to_string(last_.written));
  else if (stage == Stage::Letters)
    setText(kZaehler3, std::to_string(o.lPdfPerMember ? static_cast<int64_t>(last_.pdfs.size()) : last_.written));
  running_ = false;
  runningState(false);
  if (toMail)
    if (auto* main = dynamic_cast<app::MainWindow*>(&app())) (void)mailPdfs(*main, toMail->first, toMail->second);
}

void LetterDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) return;
  if (id == kRueckNummer && notifyCode == fw::EN_CHANGE) {
    debits_.seekTyped(options().mandant);
    return;
  }
  if (notifyCode == fw::BN_CLICKED) {
    if (letterTypeByRadio(id)) {
      typeChanged();
      return;
    }
    switch (id) {
      case kStart: run(Stage::Build); return;
      case kHinzufuegen: picked_.addTyped(); return;
      case kAlleWaehlen: debits_.selectSlot(mandants_.size() > 1 ? options().mandant : std::string()); return;
      case kKontrollliste: run(Stage::ControlList); return;
      case kBrief: run(Stage::Letters); return;
      case kAbbrechen1:
      case kAbbrechen3: cancel_ = true; return;
      case kSchliessen1:
      case kSchliessen3:
        if (!running_) cancel();
        return;
      case kErfasste:
      case kEinzeln:
      case kRueckLs:
      case kLtSelektion: sourceChanged(); return;
      case kAnsicht:
      case kExport:
      case kPdfJeMitglied: outputChanged(); return;
      case kHistorie: historyChanged(); return;
      case kTextPicker: openLookup(kTextBlockView, kTextBlock, "TXTNR"); return;
      case kHistoriePicker: openLookup(kEventView, kHistorieId, "ID"); return;
      default: break;
    }
  }
  if (id == kVerein && notifyCode == fw::CBN_SELCHANGE) {
    picked_.clear();
    debits_.clear();
    scopeReturnedDebits();
    typeChanged();
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

}  // namespace zev::letters
