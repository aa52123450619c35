#include "payments/dialog/DunningDialog.h"

#include <algorithm>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "base/FileIo.h"
#include "common/AmountFunctions.h"
#include "common/BulkRun.h"
#include "common/HistoryEntries.h"
#include "data/SharedTable.h"
#include "framework/DbViewRegistry.h"
#include "payments/AssociationAccounts.h"
#include "payments/debit/DebitRecords.h"
#include "common/ProgramContext.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"
#include "output/PdfPerMember.h"
#include "output/WorkstationReportContext.h"
#include "payments/dunning/DtausFile.h"
#include "payments/dunning/DunningLetters.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

constexpr const char* kTitle = "Mahnungen & Rechnungen";
int number(const std::string& text) { return static_cast<int>(leadingInteger(text)); }

}  // namespace

struct DunningDialog::Tables {
  std::vector<data::SharedTable::Ptr> held;
  std::unique_ptr<dunning::DunningTables> t;
  ~Tables() {
    for (auto& h : held)
      if (h) h->release();
  }
};

DunningDialog::DunningDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure)
    : Dialog(app, "MAHNUNG"),
      zev_(static_cast<app::MainWindow&>(app)),
      run_(*this, app,
           {.idle = {kStart, kBook, kLetters, kControlList}, .close = kClose, .stops = {kStop, kBookStop, kPrintStop},
            .progress = kProgress, .progressText = kCount}),
      members_(*this, {.entry = kMemberEntry, .count = kMemberCount, .list = kMemberList}, kTitle) {
  setCaptionText(kTitle);
  ctx_ = output::workstationReportContext(zev_.data(), dynamic_cast<const common::ProgramContext&>(app).userNumber(),
                                          [this] { this->app().localExec(); }, configure);
  selection::SelectionPageOptions page{zev_.data(), &fw::DbViewRegistry::standard()};
  // The run walks MITGLIED and reads the member's bank and insurance
  // records itself; the condition sees them through the selection's own
  // relations.
  selection_ = std::make_unique<selection::SelectionPage>(*this, std::move(page));
}

DunningDialog::~DunningDialog() = default;

void DunningDialog::declare(fw::DialogLayout& d) {
  auto& run = d.page(kPageRun, "Auswahl");
  run.row().masked(kRunCode, "x.Mahnung, x.Rechnung", "9!", 3);
  run.row().masked(kMonth, "Mahnen bis Monat", "99", 3).masked(kYear, "", "9999", 5);
  run.row().number(kFee, "Mahngebühr in Höhe von", "@E 999.99");
  run.row().number(kMinimum, "Nur Beträge größer als", "@E 9999.99");
  run.row().date(kSince, "Beträge nur mahnen ab");
  run.row().check(kDuesAndPremiums, "Beiträge und Prämien berücksichtigen");
  run.row().check(kFees, "Ausstehende Gebühren mahnen");
  run.row().check(kSpecialCosts, "Sonderkosten berücksichtigen");
  run.row().check(kDebitMembers, "Lastschriftteilnehmer mahnen");
  run.row().check(kInstalments, "Ratenzahler mahnen");
  run.row().check(kUndeliverable, "unbekannt verzogen nicht mahnen");
  run.row().check(kRemember, "Mahnungen/Rechnungen für BZÜ, MT940 merken");
  run.row().check(kDryRun, "Probelauf");
  run.row().check(kSummary, "Summe Mahnungen/Rechnungen");
  run.row().progress(kProgress, "Fortschritt", 40);
  run.row().text(kCount, "", 60);
  run.buttons().button(kStart, "&Mahnungslauf", true).button(kStop, "Ab&brechen").button(kClose, "&Schließen");

  auto& sel = d.page(kPageSelection, "Selektion");
  sel.row().check(kSingle, "Mitglieder einzeln");
  sel.row().masked(kMemberEntry, "Mitglieds-Nr.", "XXXXXXXXXXXX", 14).button(kAddMember, "&Hinzufügen")
      .button(kClearMembers, "&Leeren");
  sel.row().text(kMemberCount, "", 30);
  sel.row().memo(kMemberList, "", 50, 6);
  sel.row().check(kByCondition, "Mitglieder lt. Selektion");
  selection_->declareInto(sel);

  auto& print = d.page(kPagePrint, "Drucken");
  print.row().masked(kTextBlock, "Kennung Textbaustein", "XXXXXXXX", 10);
  print.row().masked(kFirstLine, "Anfangszeile Formular", "99", 3);
  print.row().masked(kMargin, "Leerzeichen linker Rand", "99", 3);
  print.row().masked(kSlipShift, "Verschieben Zahlschein", "9", 2);
  print.row().date(kPrintDate, "Druckdatum Formular");
  print.row().radio(kOrderNumber, "Ausdruck in Folge Mitglieds-Nr.", 3).radio(kOrderName, "Ausdruck in Folge Name, Vorname", 3);
  print.row().radio(kOrderStreet, "Ausdruck in Folge Straße", 3).radio(kOrderPostcode, "Ausdruck in Folge Postleitzahl", 3);
  print.row().check(kSecondPerson, "nur Anschrift 2. Person drucken.");
  print.row().check(kHistory, "Daten für Historie speichern.");
  print.row().masked(kHistoryId, "Historie-ID", "XXXX", 6).edit(kHistoryRemark, "Bemerkung", 30, 60);
  print.row().check(kPdfPerMember, "Formular pro Mitglied als PDF erzeugen.");
  print.row().edit(kPdfFolder, "Ordner / Datei", 50, 200);
  print.row().check(kArchive, "Archivieren");
  print.row().text(kPrintCount, "", 60);
  print.buttons().button(kLetters, "&Formular").button(kControlList, "&Kontrollliste").button(kPrintStop, "Abbrechen");

  auto& book = d.page(kPageTransfers, "BZÜ Buchen");
  book.row().edit(kFiles, "Laufwerk, DTA-Dateien", 50, 200);
  book.row().masked(kRoute, "Buchungskonto", "!", 2);
  book.row().date(kBookingDate, "Buchungsdatum");
  book.row().check(kDoubles, "Doppelte Buchungen zulassen.");
  book.row().check(kOnlyKey67, "Bei BZÜ-Buchen nur Textschlüssel 67 auswerten.");
  book.row().check(kChangedAmounts, "Trotz Änderung des Überweisungsbetrages buchen.");
  book.row().memo(kProtocol, "", 70, 8);
  book.buttons().button(kBook, "B&uchungslauf").button(kBookStop, "Abbrechen");
}

