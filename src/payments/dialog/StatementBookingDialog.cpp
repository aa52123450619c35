#include "payments/dialog/StatementBookingDialog.h"

#include <filesystem>

#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/Commands.h"
#include "common/ProgramContext.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseGrid.h"
#include "framework/ProgressBar.h"
#include "output/OutputChoice.h"
#include "output/WorkstationReportContext.h"
#include "payments/booking/BazLookup.h"
#include "payments/booking/ManualAssignment.h"
#include "payments/booking/MemberIndex.h"
#include "payments/booking/PayerAccounts.h"
#include "payments/booking/PaymentMatcher.h"
#include "payments/booking/PaymentRoutes.h"
#include "payments/booking/StatementRow.h"
#include "payments/booking/StatementTableCheck.h"
#include "payments/dialog/StatementProtocolPrint.h"
#include "payments/statements/StatementReader.h"

namespace zev::payments {
namespace {

constexpr const char* kTitle = "Buchen mit MT940 Format";
constexpr const char* kFileKey = "BUCHEN_MT940";
constexpr const char* kNotMarked =
    "Die Zahlung ist gebucht, der Kontoauszugsumsatz konnte aber nicht als gebucht markiert werden.";

StatementBookingDialog::ExpectedPaymentSource& source() {
  static StatementBookingDialog::ExpectedPaymentSource s;
  return s;
}

std::string field(xbase::WorkArea& a, const char* name) { return std::string(trim(a.getText(name).valueOr(""))); }

bool isPattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The expected transfers of the reminder and invoice runs (BAZ), held open
// as long as a copy of the look-up lives.
struct HeldExpectedPayments {
  data::SharedTable::Ptr table;
  ~HeldExpectedPayments() {
    if (table) table->release();
  }
};

// The look-ups of the statement booking over BAZ of the data set.
booking::ExpectedPaymentLookup expectedPaymentsOf(app::MainWindow& zev) {
  data::AppData& d = zev.data();
  auto held = std::make_shared<HeldExpectedPayments>();
  held->table = data::SharedTable::open(d.session(), d.cBAZ);
  if (!held->table || !held->table->lOK || !held->table->area()) return {};
  booking::ExpectedPaymentLookup l = booking::bazLookup(*held->table->area());
  // Each look-up holds the table open.
  for (auto* f : {&l.byReference, &l.byMember})
    *f = [held, inner = *f](const std::string& key) { return inner(key); };
  l.markBooked = [held, inner = l.markBooked](const std::string& nr, Date date) { return inner(nr, date); };
  return l;
}

}  // namespace

struct StatementBookingDialog::Tables {
  std::vector<data::SharedTable::Ptr> held;
  std::unique_ptr<booking::StatementTables> t;
  data::SharedTable::Ptr mt940, mtkontr;
  ~Tables() {
    for (auto& h : held)
      if (h) h->release();
    if (mtkontr) mtkontr->release();
    if (mt940) mt940->release();
  }
};

void StatementBookingDialog::setExpectedPayments(ExpectedPaymentSource s) { source() = std::move(s); }

StatementBookingDialog::StatementBookingDialog(fw::Application& app, ReportSetup reportSetup)
    : Dialog(app, "MT940_BUCHEN"), reportSetup_(std::move(reportSetup)), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText(kTitle);
}

StatementBookingDialog::~StatementBookingDialog() = default;

booking::ExpectedPaymentLookup StatementBookingDialog::expected() {
  return source() ? source()(zev_) : expectedPaymentsOf(zev_);
}

Status StatementBookingDialog::beforeCreate() {
  if (!openTables()) {
    if (!outdated_.empty()) {
      ui().messageBox({kTitle, outdated_, Buttons::Ok, MessageIcon::Exclamation, 0});
      return Status::invalid(outdated_);
    }
    return Status::invalid("Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\n" + zev_.data().cMT940);
  }
  return Status::ok();
}

