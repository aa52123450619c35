#include "payments/dialog/SepaMasterDialog.h"

#include "base/StringUtil.h"
#include "common/BulkRun.h"
#include "common/MemberTableFunctions.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "framework/ProgressBar.h"
#include "payments/BankCodeTable.h"
#include "payments/Iban.h"
#include "payments/MandateLapse.h"
#include "payments/SepaMandate.h"
#include "payments/SepaText.h"
#include "payments/debit/SepaFileVersion.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

using fw::Answer;
using fw::Value;

constexpr const char* kHinweis = "Hinweis";

}  // namespace

SepaMasterDialog::SepaMasterDialog(fw::Application& app, std::string mandant)
    : TabDialog(app, "SEPA_STAMM"), zev_(static_cast<app::MainWindow&>(app)), mandant_(std::move(mandant)) {
  setCaptionText("Stammdaten SEPA Lastschrift");
}

SepaMasterDialog::~SepaMasterDialog() = default;

Status SepaMasterDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  table_ = data::SharedTable::open(d.session(), d.cZEVSEPA);
  if (!table_ || !table_->lOK || !table_->setOrder("INRZEVSE").isOk()) {
    // Opened once more before the program gives up.
    if (table_) table_->release();
    table_ = data::SharedTable::open(d.session(), d.cZEVSEPA);
    if (!table_ || !table_->lOK || !table_->setOrder("INRZEVSE").isOk()) {
      zev_.logError("Fehler konnte nicht behoben werden", "ZEVSEPA");
      return Status::invalid("Fehler beim Öffnen von ZEVSEPA.\r\nBitte Anwendung neu starten!");
    }
    zev_.logError("Fehler automatisch behoben", "ZEVSEPA");
  }
  zevblz_ = data::SharedTable::open(d.session(), d.cZEVBLZ);
  if (zevblz_ && zevblz_->lOK) (void)zevblz_->area()->setOrder("IBLZ");
  sepa_ = std::make_unique<fw::NetTableSource>(table_, zev_.changeNotice());
  setRecordSource(sepa_.get());
  return Status::ok();
}

void SepaMasterDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Stammdaten");
  auto& account = page.group(1900, "Inkassostelle");
  account.row().masked(kNrInkasso, "Kontokennung", "99", 3).check(kExtraKtoLs, "hierfür separate Kontodaten erfassen");
  account.row().edit(kOrtInkasso, "Vereinskonto (Inkassostelle)", 40, 40).span(2);
  account.row().masked(kGlid, "Gläubiger-ID", "!!99XXX99999999999", 19).check(kNewGlid, "Neue Gläubiger-ID");
  account.row().masked(kIban, "IBAN-Nr.", "!!99 9999 9999 9999 9999 99", 28).masked(kBic, "BIC", "!!!!!!!!!!!", 12);
  account.row().edit(kBankName, "Bank", 40, 40).span(2);
  auto& mandates = page.group(1901, "Mandate und SEPA-Dateien");
  mandates.row().masked(kZusatz, "Mandatszusatz", "X99", 4).number(kLfdSepa, "Lfd. Nr. SEPA-LS", "9999");
  mandates.row().combo(kFileVersion, "SEPA-Format der LS-Dateien", 20,
                       {std::string(sepa::painName(sepa::PainVersion::Pain008_001_08)),
                        std::string(sepa::painName(sepa::PainVersion::Pain008_001_02))});
  mandates.row().button(kGenerate, "&Mandate erzeugen").progress(kProgress, "", 30);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 120, 12);
  auto& lapse = d.page(kPageLapse, "Erloschene Mandate");
  lapse.row().number(kLapseMonths, "Auch Mandate, die erlöschen in Monaten", "99").button(kLapseRun, "&Liste");
  lapse.row().memo(kLapseList, "", 100, 14);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "&Speichern")
      .button(kBtnCancel, "&Abbrechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

std::string SepaMasterDialog::field(const char* name) const {
  if (nRecord <= 0 || !sepa_) return {};
  Value v = sepa_->readField(nRecord, name);
  return v.isText() ? trimmed(v.text()) : std::string();
}

void SepaMasterDialog::onInitDialog() {
  // The account code, with the mandant the row belongs to.
  addControl(kNrInkasso, masked(kNrInkasso),
             [this](int64_t rec) { return rec > 0 ? sepa_->readField(rec, "NRINKASSO") : fw::Value(); },
             [this](int64_t rec, const fw::Value& v) -> Status {
               for (const auto& [name, value] : {std::pair<const char*, fw::Value>{"NRINKASSO", v},
                                                 {"MDT", fw::Value(mandant_)}}) {
                 auto r = saveField(rec, value, name);
                 if (!r.isOk()) return r.status();
               }
               return Status::ok();
             });
  bind(kExtraKtoLs, "EXTRAKTOLS");
  bind(kOrtInkasso, "ORTINKASSO");
  bind(kGlid, "GLID");
  bind(kNewGlid, "NEWGLID");
  bind(kIban, "IBANNR");
  bind(kBic, "BIC");
  bind(kBankName, "BANKNAME");
  bind(kZusatz, "MNDTZUSATZ");
  bind(kLfdSepa, "LFDSEPA");
  // The file version belongs to the account row but lives in the data
  // set's INI (the table has no field for it).
  addControl(kFileVersion, nullptr,
             [this](int64_t rec) {
               const std::string key = rec > 0 ? field("NRINKASSO") + (mandant_.empty() ? " " : mandant_) : "";
               const bool old = !key.empty() && debit::SepaFileVersion::of(zev_.config().data(), key) ==
                                                     sepa::PainVersion::Pain008_001_02;
               setCurSel(kFileVersion, old ? 1 : 0);
               return Value();
             },
             [this](int64_t, const Value&) -> Status {
               const std::string key = trimmed(getText(kNrInkasso)) + (mandant_.empty() ? " " : mandant_);
               return debit::SepaFileVersion::store(zev_.config().data(), key,
                                                    curSel(kFileVersion) == 1 ? sepa::PainVersion::Pain008_001_02
                                                                              : sepa::PainVersion::Pain008_001_08);
             });
  bindClerkStamp(*this, *sepa_, zev_, kStamp);
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("NRINKASSO", "Kennung", 60), fw::BrowseColumn::field("GLID", "Gläubiger-ID", 140),
      fw::BrowseColumn::field("IBANNR", "IBAN-Nr.", 210), fw::BrowseColumn::field("BIC", "BIC", 95),
      fw::BrowseColumn::field("ORTINKASSO", "Vereinskonto (Inkassostelle)", 250)};
  if (fw::BrowseGrid* grid = newBrowse(kList, table_->area(), cols, "SEPALISTE")) {
    // Only the rows of the mandant the dialog was opened for.
    grid->bFilter = [this](int64_t rec) {
      fw::Value v = sepa_->readField(rec, "MDT");
      return (v.isText() ? trimmed(v.text()) : std::string()) == mandant_;
    };
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete, kGenerate, kLapseRun, kLapseMonths}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  // The mandant's first row (the collection account "01" as a rule).
  xbase::WorkArea& a = *table_->area();
  nRecord = sepa_->phantomRecord();
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1))
    if (trimmed(a.getText("MDT").valueOr("")) == mandant_) {
      nRecord = a.recNo();
      break;
    }
  TabDialog::onInitDialog();
  setText(kLapseMonths, "3");
  showControl(kProgress, false);
}

void SepaMasterDialog::onDestroy() {
  if (table_) table_->release();
  if (zevblz_) zevblz_->release();
  TabDialog::onDestroy();
}

bool SepaMasterDialog::passwordGiven() {
  // The manager's password, once per opening of the dialog.
  if (password_) return true;
  if (!zev_.askPassword(1, "SEPA-Daten", this)) return false;
  password_ = true;
  return true;
}

void SepaMasterDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
    switch (id) {
      case kGenerate: generateMandates(); return;
      case kLapseRun: listLapsedMandates(); return;
      case kNewGlid:
        if (isEditing() && isChecked(kNewGlid) &&
            ui().messageBox({"Frage", "Es gibt eine neue Gläubiger-ID?\r\nSoll dies allen LS-Teilnehmer mitgeteilt werden?",
                             Buttons::YesNo, MessageIcon::Question, 0}) == Answer::Yes)
          ui().messageBox({kHinweis, "Routine noch in Entwicklung.", Buttons::Ok, MessageIcon::Information, 0});
        break;
      default: break;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void SepaMasterDialog::onFocusChange(int fromId, int toId) {
  if (isEditing() && fromId == kIban) ibanEntered();
  TabDialog::onFocusChange(fromId, toId);
}

void SepaMasterDialog::ibanEntered() {
  // A complete German IBAN fills BIC and bank name from the directory.
  std::string iban = compactIban(getText(kIban));
  if (iban.size() != 22 || iban.substr(0, 2) != "DE" || !zevblz_ || !zevblz_->lOK) return;
  std::string blz = iban.substr(4, 8);
  auto bank = BankCodeTable::find(*zevblz_->area(), blz);
  if (!bank.isOk() || !*bank) {
    ui().messageBox({kHinweis, "BLZ >" + blz + "< ist unbekannt.", Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  setText(kBic, trimmed((*bank)->bic));
  setText(kBankName, trimmed((*bank)->name));
}

bool SepaMasterDialog::beforeAction(int code, int64_t) {
  switch (code) {
    case fw::USR_EDIT:
    case fw::USR_NEW:
    case fw::USR_DEL:
      if (isEditing()) return true;
      return passwordGiven();
    case fw::USR_SAVE_OK:
      if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
      return checkBeforeSave();
    default:
      return true;
  }
}

void SepaMasterDialog::afterAction(int code, int64_t) {
  if (code == fw::USR_NEW && mode() == fw::kModeNew) proposeNew();
}

void SepaMasterDialog::proposeNew() {
  // One more than the last account code of the mandant, with its creditor
  // identifier; "01" for the first.
  xbase::WorkArea& a = *table_->area();
  int last = 0;
  std::string glid;
  auto here = a.recNo();
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1)) {
    if (trimmed(a.getText("MDT").valueOr("")) != mandant_) continue;
    int n = std::atoi(trimmed(a.getText("NRINKASSO").valueOr("0")).c_str());
    if (n >= last) {
      last = n;
      glid = trimmed(a.getText("GLID").valueOr(""));
    }
  }
  (void)a.goTo(here);
  char code[8];
  std::snprintf(code, sizeof code, "%02d", last + 1);
  setText(kNrInkasso, code);
  setText(kGlid, glid.empty() ? "DE" : glid);
  setText(kZusatz, "001");
  setText(kLfdSepa, "0");
}

bool SepaMasterDialog::checkBeforeSave() {
  auto stop = [&](const std::string& text, int control) {
    ui().messageBox({kHinweis, text, Buttons::Ok, MessageIcon::Exclamation, 0});
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(control);
    return false;
  };
  std::string glid = trimmed(getText(kGlid));
  if (glid.empty() || glid == "DE") return stop("Bitte geben Sie die Gläubiger-ID ein!", kGlid);
  if (Status s = checkCreditorId(glid); !s.isOk()) return stop(s.message(), kGlid);
  std::string iban = trimmed(getText(kIban));
  if (!iban.empty())
    if (Status s = checkIban(iban); !s.isOk()) return stop(s.message(), kIban);
  if (trimmed(getText(kBic)).empty()) return stop("Bitte geben Sie die BIC ein!", kBic);
  if (std::string c = firstNonSepaChar(getText(kOrtInkasso)); c != " ")
    return stop("Unerlaubtes Zeichen >" + c + "< im Vereinskonto.", kOrtInkasso);
  if (Status s = SepaMandate::checkSequence(trimmed(getText(kZusatz))); !s.isOk()) return stop(s.message(), kZusatz);
  return true;
}

void SepaMasterDialog::generateMandates() {
  if (isEditing() || nRecord <= 0 || table_->area()->eof()) {
    ui().beep();
    return;
  }
  if (!passwordGiven()) return;
  const std::string sequence = field("MNDTZUSATZ");
  if (ui().messageBox({"Frage", MandateGeneration::startQuestion(sequence), Buttons::YesNo, MessageIcon::Question,
                       0}) != Answer::Yes)
    return;
  Value extra = sepa_->readField(nRecord, "EXTRAKTOLS");
  auto tables = SepaMandate::tablesFor(field("NRINKASSO"), extra.isLogical() && extra.logical());
  if (!tables.isOk()) {
    ui().messageBox({kHinweis, tables.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  data::AppData& d = zev_.data();
  auto bank = data::SharedTable::open(d.session(), tables->bank == "MITGBANK" ? d.cMITGBANK : d.cMKTOLS02);
  auto old = data::SharedTable::open(d.session(), tables->old == "BANKOLD" ? d.cBANKOLD : d.cBNKOLD02);
  auto release = [&] {
    if (bank) bank->release();
    if (old) old->release();
  };
  if (!bank || !bank->lOK || !old || !old->lOK) {
    release();
    ui().messageBox({kHinweis, "Die Kontodaten können nicht geöffnet werden.", Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  const std::string mdt = field("MDT");
  auto survey = MandateGeneration::survey(*bank->area(), sequence, mdt, zev_.mandants());
  if (!survey.isOk()) {
    release();
    ui().messageBox({kHinweis, survey.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  bool includeUsed = survey->used.empty() ||
                     ui().messageBox({"Frage", MandateGeneration::usedQuestion(*survey), Buttons::YesNo,
                                      MessageIcon::Question, 0}) == Answer::Yes;
  fw::AppLock lock(zev_);
  showControl(kProgress, true);
  fw::ProgressBar* bar = control(kProgress).progress.get();
  common::BulkRun run({.progressEvery = 25, .onLocked = common::LockedRule::Skip, .keyField = "MITGNR"});
  run.onProgress([&](uint64_t done, uint64_t total) {
    if (bar) {
      if (bar->total() != static_cast<int64_t>(total)) bar->setTotal(static_cast<int64_t>(total));
      bar->advanceTo(static_cast<int64_t>(done));
    }
    zev_.localExec(0, true);
  });
  MandateGenerationRequest request{sequence, field("GLID"), mdt, includeUsed, zev_.platform().today()};
  generated_ = MandateGeneration::run(*bank->area(), *old->area(), request, run, zev_.mandants());
  release();
  showControl(kProgress, false);
  ui().messageBox({"Info", MandateGeneration::endMessage(generated_), Buttons::Ok, MessageIcon::Information, 0});
}

void SepaMasterDialog::listLapsedMandates() {
  data::AppData& d = zev_.data();
  auto bank = data::SharedTable::open(d.session(), d.cMITGBANK);
  auto journal = data::SharedTable::open(d.session(), d.cJOURNAL);
  std::string text;
  if (bank && bank->lOK && journal && journal->lOK) {
    int months = std::atoi(trimmed(getText(kLapseMonths)).c_str());
    Date today = zev_.platform().today();
    auto rows = MandateLapse::query(*bank->area(), *journal->area(), today, months);
    if (!rows.isOk()) {
      text = rows.status().message();
    } else if (rows->empty()) {
      text = "Keine erloschenen oder bald erlöschenden Mandate.";
    } else {
      text = "Mandat          letzte LS   erteilt     erlischt am\r\n";
      for (const auto& r : *rows) {
        std::string ref = r.reference;
        ref.resize(16, ' ');
        std::string last = r.lastDebit.isEmpty() ? "keine     " : r.lastDebit.toGerman();
        text += ref + last + "  " + r.signedOn.toGerman() + "  " + r.lapsesOn.toGerman() +
                (r.lapsed ? "  erloschen" : "") + "\r\n";
      }
    }
  }
  if (bank) bank->release();
  if (journal) journal->release();
  setText(kLapseList, text);
  setActivePage(kPageLapse);
}

}  // namespace zev::payments
