#include "lists/MemberDataExportDialog.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "data/KeptPosition.h"
#include "framework/Application.h"
#include "framework/BrowseGrid.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/ProgressBar.h"
#include "framework/TableViewDialog.h"
#include "lists/DataExportColumns.h"
#include "output/MandantNames.h"
#include "output/OutputChoice.h"
#include "output/WorkstationReportContext.h"
#include "selection/QueryStore.h"

namespace zev::lists {
namespace {

namespace fs = std::filesystem;

// The table views the dialog opens: the stored conditions and field lists.
const fw::DbViewRegistry& tableViews() {
  static const fw::DbViewRegistry registry = fw::DbViewRegistry::withStandardTypes();
  return registry;
}

constexpr int kStoredFieldLists = 22;  // QUERIES rows of type "1"
constexpr char kFieldListType = '1';

std::string trimmedText(xbase::WorkArea& a, const char* field) { return std::string(trim(a.getText(field).valueOr(""))); }

// The clerk's export file: the text of the TABELLE row "EXPO" + clerk code.
std::string clerkExportFile(data::AppData& data, const std::string& clerk) {
  if (trim(clerk).empty()) return {};
  auto t = data::SharedTable::open(data.session(), (fs::path(data.DPFAD) / "TABELLE").string());
  if (!t || !t->lOK || !t->area()) return {};
  std::string file;
  {
    xbase::WorkArea& a = *t->area();
    data::KeptPosition kept(a);
    if (a.setOrder("ITYP").isOk()) {
      auto f = a.seek(xbase::SeekKey::ofText(utf8ToCp850("EXPO" + padRight(std::string(trim(clerk)), 5))));
      if (f.isOk() && *f) file = std::string(trimRight(a.getText("TABTEXT").valueOr("")));
    }
  }
  t->release();
  return file;
}

}  // namespace

MemberDataExportDialog::MemberDataExportDialog(fw::Application& app)
    : Dialog(app, "DIALOG_64"),
      shell_(dynamic_cast<fw::ProgramShell&>(app)),
      program_(dynamic_cast<common::ProgramContext&>(app)),
      picked_(*this, shell_.data(), {.browse = kMitglieder, .entry = kNummer, .count = kAnzahl}, "Hinweis"),
      debits_(*this, shell_.data(), {.browse = kRueckListe, .entry = kRueckNummer}) {
  setCaptionText("Export Daten");
  data::AppData& data = shell_.data();
  ctx_ = output::workstationReportContext(data, program_.userNumber(), [this] { this->app().localExec(); }, {});
  const std::string tabNr = program_.userNumber().empty() ? "01" : program_.userNumber();
  place_ = std::make_unique<ListRunPlace>(
      ListRunPlace{data.session(), *ctx_, program_.tableFacts(), fs::path(data.DPFAD), ctx_->workDir, tabNr, {}, {}});
  place_->askExportPassword = [this] { return shell_.askPassword(1, "Datenexport", this); };
  place_->idle = [this] { this->app().localExec(); };
  selection_ = std::make_unique<selection::SelectionPage>(*this, selection::SelectionPageOptions{data, &tableViews()});
}

MemberDataExportDialog::~MemberDataExportDialog() { selection_.reset(); }

void MemberDataExportDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kVerein, "Verein", 40);
  auto& ex = d.page(1000, "Export");
  auto& folge = ex.group(1009, "Reihenfolge");
  folge.row().radio(kFolgeNr, "Export in Folge Mitglieds-Nr.", 1).radio(kFolgeName, "Export in Folge Name", 1);
  folge.row().radio(kFolgeStrasse, "Export in Folge Straße", 1).radio(kFolgePlz, "Export in Folge PLZ", 1);
  ex.row().check(kAnsi, "Windows-Zeichensatz (ANSI)").check(kAuffuellen, "Datenfelder mit Leerzeichen auffüllen");
  ex.row().edit(kTrennzeichen, "Trennzeichen zw. Daten", 3, 3);
  ex.row().edit(kDatei, "Verzeichnis, Exportdatei", 60, 250);
  ex.row().radio(kExportieren, "Daten exportieren", 2).radio(kAnsicht, "Ansicht zur Probe", 2)
      .combo(kDrucker, "Drucker", 30);
  ex.row().text(kZaehler, "Datensätze", 8);
  ex.row().progress(kFortschritt, "", 50);
  ex.row().button(kStart, "Start").button(kAbbrechen, "Abbrechen").button(kSchliessen, "Schließen");

  auto& sel = d.page(2000, "Selektion");
  sel.row().radio(kErfasste, "bereits erfasste Mitgl.", 3).radio(kEinzeln, "Mitglieder einzeln", 3);
  sel.row().radio(kRueckLs, "Mitglieder lt. Rück-LS", 3).radio(kLtSelektion, "Mitglieder lt. Selektion", 3);
  sel.row().radio(kZufall, "per Zufallszahl", 3).number(kZufallAnzahl, "Anzahl", "99999");
  sel.row().masked(kNummer, "Mitglieds-Nr.", program_.memberNumberPicture(), 14).button(kHinzufuegen, "&Hinzufügen")
      .text(kAnzahl, "", 24);
  sel.row().browse(kMitglieder, "", 90, 5);
  sel.row().masked(kRueckNummer, "Mitgl.Nr. Rück-LS", program_.memberNumberPicture(), 14)
      .button(kAlleWaehlen, "Alle wählen");
  sel.row().browse(kRueckListe, "", 90, 4);
  selection_->declareInto(sel);

  auto& fe = d.page(kFelderSeite, "Datenfelder");
  fe.row().browse(kFelder, "Datenbankfelder", 90, 12);
  fe.row().text(kFelderAnzahl, "gewählte Felder", 6);
  fe.row().memo(kFeldliste, "Feldliste", 90, 3);
  fe.row().edit(kListenName, "Name Feldliste", 25, selection::kQueryNameLength).button(kLaden, "Laden")
      .button(kSpeichern, "Speichern");
}