bool StatementBookingDialog::openTables() {
  if (t_) return true;
  data::AppData& d = zev_.data();
  auto tables = std::make_unique<Tables>();
  // The statement rows are held by one workstation at a time.
  tables->mt940 = data::SharedTable::open(d.session(), d.cMT940, false);
  if (!tables->mt940 || !tables->mt940->lOK) return false;
  // A data set of an earlier version lacks the newer tables and fields.
  booking::StatementTableState state;
  state.mt940Fields = tables->mt940->area()->table().fields();
  Platform& p = d.session().platform();
  auto present = [&](const std::string& name) { return d.lDBFNTXAX || p.exists(p.resolveCase(name + ".DBF")); };
  state.ktoausz = present(d.cKTOAUSZ);
  state.zahlerkt = present(d.cZAHLERKT);
  outdated_ = booking::outdatedStructureMessage(state, d.DPFAD);
  if (!outdated_.empty()) return false;
  tables->mtkontr = data::SharedTable::open(d.session(), d.cMTKONTR);
  for (const std::string& name : {d.cKTOAUSZ, d.cZAHLERKT, d.cTABELLE, d.cMITGLIED, d.cMITGBANK, d.cRECHTSCH, d.cJOURNAL,
                                  d.cLSCONTRL, d.cNONZAHL, d.cZEVSEPA, d.cZEVSTAM2, d.cBANKOLD}) {
    auto t = data::SharedTable::open(d.session(), name);
    if (!t || !t->lOK) return false;
    tables->held.push_back(t);
  }
  auto a = [&](int i) -> xbase::WorkArea& { return *tables->held[static_cast<size_t>(i)]->area(); };
  tables->t.reset(new booking::StatementTables{
      *tables->mt940->area(), a(0), a(1), a(2),
      debit::DebitTables{a(3), a(4), a(5), a(6), a(7), a(8), a(9), a(10), a(11)}});
  t_ = std::move(tables);
  return true;
}

void StatementBookingDialog::releaseTables() { t_.reset(); }

void StatementBookingDialog::declare(fw::DialogLayout& d) {
  d.row().edit(kFile, "Dateiname Kontoauszüge (MT940)", 60, 250);
  d.row().browse(kGrid, "", 110, 16);
  d.row().text(kMarked, "", 40);
  d.row().masked(kMember, "Mitgl.Nr.", "XXXXXXXXXXXX", 14).button(kAssign, "&Zuordnen");
  d.row().check(kAlsoWithout, "Buchen, auch ohne offene Posten.");
  d.row().text(kInfo, "", 80);
  d.row().progress(kProgress, "", 50);
  d.buttons()
      .button(kImport, "&Importieren", true)
      .button(kSelectAll, "Alles mar&kieren")
      .button(kBook, "&Buchen")
      .button(kDelete, "&Löschen")
      .button(kProtocol, "&Kontrollliste")
      .button(kPayers, "Gemerkte K&onten")
      .button(kStop, "&Abbrechen")
      .button(kClose, "&Schließen");
}

