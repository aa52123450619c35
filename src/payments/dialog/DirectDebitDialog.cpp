#include "payments/dialog/DirectDebitDialog.h"

#include <algorithm>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "common/BulkRun.h"
#include "data/SharedTable.h"
#include "framework/DbViewRegistry.h"
#include "framework/MaskedField.h"
#include "payments/SepaText.h"
#include "output/MandantNames.h"
#include "output/OutputChoice.h"
#include "output/WorkstationReportContext.h"
#include "payments/debit/SepaFileVersion.h"
#include "payments/debit/DebitRecords.h"
#include "payments/dialog/DebitListPrinting.h"
#include "payments/sepa/DueDate.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

constexpr const char* kTitle = "Lastschriften";
constexpr const char* kFileKey = "LS-Ausgabedatei";

int number(const std::string& text) { return static_cast<int>(leadingInteger(text)); }

}  // namespace

struct DirectDebitDialog::Tables {
  std::vector<data::SharedTable::Ptr> held;
  std::unique_ptr<debit::DebitTables> t;
  ~Tables() {
    for (auto& h : held)
      if (h) h->release();
  }
};

DirectDebitDialog::DirectDebitDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure)
    : Dialog(app, "LASTSCHRIFT"),
      zev_(static_cast<app::MainWindow&>(app)),
      run_(*this, app,
           {.idle = {kStart, kBook, kTakeOver, kDeleteAll, kBankList, kPrintReturned}, .close = kClose,
            .stops = {kStop, kBookStop}, .progress = kProgress, .progressText = kProgressText}),
      members_(*this, {.entry = kMemberEntry, .count = kMemberCount, .list = kMemberList}, kTitle) {
  setCaptionText(kTitle);
  ctx_ = output::workstationReportContext(zev_.data(), zev_.userNumber(), [this] { zev_.localExec(); }, configure);
  selection::SelectionPageOptions page{zev_.data(), &fw::DbViewRegistry::standard()};
  page.indicatorOnPage = false;
  // The run walks MITGBANK itself and stands on the member's bank record
  // when it asks the condition: the selection must not move it.
  page.setup = [this] {
    selection::MemberSelectionSetup setup = selection::MemberSelectionSetup::fromAppData(zev_.data());
    xbase::WorkArea* bank = zev_.data().oMitgBank ? zev_.data().oMitgBank->area() : nullptr;
    std::erase_if(setup.related, [bank](const selection::RelatedTable& t) { return t.area == bank; });
    return setup;
  };
  selection_ = std::make_unique<selection::SelectionPage>(*this, std::move(page));
}

DirectDebitDialog::~DirectDebitDialog() = default;

void DirectDebitDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kMandant, "Mandant", 40);
  auto& run = d.page(kPageRun, "Lastschriften");
  run.row().text(kAccount, "", 50);
  run.row().masked(kSlot, "Lastschriftenfach", "!", 2).masked(kQuarter, "Quartalsnummer, Jahr", "9", 2)
      .masked(kYear, "", "9999", 5);
  run.row().number(kMinimum, "Nur Lastschriften größer als", "@E 9999.99");
  run.row().number(kSplit, "Datensätze je Ausgabedatei", "99999");
  run.row().date(kDueDate, "Fälligkeit der Lastschriften");
  run.row().edit(kExtra1, "Zusätzl. Verwendungszweck", 40, 40);
  run.row().edit(kExtra2, "", 40, 40);
  run.row().edit(kFileName, "Dateiname", 50, 200);
  run.row().text(kVersion, "", 50);
  run.row().radio(kOneFile, "Datei für EBICS Einlieferung erzeugen.", 1);
  run.row().radio(kFilePerGroup, "Eine Datei je LS-Status erzeugen (HBCI/TAN).", 1);
  run.row().check(kSpecialCosts, "Berücksichtigen von Sonderkosten.");
  run.row().check(kOption, "");
  selection::SelectionPage::declareIndicator(run.row().check(kTestRun, "Probelauf"));
  run.row().combo(kPrinter, "Auswahl des Druckers", 36).check(kArchive, "Archivieren");
  run.row().edit(kListFile, "Liste als Datei (statt Ansicht)", 50, 250);
  run.row().check(kBankListByAmount, "Bankliste nach Betrag sortieren");
  run.row().check(kPreNotification, "Vorabankündigung: neue und geänderte Lastschriften auflisten");
  run.row().progress(kProgress, "Fortschritt", 40);
  run.row().text(kProgressText, "", 50);
  run.buttons().button(kStart, "S&tart LS", true).button(kBankList, "&Bankliste").button(kStop, "Ab&brechen")
      .button(kClose, "&Schließen");

  auto& sel = d.page(kPageSelection, "Selektion");
  sel.row().check(kSingle, "Lastschriften einzeln");
  sel.row().masked(kMemberEntry, "Mitglieds-Nr.", "XXXXXXXXXXXX", 14).button(kAddMember, "&Hinzufügen")
      .button(kClearMembers, "&Leeren");
  sel.row().text(kMemberCount, "", 30);
  sel.row().memo(kMemberList, "", 50, 10);
  sel.row().check(kByCondition, "Lastschriften lt. Selektion");
  selection_->declareInto(sel);

  auto& book = d.page(kPageBooking, "Buchen");
  book.row().radio(kBookDebits, "Lastschriften buchen", 2);
  book.row().radio(kBookReturned, "Rücklastschriften buchen", 2);
  book.row().date(kBookingDate, "Buchungsdatum");
  book.row().check(kInstalments, "Mitglieder jetzt als Ratenzahler führen");
  book.row().check(kYearly, "auf jährlichen Zahlungsrhythmus setzen");
  book.row().text(kBookCount, "", 50);
  book.row().text(kLastRun, "", 70);
  book.buttons().button(kBook, "B&uchungslauf").button(kBookStop, "Abbrechen");

  auto& ret = d.page(kPageReturned, "Nichtzahler");
  ret.row().masked(kReturnedMember, "Mitglieds-Nr.", "XXXXXXXXXXXX", 14);
  ret.row().masked(kStatement, "Kontoauszugs-Nr.", "XXXXXXXX", 10);
  ret.row().masked(kReason, "Grund für Rücklastschrift", "XX", 4);
  ret.row().masked(kFeeKind, "Kennung Rücklastgebühr", "9", 2).number(kFee, "Rücklastgebühr", "@E 999.99");
  ret.row().radio(kBlock, "Konto sperren", 3).radio(kDelete, "Konto löschen", 3).radio(kKeep, "Konto bleibt aktiv", 3);
  ret.row().button(kTakeOver, "Über&nehmen").button(kPrintReturned, "&Liste").button(kDeleteAll, "&Alle löschen")
      .check(kAlphabetical, " Liste alphabetisch").text(kNewCount, "", 35);
  ret.row().memo(kReturnedList, "", 70, 8);
}