void MemberDataExportDialog::makeFieldBrowse() {
  data::AppData& data = shell_.data();
  if (!data.oMITGLDF || !data.oMITGLDF->area()) return;
  using C = fw::BrowseColumn;
  std::vector<C> cols = {C::field("FIELD_NAME", "Feld", 90), C::field("FIELD_TYPE", "Typ", 35),
                         C::field("FIELD_LEN", "Länge", 45, 'N'), C::field("BEDEUTUNG", "Bedeutung", 230),
                         C::field("DBFNAME", "Datenbank", 80)};
  fw::BrowseGrid* g = newBrowse(kFelder, data.oMITGLDF->area(), std::move(cols), "DATENEXPORT_FELDER", 0, 0,
                                fw::BrowseGrid::kMultipleSelection);
  if (!g) return;
  g->bSetSelection = [this](int64_t record) {
    return std::any_of(fields_.begin(), fields_.end(), [record](const auto& f) { return f.first == record; });
  };
  g->bSelectChange = [this](int, int64_t record, bool on) { fieldMarked(record, on); };
}

void MemberDataExportDialog::onInitDialog() {
  picked_.makeBrowse({fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 85),
                      fw::BrowseColumn::computed("Name Mitglied", 170,
                                                 [](xbase::WorkArea& a) -> fw::Value {
                                                   return fw::Value(trimmedText(a, "NAME") + ", " +
                                                                    trimmedText(a, "VNAME"));
                                                 }),
                      fw::BrowseColumn::field("ENDEM", "Ende Mitgliedschaft", 80, 'D'),
                      fw::BrowseColumn::field("STRASSE", "Strasse", 130), fw::BrowseColumn::field("PLZ", "PLZ", 45),
                      fw::BrowseColumn::field("ORT", "Ort", 95)},
                     "DATENEXPORT_EINZELN");
  debits_.makeBrowse("DATENEXPORT_RUECKLS");
  makeFieldBrowse();
  selection_->onInitDialog();
  Dialog::onInitDialog();
  data::AppData& data = shell_.data();
  output::MandantNames sections = output::mandantNames(data, program_.mandants());
  mandants_ = sections.codes;
  setItems(kVerein, sections.names);
  int pos = 0;
  for (size_t i = 0; i < mandants_.size(); ++i)
    if (!mandants_[i].empty() && !program_.currentMember().empty() && program_.currentMember()[0] == mandants_[i][0])
      pos = static_cast<int>(i);
  setCurSel(kVerein, pos);
  enable(kVerein, mandants_.size() > 1);

  setCheck(kFolgeNr, true);
  setCheck(kAnsi, true);
  setCheck(kAuffuellen, true);
  setText(kTrennzeichen, ";");
  std::string file = clerkExportFile(data, ctx_->cSb);
  if (file.empty()) file = (fs::path(ctx_->workDir) / "export.csv").string();
  setText(kDatei, file);
  std::vector<std::string> printers;
  std::string remembered = output::rememberedPrinter(*ctx_);
  if (!remembered.empty()) printers.push_back(remembered);
  if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  setItems(kDrucker, printers);
  setCurSel(kDrucker, 0);
  setCheck(kExportieren, true);
  setCheck(kLtSelektion, true);
  setText(kZufallAnzahl, "0");
  enable(kAbbrechen, false);
  debits_.scope(mandants_.size() > 1 ? mandant() : std::string());
  sourceChanged();
  showFieldCount();
}