void DunningDialog::onInitDialog() {
  selection_->onInitDialog();
  Dialog::onInitDialog();
  const Date today = zev_.platform().today();
  const Date jh1 = zev_.accountingYears()[1];
  setText(kRunCode, "1M");
  setText(kMonth, std::to_string(today.month()));
  setText(kYear, std::to_string(jh1.isEmpty() ? today.year() : jh1.year()));
  setText(kFee, "0,00");
  setText(kMinimum, "0,00");
  setCheck(kDuesAndPremiums, true);
  setCheck(kUndeliverable, true);
  setCheck(kRemember, true);
  setCheck(kDryRun, true);
  setText(kFirstLine, "7");
  setText(kMargin, "7");
  setText(kSlipShift, "2");
  setText(kPrintDate, today.toGerman());
  setText(kBookingDate, today.toGerman());
  members_.show();
  enable(kStop, false);
  enable(kBookStop, false);
  enable(kPrintStop, false);
  for (int id : {kHistoryId, kHistoryRemark}) enable(id, false);
  setCheck(kOrderNumber, true);
  showControl(kArchive, ctx_->flags.UPD16 == "J");
  showControl(kProgress, false);
  setFocus(kRunCode);
}

void DunningDialog::message(const std::string& title, const std::string& text) {
  ui().messageBox({title, text, Buttons::Ok, MessageIcon::Information, 0});
}

std::unique_ptr<DunningDialog::Tables> DunningDialog::openTables() {
  data::AppData& d = zev_.data();
  auto tables = std::make_unique<Tables>();
  for (const std::string* name : {&d.cMITGLIED, &d.cRECHTSCH, &d.cMITGBANK, &d.cCONTROL, &d.cBAZ, &d.cJOURNAL}) {
    auto t = data::SharedTable::open(d.session(), *name);
    if (!t || !t->lOK) {
      message("Abbruch", "Die Tabelle " + *name + " kann nicht geöffnet werden.");
      return nullptr;
    }
    tables->held.push_back(t);
  }
  auto a = [&](int i) -> xbase::WorkArea& { return *tables->held[i]->area(); };
  tables->t.reset(new dunning::DunningTables{a(0), a(1), a(2), a(3), a(4), a(5)});
  return tables;
}