void DirectDebitDialog::onInitDialog() {
  selection_->onInitDialog();
  Dialog::onInitDialog();
  Platform& p = zev_.platform();
  const Date today = p.today();
  {
    output::MandantNames sections = output::mandantNames(zev_.data(), zev_.mandants());
    mandants_ = sections.codes;
    setItems(kMandant, sections.names);
    mandant_ = 0;
    const std::string& current = zev_.cMitgnr;
    for (size_t i = 0; i < mandants_.size(); ++i)
      if (!mandants_[i].empty() && !current.empty() && current[0] == mandants_[i][0]) mandant_ = static_cast<int>(i);
    setCurSel(kMandant, mandant_);
    enable(kMandant, mandants_.size() > 1);
  }
  std::string slot = "A";
  int quarter = (today.month() - 1) / 3 + 1;
  int year = today.year();
  // The proposal: the quarter after the last run of the mandant.
  if (auto* stam2 = zev_.data().oZevstam2.get(); stam2 && stam2->lOK) {
    xbase::WorkArea& a = *stam2->area();
    if (a.goTop().isOk() && !a.eof()) {
      const std::string last = trimmed(a.getText("QBELEG").valueOr(""));
      const std::string lastSlot = trimmed(a.getText("LSFACH").valueOr(""));
      if (!lastSlot.empty()) slot = lastSlot;
      if (last.size() == 5) {
        year = number(last.substr(0, 4));
        quarter = number(last.substr(4, 1));
        const int accounting = zev_.accountingYears()[1].isEmpty() ? today.year() : zev_.accountingYears()[1].year();
        if (quarter == 4 && year < accounting) {
          quarter = 1;
          year = accounting;
        }
      }
    }
  }
  setText(kSlot, slot);
  setText(kQuarter, std::to_string(quarter));
  setText(kYear, std::to_string(year));
  setText(kMinimum, "0,00");
  setText(kSplit, "0");
  setText(kDueDate, sepa::dueDate(Date(), p.now(), holidayRegion()).toGerman());
  IniFile& ini = zev_.config().data();
  setText(kFileName, ini.getString("Einstellungen", kFileKey, (zev_.data().DPFAD + "Lastschrift.xml")));
  setCheck(kOneFile, true);
  setCheck(kSpecialCosts, true);
  setCheck(kTestRun, true);
  {
    std::vector<std::string> printers;
    const std::string remembered = output::rememberedPrinter(*ctx_);
    if (!remembered.empty()) printers.push_back(remembered);
    if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
    setItems(kPrinter, printers);
    setCurSel(kPrinter, 0);
  }
  showControl(kArchive, ctx_->flags.UPD16 == "J");
  const data::AssociationVariant v = zev_.tableFacts().variant();
  if (v.offersFullYearDebit()) setLabel(kOption, "Vollständigen Jahresbeitrag einziehen.");
  else if (v.offersComfortLetterDebit()) setLabel(kOption, "nur Prämien zum KS-Brief einziehen.");
  else showControl(kOption, false);
  setCheck(kBookDebits, true);
  setText(kBookingDate, today.toGerman());
  setText(kFeeKind, "1");
  setCheck(kKeep, true);
  enable(kStop, false);
  enable(kBookStop, false);
  showControl(kProgress, false);
  members_.show();
  showAccount();
  showLastRun();
  showReturnedList();
  setFocus(kSlot);
}

sepa::HolidayRegion DirectDebitDialog::holidayRegion() const {
  // The federal state chosen in the association data (ZEVSTAM1 RESOURCE).
  if (auto* zev = zev_.data().oZev.get(); zev && zev->lOK) {
    xbase::WorkArea& a = *zev->area();
    if (a.goTop().isOk() && !a.eof())
      return sepa::holidayRegionFromResource(
          static_cast<int>(a.getDecimal("RESOURCE").valueOr(Decimal()).rescaled(0).units()));
  }
  return sepa::HolidayRegion::BadenWuerttemberg;
}

void DirectDebitDialog::message(const std::string& title, const std::string& text) {
  ui().messageBox({title, text, Buttons::Ok, MessageIcon::Information, 0});
}

void DirectDebitDialog::onFocusChange(int fromId, int toId) {
  Dialog::onFocusChange(fromId, toId);
  if (fromId == kDueDate) {
    // The due date follows the bank's calendar after every edit.
    auto r = parseGermanDate(getText(kDueDate), zev_.platform().today().year());
    const Date requested = r.isOk() ? *r : Date();
    setText(kDueDate, sepa::dueDate(requested, zev_.platform().now(), holidayRegion()).toGerman());
  }
  if (fromId == kExtra1 || fromId == kExtra2) setText(fromId, replaceUmlauts(getText(fromId)));
}