std::string MemberDataExportDialog::mandant() const {
  int m = curSel(kVerein);
  return m >= 0 && m < static_cast<int>(mandants_.size()) ? mandants_[static_cast<size_t>(m)] : "";
}

void MemberDataExportDialog::sourceChanged() {
  if (isChecked(kErfasste)) picked_.takePool(program_.memberPool());
  picked_.enable(isChecked(kErfasste) || isChecked(kEinzeln));
  enable(kHinzufuegen, isChecked(kErfasste) || isChecked(kEinzeln));
  const bool debits = isChecked(kRueckLs);
  debits_.enable(debits);
  enable(kAlleWaehlen, debits);
  enable(kZufallAnzahl, isChecked(kZufall));
  picked_.show();
}

void MemberDataExportDialog::fieldMarked(int64_t record, bool on) {
  std::erase_if(fields_, [record](const auto& f) { return f.first == record; });
  if (on) {
    xbase::WorkArea* a = shell_.data().oMITGLDF ? shell_.data().oMITGLDF->area() : nullptr;
    if (!a) return;
    std::string entry;
    {
      data::KeptPosition kept(*a);
      if (a->goTo(static_cast<uint32_t>(record)).isOk() && !a->eof())
        entry = fieldListEntryOf(trimmedText(*a, "DBFNAME"), trimmedText(*a, "FIELD_NAME"));
    }
    if (!entry.empty()) fields_.emplace_back(record, entry);
  }
  std::vector<std::string> entries;
  for (const auto& f : fields_) entries.push_back(f.second);
  fillingList_ = true;
  setText(kFeldliste, joinFieldList(entries, getText(kTrennzeichen)));
  fillingList_ = false;
  showFieldCount();
}

void MemberDataExportDialog::fieldListEdited() {
  if (fillingList_) return;
  // Emptied: the marks in the field browse go as well.
  if (trim(getText(kFeldliste)).empty() && !fields_.empty()) {
    fields_.clear();
    if (fw::BrowseGrid* g = browse(kFelder)) g->refreshPage();
  }
  showFieldCount();
}

void MemberDataExportDialog::showFieldCount() {
  setText(kFelderAnzahl, std::to_string(parseFieldList(getText(kFeldliste), getText(kTrennzeichen)).size()));
}

void MemberDataExportDialog::saveFieldList() {
  data::AppData& data = shell_.data();
  const std::string name(trim(getText(kListenName)));
  if (name.empty()) {
    ui().info("Hinweis", "Name der Feldliste fehlt.");
    return;
  }
  if (trim(getText(kFeldliste)).empty()) {
    ui().info("Hinweis", "Keine Datenbankfelder gewählt");
    return;
  }
  if (!data.oQuery) return;
  selection::QueryStore store(*data.oQuery, ui());
  (void)store.saveQuery(kFieldListType, name, getText(kFeldliste), data.cUserid, data.platform().today());
}

fw::TableViewDialog* MemberDataExportDialog::storedFieldLists() {
  return dynamic_cast<fw::TableViewDialog*>(app().dialog(storedView_));
}

void MemberDataExportDialog::openStoredFieldLists() {
  data::AppData& data = shell_.data();
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      app(), storedFieldLists(), tableViews(), data, this, kStoredFieldLists, {}, [this](fw::TableViewDialog& v) {
        const fw::Value name = v.field("QNAME");
        if (!name.isText() || !shell_.data().oQuery) return;
        selection::QueryStore store(*shell_.data().oQuery, ui());
        auto list = store.condition(kFieldListType, name.text());
        if (!list || !*list) return;
        fields_.clear();
        if (fw::BrowseGrid* g = browse(kFelder)) g->refreshPage();
        setText(kListenName, trimRight(name.text()));
        fillingList_ = true;
        setText(kFeldliste, **list);
        fillingList_ = false;
        showFieldCount();
      });
  storedView_ = view ? view->hwnd() : fw::kNoWindow;
}