dunning::DunningRequest DunningDialog::request() {
  dunning::DunningRequest r;
  Platform& p = zev_.platform();
  const common::AppFacts facts = zev_.tableFacts();
  r.runCode = toUpperAscii(trimmed(getText(kRunCode)));
  r.settings.month = number(getText(kMonth));
  r.settings.year = number(getText(kYear));
  const Date jh1 = zev_.accountingYears()[1];
  r.settings.accountingYear = jh1.isEmpty() ? p.today().year() : jh1.year();
  r.settings.invoice = r.invoice();
  r.settings.duesAndPremiums = isChecked(kDuesAndPremiums);
  r.settings.fees = isChecked(kFees);
  r.settings.specialCosts = isChecked(kSpecialCosts);
  if (auto m = parseAmount(getText(kFee)); m.isOk()) r.fee = *m;
  if (auto m = parseAmount(getText(kMinimum)); m.isOk()) r.minimum = *m;
  if (auto since = parseGermanDate(getText(kSince), p.today().year()); since.isOk()) r.settings.since = *since;
  r.settings.admissionCaption = trimmed(zev_.feeCaptions()[0]);
  r.remindDebitMembers = isChecked(kDebitMembers);
  r.remindInstalments = isChecked(kInstalments);
  r.skipUndeliverable = isChecked(kUndeliverable);
  r.rememberTransfers = isChecked(kRemember);
  r.dryRun = isChecked(kDryRun);
  if (isChecked(kSingle)) {
    r.choice = dunning::MemberChoice::Collected;
    r.members = members_.members();
  }
  r.correctDebitFlag = [this](const std::string& nr) {
    return ui().messageBox({"Dateninkonsistenz", "Eintrag Lastschrift für Mitgl.Nr. >" + nr + "< fehlt !\r\nKorrigieren ?",
                            Buttons::YesNo, MessageIcon::Question, 0}) == fw::Answer::Yes;
  };
  r.clerk = facts.cSb;
  r.pcName = facts.cUserid;
  r.today = p.today();
  return r;
}

dunning::TransferBookingRequest DunningDialog::bookingRequest() {
  dunning::TransferBookingRequest r;
  Platform& p = zev_.platform();
  r.route = toUpperAscii(trimmed(getText(kRoute)));
  auto date = parseGermanDate(getText(kBookingDate), p.today().year());
  r.bookingDate = date.isOk() ? *date : Date();
  r.today = p.today();
  r.allowDoubles = isChecked(kDoubles);
  r.onlyKey67 = isChecked(kOnlyKey67);
  r.bookChangedAmounts = isChecked(kChangedAmounts);
  const Date jh1 = zev_.accountingYears()[1];
  r.accountingYear = jh1.isEmpty() ? p.today().year() : jh1.year();
  if (auto* zev = zev_.data().oZev.get(); zev && zev->lOK) {
    xbase::WorkArea& a = *zev->area();
    if (a.goTop().isOk() && !a.eof()) r.clearDunningState = trimmed(a.getText("UPD21").valueOr("")) == "J";
  }
  const common::AppFacts facts = zev_.tableFacts();
  auto vkonten = data::SharedTable::open(zev_.data().session(), zev_.data().cVKONTEN);
  if (vkonten && vkonten->lOK) {
    std::vector<std::string> mandants = facts.cMDT.empty() ? std::vector<std::string>{""} : facts.cMDT;
    for (const std::string& mdt : mandants) {
      auto rows = AssociationAccounts::forPurpose(*vkonten->area(), facts.cVnr, mdt, "BZ");
      if (rows.isOk())
        for (const AssociationAccount& a : *rows) r.accounts.push_back({mdt, trimmed(a.blz), trimmed(a.ktonr)});
    }
    vkonten->release();
  }
  r.stopAtTenthDouble = [this] {
    return ui().messageBox({kTitle, "Bereits 10. doppelte Überweisungen, abbrechen ?", Buttons::YesNo,
                            MessageIcon::Question, 0}) == fw::Answer::Yes;
  };
  return r;
}

void DunningDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) {
    // A condition typed is meant to be used.
    if (id == selection_->ids().condition() && notifyCode == fw::EN_CHANGE && !trimmed(selection_->condition()).empty()) {
      setCheck(kByCondition, true);
      setCheck(kSingle, false);
    }
    return;
  }
  if (notifyCode == fw::BN_CLICKED) {
    if (run_.onCommand(id)) return;
    switch (id) {
      case kStart:
        if (!run_.running()) isChecked(kSummary) ? startSummary() : startRun();
        return;
      case kBook:
        if (!run_.running()) startBooking();
        return;
      case kLetters:
      case kControlList:
        if (!run_.running()) printLetters(id == kControlList);
        return;
      case kAddMember:
        if (members_.addEntered([this](const std::string& nr) -> std::optional<bool> {
              auto tables = openTables();
              if (!tables) return std::nullopt;
              return debit::seekMember(tables->t->mitglied, "IMITGNR", nr).valueOr(false);
            })) {
          setCheck(kSingle, true);
          setCheck(kByCondition, false);
        }
        return;
      case kSingle:
        if (isChecked(kSingle)) setCheck(kByCondition, false);
        break;
      case kByCondition:
        if (isChecked(kByCondition)) setCheck(kSingle, false);
        break;
      case kHistory:
        for (int h : {kHistoryId, kHistoryRemark}) enable(h, isChecked(kHistory));
        break;
      case kClearMembers:
        members_.clear();
        return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void DunningDialog::onCloseRequest() { run_.onCloseRequest(); }

bool DunningDialog::sinceDateValid() {
  const std::string text = trimmed(getText(kSince));
  if (text.find_first_not_of(" .") == std::string::npos) return true;
  if (parseGermanDate(text, zev_.platform().today().year()).isOk()) return true;
  message(kTitle, "Das Datum >" + text + "< bei \"Beträge nur mahnen ab\" ist ungültig.");
  setFocus(kSince);
  return false;
}

bool DunningDialog::chooseByCondition(dunning::DunningRequest& r,
                                      std::unique_ptr<selection::MemberSelection>& chosen) {
  runCondition_.clear();
  if (r.choice != dunning::MemberChoice::All || !isChecked(kByCondition)) return true;
  const std::string condition = trimmed(selection_->condition());
  if (condition.empty()) return true;
  auto prepared = selection_->prepare();
  if (!prepared) return false;
  chosen = std::move(*prepared);
  selection::MemberSelection* sel = chosen.get();
  r.choice = dunning::MemberChoice::Selection;
  r.selection = [sel](xbase::WorkArea& member) -> Result<bool> { return sel->selectsRecord(member.recNo()); };
  runCondition_ = condition;
  return true;
}

void DunningDialog::startRun() {
  dunning::DunningRequest r = request();
  if (Status s = dunning::checkDunningRequest(r); !s.isOk()) {
    message(kTitle, s.message());
    return;
  }
  if (!sinceDateValid()) return;
  std::unique_ptr<selection::MemberSelection> chosen;
  if (!chooseByCondition(r, chosen)) return;
  auto tables = openTables();
  if (!tables) return;
  RunControls::Running on(run_, kStop);
  common::BulkRun bulk({.progressEvery = 50, .onLocked = common::LockedRule::Skip, .keyField = "MITGNR"});
  run_.follow(bulk, "Mitgliedern");
  auto result = dunning::createDunningRun(ui(), zev_.tableFacts(), *tables->t, r, bulk);
  tables.reset();
  on.end();
  if (!result) {
    message("Abbruch", result.status().message());
    return;
  }
  lastRun_ = *result;
  setText(kCount, std::to_string(lastRun_.rows) + " Mahnungen/Rechnungen, Summe " +
                      common::formatAmount(lastRun_.total) + " EUR");
  std::string text = lastRun_.message;
  for (const auto& p : lastRun_.problems) text += "\r\n" + p;
  message(kTitle, text);
}

void DunningDialog::startSummary() {
  dunning::DunningRequest r = request();
  if (Status s = dunning::checkDunningRequest(r); !s.isOk()) {
    message(kTitle, s.message());
    return;
  }
  if (!sinceDateValid()) return;
  std::unique_ptr<selection::MemberSelection> chosen;
  if (!chooseByCondition(r, chosen)) return;
  auto tables = openTables();
  if (!tables) return;
  RunControls::Running on(run_, kStop);
  common::BulkRun bulk({.progressEvery = 50, .keyField = "MITGNR"});
  run_.follow(bulk, "Mitgliedern");
  auto sum = dunning::createDunningSummary(*tables->t, r, bulk);
  tables.reset();
  on.end();
  if (!sum) {
    message("Abbruch", sum.status().message());
    return;
  }
  const std::string text = std::to_string(sum->members) + " Mitglieder, Summe " + common::formatAmount(sum->total) +
                           " EUR; " + std::to_string(sum->credits) + " Guthaben, Summe " +
                           common::formatAmount(sum->creditSum) + " EUR";
  setText(kCount, text);
  message(kTitle, text);
}

void DunningDialog::startBooking() {
  dunning::TransferBookingRequest r = bookingRequest();
  if (Status s = dunning::checkTransferBooking(r); !s.isOk()) {
    message(kTitle, s.message());
    return;
  }
  const std::string pattern = trimmed(getText(kFiles));
  if (pattern.empty()) {
    message(kTitle, "Bitte Laufwerk oder DTA-Dateien angeben.");
    return;
  }
  // The files: one file, or every file of a folder.
  Platform& p = zev_.platform();
  std::vector<std::filesystem::path> files;
  if (auto list = p.listDirectory(pattern); list.isOk()) {
    for (const std::string& name : *list) {
      const std::filesystem::path file = std::filesystem::path(pattern) / name;
      if (!p.listDirectory(file).isOk()) files.push_back(file);
    }
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(pattern);
  }
  if (!zev_.askPassword(2, "Buchen BZÜ", this)) return;
  if (ui().messageBox({kTitle, "Die eingelesenen Daten werden jetzt gebucht.\r\nOkay?", Buttons::OkCancel,
                       MessageIcon::Question, 0}) != fw::Answer::Ok)
    return;
  auto tables = openTables();
  if (!tables) return;
  if (!tables->t->journal.lockFile().isOk()) {
    message(kTitle, "Kann JOURNAL.DBF nicht sperren!");
    return;
  }
  RunControls::Running on(run_, kBookStop);
  lastBooking_ = {};
  std::string protocol;
  for (const auto& file : files) {
    if (run_.stopRequested()) break;
    auto bytes = readFileBytes(p, file);
    Result<dunning::DtausFile> dta =
        bytes.isOk() ? dunning::readDtausFile(*bytes) : Result<dunning::DtausFile>(bytes.status());
    Result<dunning::TransferBookingResult> booked =
        dta.isOk() ? dunning::bookTransferFile(ui(), zev_.tableFacts(), *tables->t, *dta, file.filename().string(), r)
                   : Result<dunning::TransferBookingResult>(dta.status());
    if (!booked) {
      protocol += file.filename().string() + ": " + booked.status().message() + "\r\n";
      continue;
    }
    lastBooking_.transfers += booked->transfers;
    lastBooking_.booked += booked->booked;
    lastBooking_.bookedSum += booked->bookedSum;
    for (const auto& line : booked->protocol) {
      lastBooking_.protocol.push_back(line);
      protocol += line + "\r\n";
    }
    zev_.localExec(0, true);
  }
  (void)tables->t->journal.unlockAll();
  tables.reset();
  on.end();
  setText(kProtocol, protocol);
  message(kTitle, std::to_string(lastBooking_.booked) + " Überweisungen gebucht, Summe " +
                      common::formatAmount(lastBooking_.bookedSum) + " EUR.");
}

std::optional<output::FieldValues> DunningDialog::outputValues() {
  const std::string file = trimmed(getText(kPdfFolder));
  if (file.empty()) return output::FieldValues{{"RI_PRINTER", std::string("D")}, {"RI_OUTFILE", std::string()}};
  auto target = output::resolveExportTarget(zev_.platform(), ctx_->dataDir, file);
  if (!target) {
    message(kTitle, target.status().message());
    return std::nullopt;
  }
  const output::ExportOutput eo = output::exportOutputOf(target->string());
  return output::FieldValues{{"RI_PRINTER", eo.cOutput}, {"RI_WPTR", eo.cPrinter}, {"RI_OUTFILE", target->string()}};
}

void DunningDialog::printLetters(bool controlList) {
  const std::string runCode = toUpperAscii(trimmed(getText(kRunCode)));
  const common::AppFacts facts = zev_.tableFacts();
  const std::string verein = facts.cVnr + " ";
  const Date printDate = [&] {
    auto d = parseGermanDate(getText(kPrintDate), zev_.platform().today().year());
    return d.isOk() && !d->isEmpty() ? *d : zev_.platform().today();
  }();
  lastPdfs_.clear();
  if (controlList) {
    auto out = outputValues();
    if (!out) return;
    output::ReportRequest req;
    req.report = "MAHNCTRL.RRW";
    req.values = {{"RI_MASTER", (ctx_->dataDir / "CONTROL.DBF").string()},
                  {"RI_MINDEX", std::string("CONTROL.CDX,,ILACONTR")}, {"RI_SCOPE", std::string("O")},
                  {"RI_LOSCOPE", runCode}, {"RI_HISCOPE", runCode}, {"RI_MEMO", runCondition_}, {"VEREIN", verein},
                  {"DRU_P1", printDate.toGerman()}, {"RI_WTITLE", std::string("Kontrollliste Mahnungslauf")}};
    req.values.insert(req.values.end(), out->begin(), out->end());
    req.archive = isChecked(kArchive);
    req.belegart = "Kontrollliste Mahnungslauf";
    auto run = output::runReport(*ctx_, req);
    if (run) lastReport_ = *run;
    return;
  }
  if (trimmed(ctx_->flags.UPD08) == "4" || trimmed(ctx_->flags.UPD08) == "5") {
    message(kTitle, "DIN-A3 Formular wird nicht mehr unterstützt.");
    return;
  }
  dunning::DunningLetterRequest r;
  r.runCode = runCode;
  r.textBlock = trimmed(getText(kTextBlock));
  r.printDate = printDate;
  r.firstLine = number(getText(kFirstLine));
  r.margin = number(getText(kMargin));
  r.slipShift = number(getText(kSlipShift));
  r.secondPersonOnly = isChecked(kSecondPerson);
  r.pdfPerMember = isChecked(kPdfPerMember);
  r.order = isChecked(kOrderName)       ? dunning::LetterOrder::Name
            : isChecked(kOrderStreet)   ? dunning::LetterOrder::Street
            : isChecked(kOrderPostcode) ? dunning::LetterOrder::Postcode
                                        : dunning::LetterOrder::MemberNumber;
  r.vnr = facts.cVnr;
  r.login = facts.cUserid;
  r.clerkCode = facts.cSb;
  r.dataDir = ctx_->dataDir;
  r.letterTable = ctx_->jobDir() / ("MAHNA4" + ctx_->cTabNr + ".DBF");
  const std::string folder = trimmed(getText(kPdfFolder));
  if (r.pdfPerMember && folder.empty()) {
    message("Hinweis", "Ordner für die PDF-Dateien fehlt.");
    return;
  }
  // A file refused is told before anything is written.
  std::optional<output::FieldValues> out;
  if (!r.pdfPerMember) {
    out = outputValues();
    if (!out) return;
  }
  fw::AppLock lock(zev_);
  auto written = dunning::writeDunningLetters(zev_.data().session(), r);
  if (!written) {
    message("Hinweis", written.status().message());
    return;
  }
  letterTable_ = r.letterTable;
  for (const std::string& p : written->problems) message("Hinweis", p);
  // One history entry per letter: the event kind and remark of the page.
  lastHistoryEntries_ = 0;
  const std::string historyId = trimmed(getText(kHistoryId));
  if (common::HistoryEntries::wanted(zev_.data().session(), ctx_->dataDir, isChecked(kHistory), historyId)) {
    common::HistoryEntries history(historyId, trimmed(getText(kHistoryRemark)));
    for (const auto& [nr, total] : written->written) history.add(nr, r.textBlock, printDate, total);
    lastHistoryEntries_ = history.writeTo(zev_.data().session(), ctx_->dataDir, facts);
  }
  setText(kPrintCount, std::to_string(written->letters) + " Mahnungen/Rechnungen");
  const std::string title = "Mahnung";
  if (r.pdfPerMember) {
    output::PdfRunRequest req;
    req.report = "MAHNA4OG.RRW";
    req.master = r.letterTable;
    req.folder = folder;
    req.title = title;
    req.verein = verein;
    req.druP1 = printDate.toGerman();
    auto run = output::makePdfs(*ctx_, req);
    if (run)
      for (const auto& pdf : run->pdfs)
        if (pdf.ready) lastPdfs_.push_back(pdf.file);
    message("Hinweis", std::to_string(lastPdfs_.size()) + " Erzeugte PDF-Dateien in >" + folder + "<.");
    return;
  }
  const std::string variantReport = facts.variant().dunningReport();
  output::ReportRequest req;
  req.report = variantReport.empty() ? "MAHNA4.RRW" : variantReport;
  req.values = {{"RI_MASTER", r.letterTable.string()}, {"RI_MEMO", std::string()}, {"VEREIN", verein},
                {"DRU_P1", printDate.toGerman()}, {"RI_WTITLE", title}};
  req.values.insert(req.values.end(), out->begin(), out->end());
  req.archive = isChecked(kArchive);
  req.belegart = title;
  req.druckdatum = "@DRU " + printDate.toGerman() + " @E";
  auto run = output::runReport(*ctx_, req);
  if (run) lastReport_ = *run;
}

}  // namespace zev::payments