std::unique_ptr<DirectDebitDialog::Tables> DirectDebitDialog::openTables() {
  data::AppData& d = zev_.data();
  auto tables = std::make_unique<Tables>();
  for (const std::string* name : {&d.cMITGLIED, &d.cMITGBANK, &d.cRECHTSCH, &d.cJOURNAL, &d.cLSCONTRL, &d.cNONZAHL,
                                  &d.cZEVSEPA, &d.cZEVSTAM2, &d.cBANKOLD}) {
    auto t = data::SharedTable::open(d.session(), *name);
    if (!t || !t->lOK) {
      message("Abbruch", "Die Tabelle " + *name + " kann nicht geöffnet werden.");
      return nullptr;
    }
    tables->held.push_back(t);
  }
  auto a = [&](int i) -> xbase::WorkArea& { return *tables->held[i]->area(); };
  tables->t.reset(new debit::DebitTables{a(0), a(1), a(2), a(3), a(4), a(5), a(6), a(7), a(8)});
  return tables;
}

debit::DebitRunRequest DirectDebitDialog::request() {
  debit::DebitRunRequest r;
  Platform& p = zev_.platform();
  const common::AppFacts facts = zev_.tableFacts();
  r.slot = toUpperAscii(trimmed(getText(kSlot)));
  if (mandant_ >= 0 && mandant_ < static_cast<int>(mandants_.size()) && mandants_.size() > 1)
    r.mandant = mandants_[static_cast<size_t>(mandant_)];
  r.settings.quarter = number(getText(kQuarter));
  r.settings.year = number(getText(kYear));
  const Date jh1 = zev_.accountingYears()[1];
  r.settings.accountingYear = jh1.isEmpty() ? p.today().year() : jh1.year();
  if (auto m = parseAmount(getText(kMinimum)); m.isOk()) r.settings.minimum = *m;
  r.settings.includeSpecialCosts = isChecked(kSpecialCosts);
  r.settings.variant = facts.variant();
  if (isChecked(kOption)) {
    r.settings.fullYear = r.settings.variant.offersFullYearDebit();
    r.settings.comfortLetterOnly = r.settings.variant.offersComfortLetterDebit();
  }
  r.settings.extraLine1 = replaceUmlauts(trimmed(getText(kExtra1)));
  r.settings.extraLine2 = replaceUmlauts(trimmed(getText(kExtra2)));
  if (auto* zev = zev_.data().oZev.get(); zev && zev->lOK) {
    xbase::WorkArea& a = *zev->area();
    if (a.goTop().isOk() && !a.eof()) r.settings.spreadRateOverFees = trimmed(a.getText("UPD20").valueOr("")) == "N";
  }
  auto due = parseGermanDate(getText(kDueDate), p.today().year());
  r.dueDate = due.isOk() ? *due : Date();
  r.fileName = trimmed(getText(kFileName));
  r.version = debit::SepaFileVersion::of(zev_.config().data(), debit::sepaMasterKey(r));
  r.layout = isChecked(kFilePerGroup) ? sepa::FileLayout::OneFilePerGroup : sepa::FileLayout::OneFileForAllGroups;
  r.splitSize = number(getText(kSplit));
  r.testRun = isChecked(kTestRun);
  r.preNotification = isChecked(kPreNotification);
  if (isChecked(kSingle)) r.singleMembers = members_.members();
  r.clerk = facts.cSb;
  r.association = facts.cVnr;
  r.today = p.today();
  r.createdUtc = p.utcNow();
  return r;
}

bool DirectDebitDialog::bouncing(int id) {
  // A second click within 5 seconds is ignored.
  const int64_t now = zev_.platform().monotonicMillis();
  auto it = lastClick_.find(id);
  if (it != lastClick_.end() && now - it->second < 5000) return true;
  lastClick_[id] = now;
  return false;
}

void DirectDebitDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) {
    // A condition typed is meant to be used.
    if (id == selection_->ids().condition() && notifyCode == fw::EN_CHANGE &&
        !trimmed(selection_->condition()).empty()) {
      setCheck(kByCondition, true);
      setCheck(kSingle, false);
    }
    showSelectionActive();
    return;
  }
  if (id == kMandant && notifyCode == fw::CBN_SELCHANGE) {
    chooseMandant();
    return;
  }
  if (notifyCode == fw::BN_CLICKED) {
    if (run_.onCommand(id)) return;
    switch (id) {
      case kStart:
        if (!running() && !bouncing(id)) startRun();
        return;
      case kBook:
        if (!running() && !bouncing(id)) startBooking();
        return;
      case kAddMember:
        addSingleMember();
        return;
      case kBankList:
        if (!running() && !bouncing(id)) printBankList();
        return;
      case kPrintReturned:
        if (!running()) printReturnedList();
        return;
      case kClearMembers:
        members_.clear();
        return;
      case kTakeOver:
        if (!running()) takeOverReturned();
        return;
      case kDeleteAll:
        if (!running()) deleteAllReturned();
        return;
      case kSingle:
        if (isChecked(kSingle)) setCheck(kByCondition, false);
        showSelectionActive();
        break;
      case kByCondition:
        if (isChecked(kByCondition)) setCheck(kSingle, false);
        showSelectionActive();
        break;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void DirectDebitDialog::showSelectionActive() {
  setCheck(kSelectionActive,
           isChecked(kSingle) || (isChecked(kByCondition) && !trimmed(selection_->condition()).empty()));
}

void DirectDebitDialog::onCloseRequest() { run_.onCloseRequest(); }

void DirectDebitDialog::chooseMandant() {
  const int chosen = curSel(kMandant);
  if (chosen < 0 || chosen >= static_cast<int>(mandants_.size()) || chosen == mandant_) return;
  // A mandant without SEPA master data cannot be debited: the choice stays.
  debit::DebitRunRequest probe;
  probe.mandant = mandants_[static_cast<size_t>(chosen)];
  bool known = false;
  auto sepa = data::SharedTable::open(zev_.data().session(), zev_.data().cZEVSEPA);
  if (sepa && sepa->lOK) {
    known = debit::readSepaMaster(*sepa->area(), debit::sepaMasterKey(probe)).isOk();
    sepa->release();
  }
  if (!known) {
    setCurSel(kMandant, mandant_);
    message(kTitle, "Für den Mandanten >" + probe.mandant + "< fehlen die SEPA-Stammdaten (Konto \"01\").");
    return;
  }
  mandant_ = chosen;
  showAccount();
  showLastRun();
  showReturnedList();
}

void DirectDebitDialog::showAccount() {
  std::string text = "LS-Bankdaten (SEPA): ???";
  auto sepa = data::SharedTable::open(zev_.data().session(), zev_.data().cZEVSEPA);
  if (sepa && sepa->lOK) {
    auto master = debit::readSepaMaster(*sepa->area(), debit::sepaMasterKey(request()));
    if (master.isOk()) text = "LS-Konto: " + master->creditor.iban;
    sepa->release();
  }
  setText(kAccount, text);
  const debit::DebitRunRequest r = request();
  setText(kVersion, "SEPA-Format: " + std::string(sepa::painName(r.version)) + " (lt. Stammdaten SEPA)");
}

void DirectDebitDialog::showLastRun() {
  if (auto* stam2 = zev_.data().oZevstam2.get(); stam2 && stam2->lOK) {
    xbase::WorkArea& a = *stam2->area();
    if (a.goTop().isOk() && !a.eof()) {
      const std::string q = trimmed(a.getText("QBELEG").valueOr(""));
      const Date date = a.getDate("LSDATUM").valueOr(Date());
      if (q.size() == 5) {
        setText(kLastRun, "Letzter Lastschriftenlauf erfolgte am: " + date.toGerman() + " fürs Quartal " +
                              q.substr(4, 1) + "/" + q.substr(0, 4) + " im Fach " +
                              trimmed(a.getText("LSFACH").valueOr("")));
      }
    }
  }
}

void DirectDebitDialog::addSingleMember() {
  const bool added = members_.addEntered([this](const std::string& nr) -> std::optional<bool> {
    auto tables = openTables();
    if (!tables) return std::nullopt;
    return debit::seekMember(tables->t->mitglied, "IMITGNR", nr).valueOr(false);
  });
  if (!added) return;
  setCheck(kSingle, true);
  setCheck(kByCondition, false);
  showSelectionActive();
}

void DirectDebitDialog::startRun() {
  debit::DebitRunRequest r = request();
  if (Status s = debit::checkDebitRequest(zev_.platform(), r); !s.isOk()) {
    message(s.code() == StatusCode::NotFound ? "Abbruch" : kTitle, s.message());
    return;
  }
  if (isChecked(kSingle) && members_.empty()) {
    message(kTitle, "Keine Mitglieds-Nr. erfasst!");
    return;
  }
  // "Lastschriften lt. Selektion": the condition is checked and compiled
  // before anything is deleted; a fault was shown.
  std::unique_ptr<selection::MemberSelection> chosen;
  if (isChecked(kByCondition) && !trimmed(selection_->condition()).empty()) {
    auto prepared = selection_->prepare();
    if (!prepared) return;
    chosen = std::move(*prepared);
    selection::MemberSelection* sel = chosen.get();
    r.selection = [sel](xbase::WorkArea& member) { return sel->selectsRecord(member.recNo()); };
  }
  if (r.settings.fullYear) {
    if (ui().messageBox({"Achtung", "Für die ausgewählten Mitglieder wird ein\r\nJahresbeitrag eingezogen. Fortfahren?",
                         Buttons::YesNo, MessageIcon::Question, 0}) != fw::Answer::Yes)
      return;
    r.settings.fullYearPremium = ui().messageBox({kTitle, "Auch eine vollständige RSV-Prämie einziehen?",
                                                  Buttons::YesNo, MessageIcon::Question, 0}) == fw::Answer::Yes;
  }
  if (ui().messageBox({kTitle, "Die Lastschriften des Faches >" + r.slot + "< werden jetzt gelöscht!",
                       Buttons::OkCancel, MessageIcon::Question, 0}) != fw::Answer::Ok)
    return;
  IniFile& ini = zev_.config().data();
  (void)ini.writeString("Einstellungen", kFileKey, r.fileName.string());
  auto tables = openTables();
  if (!tables) return;

  RunControls::Running on(run_, kStop);
  common::BulkRun bulk({.progressEvery = 25, .onLocked = common::LockedRule::Stop, .keyField = "MITGNR"});
  run_.follow(bulk, "Bankdaten");
  auto result = debit::createDebitRun(zev_.platform(), *tables->t, r, bulk);
  tables.reset();
  on.end();
  if (!result) {
    message("Abbruch", result.status().message());
    return;
  }
  lastRun_ = *result;
  std::string text = lastRun_.message;
  for (const auto& p : lastRun_.problems) text += "\r\n" + p;
  for (const auto& f : lastRun_.files.files) text += "\r\nDatei: " + f.string();
  for (const auto& f : lastRun_.files.olderFiles) text += "\r\nNicht senden (älterer Lauf): " + f.string();
  if (!lastRun_.toNotify.empty()) {
    // The letters dialog takes them as "bereits erfasste Mitgl." for the
    // pre-notification letter.
    std::vector<std::string> numbers;
    for (const auto& n : lastRun_.toNotify) numbers.push_back(n.memberNumber);
    zev_.addToMemberPool(numbers);
    text += "\r\nVorabankündigung an (unter \"bereits erfasste Mitgl.\" im Brief an Mitglieder):";
    for (const auto& n : lastRun_.toNotify) text += "\r\n  " + n.memberNumber + ": " + n.reason;
  }
  if (!lastRun_.lapsedMandates.empty()) {
    text += "\r\nMandat erloschen:";
    for (const auto& m : lastRun_.lapsedMandates) text += " " + m;
  }
  setText(kProgressText, lastRun_.message.substr(0, lastRun_.message.find('\n')));
  message(kTitle, text);
  showLastRun();
}

void DirectDebitDialog::startBooking() {
  const bool returned = isChecked(kBookReturned);
  if (!zev_.askPassword(2, returned ? "Buchung Rücklastschrift" : "Buchung Lastschrift", this)) return;
  debit::DebitRunRequest run = request();
  debit::BookingRequest b;
  b.mandant = run.mandant;
  b.slot = run.slot;
  auto date = parseGermanDate(getText(kBookingDate), zev_.platform().today().year());
  b.bookingDate = date.isOk() && !date->isEmpty() ? *date : zev_.platform().today();
  b.clerk = run.clerk;
  const std::string period = std::to_string(run.settings.quarter) + "/" + std::to_string(run.settings.year);
  b.text = returned ? "RÜCK-LS " + period : debit::debitBookingText(run.settings.quarter, run.settings.year);
  b.markInstalments = isChecked(kInstalments);
  b.setYearly = !b.markInstalments && isChecked(kYearly);
  b.stopRequested = [&] { return run_.stopRequested(); };
  b.progress = [&](int done, int total) {
    setText(kBookCount, std::to_string(done) + " von " + std::to_string(total));
    zev_.localExec(0, true);
  };
  b.blockedAccount = [&](const std::string& nr) {
    fw::Answer a = ui().messageBox({kTitle, "LS-Konto für Mitglied >" + nr + "< inzwischen gesperrt!\r\nTrotzdem buchen?",
                                    Buttons::YesNoCancel, MessageIcon::Question, 0});
    return a == fw::Answer::Yes ? 'J' : a == fw::Answer::No ? 'N' : 'A';
  };
  auto tables = openTables();
  if (!tables) return;
  RunControls::Running on(run_, kBookStop);
  auto result = returned ? debit::bookReturnedDebits(*tables->t, ui(), b) : debit::bookDebits(*tables->t, ui(), b);
  tables.reset();
  on.end();
  if (!result) {
    message("Abbruch", result.status().message());
    return;
  }
  lastBooking_ = *result;
  setText(kBookCount, std::to_string(lastBooking_.booked) + " gebucht");
  std::string text = lastBooking_.message;
  for (const auto& s : lastBooking_.skipped) text += "\r\n" + s;
  message(kTitle, text);
  showReturnedList();
}

void DirectDebitDialog::takeOverReturned() {
  debit::ReturnedDebit x;
  x.slot = toUpperAscii(trimmed(getText(kSlot)));
  x.association = zev_.tableFacts().cVnr;
  x.memberNumber = trimmed(getText(kReturnedMember));
  const std::string kind = trimmed(getText(kFeeKind));
  x.feeKind = kind.empty() ? ' ' : kind.front();
  if (auto fee = parseAmount(getText(kFee)); fee.isOk()) x.fee = *fee;
  x.reason = trimmed(getText(kReason));
  x.accountAction = isChecked(kBlock) ? 'S' : isChecked(kDelete) ? 'L' : ' ';
  x.statementNumber = trimmed(getText(kStatement));
  auto tables = openTables();
  if (!tables) return;
  auto added = debit::recordReturnedDebit(*tables->t, x);
  tables.reset();
  if (!added) {
    message(kTitle, added.status().message());
    return;
  }
  if (*added) ++newReturned_;
  setText(kNewCount, "neu erfasste Rücklastschriften: " + std::to_string(newReturned_));
  setText(kReturnedMember, "");
  showReturnedList();
}

void DirectDebitDialog::deleteAllReturned() {
  if (ui().messageBox({kTitle, "Alle Rücklastschriften löschen ?", Buttons::YesNo, MessageIcon::Question, 0}) !=
      fw::Answer::Yes)
    return;
  auto tables = openTables();
  if (!tables) return;
  xbase::WorkArea& n = tables->t->nonzahl;
  if (!n.lockFile().isOk()) {
    message(kTitle, "Kann NONZAHL.DBF nicht sperren !");
    return;
  }
  Status s = n.setOrder(0);
  for (s = n.goTop(); s.isOk() && !n.eof(); s = n.skip(1)) {
    if (trimmed(n.getText("MDT").valueOr("?")) != "") continue;
    s = n.deleteRecord();
    if (s.isOk()) s = n.commit();
    if (!s.isOk()) break;
  }
  (void)n.unlockAll();
  if (!s.isOk()) message("Abbruch", s.message());
  showReturnedList();
}

void DirectDebitDialog::showReturnedList() {
  auto tables = openTables();
  if (!tables) return;
  xbase::WorkArea& n = tables->t->nonzahl;
  std::string list = "Mitgl.Nr.      Gebühr   Aktion Konto   Fach  Auszugs.Nr.\n";
  if (n.setOrder(0).isOk()) {
    for (Status s = n.goTop(); s.isOk() && !n.eof(); s = n.skip(1)) {
      const std::string action = trimmed(n.getText("LSDEL").valueOr(""));
      std::string line = trimmed(n.getText("MITGNR").valueOr("")) + "   " +
                         debit::commaAmount(n.getMoney("RBETRAG").valueOr(Money())) + " EUR   " +
                         (action == "S" ? "sperren" : action == "L" ? "löschen" : "bleibt aktiv") + "   " +
                         trimmed(n.getText("LSFACH").valueOr("")) + "   " + trimmed(n.getText("AUSZUGNR").valueOr(""));
      list += line + "\n";
    }
  }
  setText(kReturnedList, list);
}

namespace {

std::string trimmedSelection(fw::Dialog& d, int id) { return std::string(trim(d.getText(id))); }

}  // namespace

void DirectDebitDialog::printBankList() {
  const std::string slot = toUpperAscii(trimmedSelection(*this, kSlot));
  if (slot.empty()) {
    message(kTitle, "Bitte Lastschriftenfach eingeben !");
    return;
  }
  auto tables = openTables();
  if (!tables) return;
  const common::AppFacts facts = zev_.tableFacts();
  debit::DebitRunRequest run = request();
  DebitListRequest r;
  r.association = facts.cVnr;
  r.mandant = run.mandant;
  r.mandantName = output::mandantNames(zev_.data(), run.mandant.empty() ? std::vector<std::string>{}
                                                                         : std::vector<std::string>{run.mandant})
                     .names.front();
  r.slot = slot;
  r.order = isChecked(kBankListByAmount) ? debit::BankListOrder::ByAmount : debit::BankListOrder::ByName;
  r.printer = getText(kPrinter);
  r.file = trimmedSelection(*this, kListFile);
  r.archive = isChecked(kArchive);
  r.quarter = run.settings.quarter;
  r.year = run.settings.year;
  r.sepaRow = run.settings.comfortLetterOnly ? "03" : "01";
  RunControls::Running on(run_, kStop);
  r.stop = [&] {
    zev_.localExec(0, true);
    return run_.stopRequested();
  };
  if (!r.printer.empty()) (void)output::rememberPrinter(*ctx_, r.printer);
  DebitListPrinting printing(*ctx_, *tables->t);
  auto started = printing.bankList(r);
  tables.reset();
  on.end();
  if (!started) {
    if (!started.status().message().empty()) message(kTitle, started.status().message());
    return;
  }
  lastReport_ = *started;
}

void DirectDebitDialog::printReturnedList() {
  auto tables = openTables();
  if (!tables) return;
  const common::AppFacts facts = zev_.tableFacts();
  DebitListRequest r;
  r.association = facts.cVnr;
  r.mandant = request().mandant;
  r.alphabetical = isChecked(kAlphabetical);
  r.printer = getText(kPrinter);
  r.file = trimmedSelection(*this, kListFile);
  DebitListPrinting printing(*ctx_, *tables->t);
  auto started = printing.returnedList(r);
  tables.reset();
  if (!started) {
    if (!started.status().message().empty()) message(kTitle, started.status().message());
    return;
  }
  lastReport_ = *started;
}

}  // namespace zev::payments