DataExportOptions MemberDataExportDialog::options() const {
  DataExportOptions o;
  o.mandant = mandants_.size() > 1 ? mandant() : std::string();
  o.order = isChecked(kFolgeName)      ? ListOrder::Name
            : isChecked(kFolgeStrasse) ? ListOrder::Street
            : isChecked(kFolgePlz)     ? ListOrder::Postcode
                                       : ListOrder::Number;
  o.ansi = isChecked(kAnsi);
  o.padded = isChecked(kAuffuellen);
  o.separator = getText(kTrennzeichen);
  o.cFile = std::string(trim(getText(kDatei)));
  o.fieldList = getText(kFeldliste);
  if (isChecked(kErfasste) || isChecked(kEinzeln)) {
    o.members = DataExportOptions::Members::Picked;
    o.aMitglieder = picked_.members();
  } else if (isChecked(kRueckLs)) {
    o.members = DataExportOptions::Members::ReturnedDebits;
    o.aMitglieder = debits_.memberNumbers();
  } else if (isChecked(kZufall)) {
    o.members = DataExportOptions::Members::Random;
    const int64_t n = leadingInteger(trim(getText(kZufallAnzahl)));
    o.randomCount = n > 0 ? static_cast<size_t>(n) : 0;
  }
  o.cCondition = selection_->condition();
  o.preview = isChecked(kAnsicht);
  o.printer = getText(kDrucker);
  return o;
}

void MemberDataExportDialog::runningState(bool running) {
  for (int id : {kStart, kSchliessen}) enable(id, !running);
  enable(kVerein, !running && mandants_.size() > 1);
  enable(kAbbrechen, running);
}

void MemberDataExportDialog::runExport() {
  if (running_) return;
  DataExportOptions o = options();
  // Wrong entries are named before anything is asked or written.
  if (parseFieldList(o.fieldList, o.separator).empty()) {
    ui().info("Hinweis", "Keine Datenbankfelder gewählt");
    setActivePage(kFelderSeite);
    return;
  }
  const bool byCondition =
      o.members == DataExportOptions::Members::Condition || o.members == DataExportOptions::Members::Random;
  if (byCondition && !trim(o.cCondition).empty() && !selection_->checkSelection(false)) {
    setActivePage(2000);
    return;
  }
  running_ = true;
  cancel_ = false;
  runningState(true);
  MemberDataExport run(*place_, o);
  fw::ProgressBar* bar = control(kFortschritt).progress.get();
  if (bar) bar->setTotal(0);
  run.setProgress([this, bar](int64_t done, int64_t total) {
    if (bar) {
      if (bar->total() != total) bar->setTotal(total);
      bar->advanceTo(done);
    }
    setText(kZaehler, std::to_string(done));
    return !cancel_ && !(bar && bar->lEsc);
  });
  {
    fw::AppLock lock(app());
    last_ = run.start();
  }
  running_ = false;
  runningState(false);
  setText(kZaehler, std::to_string(last_.lines));
  if (bar && last_.ok()) {
    // Fewer than 50 members never moved the bar: it shows the end all the same.
    if (bar->total() <= 0) bar->setTotal(std::max<int64_t>(last_.lines, 1));
    bar->advanceTo(bar->total());
  }
  // Members picked or drawn here join the program's member pool.
  if (last_.ok() && o.members != DataExportOptions::Members::Condition) program_.addToMemberPool(last_.exported);
}

void MemberDataExportDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) return;
  if (id == kFeldliste && notifyCode == fw::EN_CHANGE) {
    fieldListEdited();
    return;
  }
  if (id == kRueckNummer && notifyCode == fw::EN_CHANGE) {
    debits_.seekTyped(mandants_.size() > 1 ? mandant() : std::string());
    return;
  }
  if (id == kVerein && notifyCode == fw::CBN_SELCHANGE) {
    picked_.clear();
    debits_.clear();
    debits_.scope(mandants_.size() > 1 ? mandant() : std::string());
    return;
  }
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kFelderSeite:
        // The field list is split at the separator: without one there is no list.
        if (getText(kTrennzeichen).empty()) {
          ui().info("Hinweis", "Kein Trennungszeichen gewählt");
          setActivePage(1000);
          return;
        }
        break;
      case kStart: runExport(); return;
      case kAbbrechen: cancel_ = true; return;
      case kSchliessen:
        if (!running_) cancel();
        return;
      case kHinzufuegen: picked_.addTyped(); return;
      case kAlleWaehlen: debits_.selectReturned(mandants_.size() > 1 ? mandant() : std::string()); return;
      case kErfasste:
      case kEinzeln:
      case kRueckLs:
      case kLtSelektion:
      case kZufall: sourceChanged(); return;
      case kLaden: openStoredFieldLists(); return;
      case kSpeichern: saveFieldList(); return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

}  // namespace zev::lists