void StatementBookingDialog::onInitDialog() {
  Dialog::onInitDialog();
  IniFile& ini = zev_.config().data();
  setText(kFile, ini.getString("Einstellungen", kFileKey, zev_.data().DPFAD + "*.STA"));
  using fw::BrowseColumn;
  using fw::Value;
  std::vector<BrowseColumn> cols = {
      BrowseColumn::computed("Gebucht", 110,
                             [](xbase::WorkArea& a) {
                               booking::StatementRow r;
                               r.state = field(a, "GEBUCHT");
                               return Value(r.state + " " + r.stateText());
                             }),
      BrowseColumn::field("MITGNR", "Mitgl.Nr.", 80),
      BrowseColumn::field("BUCHDAT", "Buchungsdatum", 85, 'D'),
      BrowseColumn::computed("Betrag, ", 80,
                             [](xbase::WorkArea& a) {
                               Money m = a.getMoney("BETRAG").valueOr(Money());
                               if (field(a, "SH") == "S") m = -m;
                               return Value(common::formatAmount(m));
                             }),
      BrowseColumn::computed("Art", 95,
                             [](xbase::WorkArea& a) {
                               const std::string k = field(a, "ART");
                               return Value(k == "R"   ? "Rücklastschrift"
                                            : k == "S" ? "Belastung"
                                            : k == "T" ? "Storno/Rückgabe"
                                                       : "Gutschrift");
                             }),
      BrowseColumn::computed("Regel", 120,
                             [](xbase::WorkArea& a) {
                               const std::string r = field(a, "REGEL");
                               return Value(r.empty() ? std::string() : booking::ruleText(r[0]));
                             }),
      BrowseColumn::field("ZAHLWEG", "Zahlweg", 50),
      BrowseColumn::field("BAZ", "BZÜ", 35),
      BrowseColumn::field("LS", "LS", 30),
      BrowseColumn::computed("Auftraggeber - Mitglied", 260,
                             [](xbase::WorkArea& a) {
                               std::string name = field(a, "NAME");
                               const std::string first = field(a, "VNAME");
                               if (!first.empty()) name += ", " + first;
                               return Value(field(a, "AUFTRGEBER") + (name.empty() ? "" : " - " + name));
                             }),
      BrowseColumn::field("VZWECK1", "Verwendungszeck 1", 190),
      BrowseColumn::field("VZWECK2", "Verwendungszeck 2", 190),
      BrowseColumn::field("VZWECK3", "Verwendungszeck 3", 190),
      BrowseColumn::field("VZWECK4", "Verwendungszeck 4", 190),
      BrowseColumn::field("IMPORT", "MT940-Importdatei", 200),
  };
  if (fw::BrowseGrid* g = newBrowse(kGrid, &t_->t->mt940, cols, "MT940", 0, 0, fw::BrowseGrid::kMultipleSelection)) {
    g->bSelectChange = [this](int, int64_t, bool) { showMarked(); };
  }
  enable(kStop, false);
  showControl(kProgress, false);
  showMarked();
}

void StatementBookingDialog::onDestroy() {
  releaseTables();
  Dialog::onDestroy();
}

void StatementBookingDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (running_) {
      if (id == kStop) stop_ = true;
      else if (id == kClose) ui().beep();
      return;
    }
    switch (id) {
      case kImport: importFile(); return;
      case kSelectAll: selectAll(); return;
      case kBook: bookMarked(); return;
      case kDelete: deleteMarked(); return;
      case kProtocol: showProtocol(); return;
      case kAssign: assignMarked(); return;
      case kPayers: showPayers(); return;
      case kClose: destroy(); return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void StatementBookingDialog::onCloseRequest() {
  if (running_) {
    stop_ = true;
    return;
  }
  destroy();
}

void StatementBookingDialog::tell(const std::string& title, const std::string& text) {
  ui().messageBox({title, text, Buttons::Ok, MessageIcon::Information, 0});
}

void StatementBookingDialog::running(bool on) {
  running_ = on;
  stop_ = false;
  for (int id : {kImport, kSelectAll, kBook, kDelete, kProtocol, kAssign, kPayers, kClose}) enable(id, !on);
  enable(kStop, on);
  showControl(kProgress, on);
}

void StatementBookingDialog::progress(int done, int total) {
  if (fw::ProgressBar* bar = control(kProgress).progress.get()) {
    if (bar->total() != total) bar->setTotal(total);
    bar->advanceTo(done);
  }
  if (done % 50 == 0 || done == total) zev_.localExec(0, true);
}

void StatementBookingDialog::showMarked() {
  fw::BrowseGrid* g = browse(kGrid);
  const size_t n = g ? g->selectedRecords().size() : 0;
  setText(kMarked, "markierte Buchungssätze: " + std::to_string(n));
}

void StatementBookingDialog::refreshGrid() {
  if (fw::BrowseGrid* g = browse(kGrid)) {
    g->selectNone();
    g->refreshAll();
  }
  showMarked();
}

void StatementBookingDialog::importFile() {
  const std::string name(trim(getText(kFile)));
  if (name.empty()) return tell(kTitle, "Kein Dateiname angegeben.");
  if (isPattern(name)) return tell(kTitle, "Bitte Dateiname vollständig eingeben.");
  statements::ParseOptions options;
  options.currentYear = zev_.platform().today().year();
  auto file = statements::readStatementFile(zev_.platform(), name, options);
  if (!file) {
    // Nothing is imported from a file that cannot be read as a whole.
    ui().messageBox({"Abbruch", file.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  IniFile& ini = zev_.config().data();
  (void)ini.writeString("Einstellungen", kFileKey, name);

  booking::StatementTables& t = *t_->t;
  if (Status s = booking::removeBookedRows(t.mt940); !s.isOk()) return tell("Abbruch", s.message());
  auto members = booking::MemberIndex::forStatement(t.debit.mitglied, &t.debit.mitgbank, file->entryCount());
  auto payers = booking::PayerAccounts::load(t.zahlerkt);
  auto routes = booking::PaymentRoutes::load(t.tabelle);
  if (!members || !payers || !routes) return tell("Abbruch", "Die Mitglieder oder Zahlwege können nicht gelesen werden.");
  booking::ImportRequest r;
  r.memberPicture = zev_.memberNumberPicture();
  r.clerk = zev_.tableFacts().cSb;
  r.today = zev_.platform().today();
  r.expected = expected();
  r.stopOnUnknownAccount = [this](const std::string& account) {
    return ui().messageBox({kTitle, "KontoNr. >" + account + "< unbekannt.\r\nAbbrechen?", Buttons::YesNo,
                            MessageIcon::Question, 0}) == fw::Answer::Yes;
  };
  r.stopRequested = [this] { return stop_; };
  r.progress = [this](int done, int total) { progress(done, total); };
  fw::AppLock lock(zev_);
  running(true);
  auto result = booking::importStatements(t, *file, *members, *payers, *routes, r);
  running(false);
  refreshGrid();
  if (!result) return tell("Abbruch", result.status().message());
  import_ = *result;
  std::string text = import_.message;
  if (import_.imported > 0)
    text += "\r\n" + std::to_string(import_.matched) + " Gutschriften einem Mitglied zugeordnet.";
  if (import_.notImported > 0)
    text += "\r\n" + std::to_string(import_.notImported) + " Umsätze anderer Geschäftsvorfälle nicht importiert.";
  for (const auto& n : import_.notes) text += "\r\n" + n;
  setText(kInfo, import_.message);
  tell(kTitle, text);
}

void StatementBookingDialog::selectAll() {
  fw::BrowseGrid* g = browse(kGrid);
  if (!g) return;
  const int64_t n = g->selectAll();
  if (n > 4000) tell(kTitle, "Mehr als 4000 Datensätze !");
  showMarked();
}

void StatementBookingDialog::bookMarked() {
  fw::BrowseGrid* g = browse(kGrid);
  if (!g || g->selectedRecords().empty()) return tell(kTitle, "Keine Buchungssätze markiert.");
  // One credit not yet booked: the clerk books it at the member dialog.
  if (g->selectedRecords().size() == 1) {
    const auto rec = static_cast<uint32_t>(g->selectedRecords().front());
    xbase::WorkArea& a = t_->t->mt940;
    if (a.goTo(rec).isOk() && !a.isDeleted())
      if (auto row = booking::StatementRow::read(a); row && row->kind == 'G' && row->state != "J")
        return bookAtMemberDialog(*row);
  }
  booking::StatementBookingRequest r;
  for (int64_t rec : g->selectedRecords()) r.rows.push_back(static_cast<uint32_t>(rec));
  std::sort(r.rows.begin(), r.rows.end());
  r.alsoWithoutOpenAmounts = isChecked(kAlsoWithout);
  r.facts = zev_.tableFacts();
  r.today = zev_.platform().today();
  if (auto* z = zev_.data().oZev ? zev_.data().oZev->area() : nullptr)
    r.clearDunning = toUpperAscii(std::string(trim(z->getText("UPD21").valueOr("")))) == "J";
  const Date jh1 = zev_.accountingYears()[1];
  r.accountingYear = jh1.isEmpty() ? r.today.year() : jh1.year();
  const auto& g5 = zev_.feeCaptions();  // admission, dunning, fee 1, fee 2, special costs
  r.feeCaptions = {g5[0], g5[2], g5[3], g5[1], g5[4]};
  r.expected = expected();
  r.stopRequested = [this] { return stop_; };
  r.progress = [this](int done, int total) { progress(done, total); };
  fw::AppLock lock(zev_);
  running(true);
  auto result = booking::bookStatementRows(*t_->t, ui(), r);
  running(false);
  refreshGrid();
  if (!result) return tell("Abbruch", result.status().message());
  booking_ = *result;
  if (t_->mtkontr && t_->mtkontr->lOK) (void)booking::writeProtocol(*t_->mtkontr->area(), booking_.protocol);
  setText(kInfo, booking_.message);
  tell("Buchungslauf", booking_.message);
}

void StatementBookingDialog::bookAtMemberDialog(const booking::StatementRow& row) {
  if (!row.assigned())
    return tell(kTitle, "Der Buchungssatz ist keinem Mitglied zugeordnet. Bitte zuerst eine Mitgl.Nr. zuordnen.");
  StatementCredit credit{row.memberNumber, row.route, row.bookingDate, row.amount};
  app::MainWindow* zev = &zev_;
  std::weak_ptr<StatementBookingDialog*> window = self_;
  auto booked = [zev, window, rec = row.recNo, key = row.entryKey] {
    if (auto w = window.lock()) return (*w)->markBookedAtDesk(rec, key);
    // This window was closed meanwhile: the row is marked in the table.
    data::AppData& d = zev->data();
    auto t = data::SharedTable::open(d.session(), d.cMT940, false);
    Result<bool> marked = t && t->lOK ? booking::markRowBooked(*t->area(), rec, key)
                                      : Result<bool>(Status::locked(d.cMT940));
    if (t) t->release();
    if (!marked || !*marked)
      zev->ui().messageBox({kTitle, kNotMarked, Buttons::Ok, MessageIcon::Exclamation, 0});
  };
  // The member dialog takes it (opened when it is not open).
  auto* desk = dynamic_cast<StatementCreditDesk*>(zev_.openFunction(app::cmd::kMemberMaster));
  if (!desk) return tell(kTitle, "Der Mitgliederdialog kann nicht geöffnet werden.");
  if (Status s = desk->bookStatementCredit(credit, booked); !s.isOk()) tell(kTitle, s.message());
}

void StatementBookingDialog::markBookedAtDesk(uint32_t rec, const std::string& entryKey) {
  if (!t_) return;
  auto marked = booking::markRowBooked(t_->t->mt940, rec, entryKey);
  if (!marked || !*marked)
    tell(kTitle, kNotMarked);
  refreshGrid();
}

void StatementBookingDialog::deleteMarked() {
  fw::BrowseGrid* g = browse(kGrid);
  int deleted = 0;
  if (g) {
    xbase::WorkArea& a = t_->t->mt940;
    for (int64_t rec : g->selectedRecords()) {
      if (!a.goTo(static_cast<uint32_t>(rec)).isOk() || !a.lockCurrent(true).isOk()) continue;
      if (a.deleteRecord().isOk() && a.commit().isOk()) ++deleted;
      (void)a.unlockRecord(static_cast<uint32_t>(rec));
    }
  }
  refreshGrid();
  tell(kTitle, deleted > 0 ? std::to_string(deleted) + " Datensätze gelöscht." : "Keine Datensätze gelöscht.");
}

void StatementBookingDialog::assignMarked() {
  fw::BrowseGrid* g = browse(kGrid);
  const std::string nr(trim(getText(kMember)));
  if (!g || g->selectedRecords().size() != 1) return tell(kTitle, "Bitte genau einen Buchungssatz markieren.");
  if (nr.empty()) return tell(kTitle, "Bitte die Mitgl.Nr. eingeben.");
  Status s = booking::assignByHand(*t_->t, static_cast<uint32_t>(g->selectedRecords().front()), nr,
                                   zev_.tableFacts().cSb, zev_.platform().today(), expected());
  refreshGrid();
  if (!s.isOk()) return tell(kTitle, s.message());
  setText(kMember, "");
  setText(kInfo, "Mitgl.Nr. " + nr + " zugeordnet, Konto gemerkt.");
}

void StatementBookingDialog::showPayers() {
  auto payers = booking::PayerAccounts::load(t_->t->zahlerkt);
  if (!payers) return tell(kTitle, payers.status().message());
  if (payers->all().empty()) return tell(kTitle, "Keine Konten gemerkt.");
  // The list, and the chance to forget the pairs of the marked rows' accounts.
  std::string text = "Gemerkte Konten (IBAN - Mitgl.Nr. - Auftraggeber):";
  for (const auto& p : payers->all()) text += "\r\n" + p.iban + " - " + p.memberNumber + " - " + p.payerName;
  fw::BrowseGrid* g = browse(kGrid);
  std::vector<uint32_t> forget;
  if (g) {
    for (int64_t rec : g->selectedRecords()) {
      if (!t_->t->mt940.goTo(static_cast<uint32_t>(rec)).isOk()) continue;
      const std::string iban = booking::compactIban(field(t_->t->mt940, "IBAN"));
      for (const auto& p : payers->all())
        if (!iban.empty() && p.iban == iban) forget.push_back(p.recNo);
    }
  }
  if (forget.empty()) return tell(kTitle, text);
  text += "\r\n\r\nDie Konten der markierten Buchungssätze vergessen?";
  if (ui().messageBox({kTitle, text, Buttons::YesNo, MessageIcon::Question, 0}) != fw::Answer::Yes) return;
  for (uint32_t rec : forget) (void)booking::PayerAccounts::forget(t_->t->zahlerkt, rec);
  setText(kInfo, std::to_string(forget.size()) + " gemerkte Konten entfernt.");
}

std::vector<booking::StatementRow> StatementBookingDialog::statementRows() {
  std::vector<booking::StatementRow> out;
  if (!t_) return out;
  xbase::WorkArea& a = t_->t->mt940;
  data::KeptPosition keep(a);
  (void)a.setOrder(0);
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1)) {
    if (a.isDeleted()) continue;
    if (auto r = booking::StatementRow::read(a)) out.push_back(*r);
  }
  return out;
}

void StatementBookingDialog::showProtocol() {
  data::AppData& d = zev_.data();
  xbase::WorkArea* protocol = t_ && t_->mtkontr ? t_->mtkontr->area() : nullptr;
  bool empty = true;
  if (protocol)
    for (Status s = protocol->goTop(); empty && s.isOk() && !protocol->eof(); s = protocol->skip(1)) empty = false;
  if (empty) return tell(kTitle, "Kein Buchungsprotokoll vorhanden.");
  if (!ctx_)
    ctx_ = output::workstationReportContext(
        d, dynamic_cast<const common::ProgramContext&>(app()).userNumber(), [this] { zev_.localExec(); },
        reportSetup_);
  const std::string association = dynamic_cast<const common::ProgramContext&>(app()).tableFacts().cVnr;
  auto run = StatementProtocolPrint::print(*ctx_, protocol->table().path(), association,
                                           output::rememberedPrinter(*ctx_));
  if (!run && run.status().code() != StatusCode::Cancelled)
    ui().messageBox({"Kontrollliste", run.status().message(), Buttons::Ok, MessageIcon::Information, 0});
}

}  // namespace zev::payments
