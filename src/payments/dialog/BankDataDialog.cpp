#include "payments/dialog/BankDataDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "members/LookupTable.h"
#include "payments/BankCodeTable.h"
#include "payments/Iban.h"
#include "payments/InstalmentRule.h"
#include "payments/MandateLapse.h"
#include "payments/OldBankData.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/OldBankDataDialog.h"
#include "payments/dialog/OwnBankCodeDialog.h"
#include "payments/dialog/RateDialog.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::payments {
namespace {

using fw::Answer;
using fw::Value;

constexpr const char* kHinweis = "Hinweis";
constexpr const char* kGermanPicture = "!!99 9999 9999 9999 9999 99";
constexpr const char* kForeignPicture = "!!99 XXXX XXXX XXXX XXXX XXXX XXX";
const std::vector<std::string> kSeqCaptions = {"erstmalige Lastschrift", "wiederholte Lastschrift",
                                               "einmalige Lastschrift", "letztmalige Lastschrift"};

}  // namespace

BankDataDialog::BankDataDialog(fw::Application& app, std::string mitgnr, std::string nrInkasso)
    : TabDialog(app, "DIALOG_13"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)), nrInkasso_(std::move(nrInkasso)) {
  setCaptionText("Kontodaten Lastschrift");
}

BankDataDialog::~BankDataDialog() = default;

Status BankDataDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  auto& s = d.session();
  // The SEPA master row of the collection account and mandant: creditor
  // identifier, mandate sequence, and where the accounts are kept.
  bool extra = false;
  sepa_ = data::SharedTable::open(s, d.cZEVSEPA);
  if (sepa_ && sepa_->lOK) {
    xbase::WorkArea& a = *sepa_->area();
    std::string mdt = common::mandantOf(mitgnr_, zev_.mandants());
    for (Status st = a.goTop(); st.isOk() && !a.eof(); st = a.skip(1)) {
      if (xbase::fieldText(a, "NRINKASSO") != nrInkasso_ || xbase::fieldText(a, "MDT") != mdt) continue;
      glid_ = xbase::fieldText(a, "GLID");
      if (std::string z = xbase::fieldText(a, "MNDTZUSATZ"); !z.empty()) mndtZusatz_ = z;
      extra = a.getLogical("EXTRAKTOLS").valueOr(false);
      break;
    }
  }
  auto tables = SepaMandate::tablesFor(nrInkasso_, extra);
  if (!tables.isOk()) return tables.status();
  tables_ = *tables;
  if (tables_.bank != "MITGBANK") setCaptionText("Kontodaten LS für Rechnungsempfänger");
  bankTable_ = data::SharedTable::open(s, tables_.bank == "MITGBANK" ? d.cMITGBANK : d.cMKTOLS02);
  oldTable_ = data::SharedTable::open(s, tables_.old == "BANKOLD" ? d.cBANKOLD : d.cBNKOLD02);
  zevblz_ = data::SharedTable::open(s, d.cZEVBLZ);
  blztab_ = data::SharedTable::open(s, d.cBLZTAB);
  journal_ = data::SharedTable::open(s, d.cJOURNAL);
  rechtsch_ = data::SharedTable::open(s, d.cRECHTSCH);
  for (const auto* t : {&bankTable_, &oldTable_, &zevblz_, &journal_, &rechtsch_})
    if (!*t || !(*t)->lOK) return Status::invalid("Tabellen für die Kontodaten fehlen.");
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  (void)zevblz_->area()->setOrder("IBLZ");
  bank_ = std::make_unique<fw::NetTableSource>(bankTable_, zev_.changeNotice());
  (void)bank_->setOrder(1);
  setRecordSource(bank_.get());
  return Status::ok();
}

void BankDataDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kSearch, "Suchen", "@!", 30).combo(kOrder, "", 16, {"Mitgliedsnummer", "Kontoinhaber"});
  auto& page = d.page(kPageData, "Kontodaten");
  page.row().text(kName, "", 70).button(kOldData, "Alte Bankdaten");
  auto& mandate = page.group(1900, "Mandat");
  std::string pic = zev_.sMitpic.empty() ? std::string(12, 'X') : zev_.sMitpic;
  mandate.row().masked(kMitgnr, "Mandats-Nr.", pic, 13).masked(kFolge, "", "X99", 4).check(kSperre, "Mandatssperre");
  mandate.row().date(kMandatdat, "Mandatserteilung").date(kLsdatum, "Beginn Lastschrift");
  mandate.row().combo(kSeqtype, "Status der Lastschrift", 24, kSeqCaptions);
  mandate.row().text(kLapse, "", 60);
  auto& account = page.group(1901, "Konto");
  account.row().edit(kKtoinh, "Kontoinhaber", 40, 40).span(3);
  account.row().radio(kOwnTable, "Eigene BLZ-Tabelle", 1).radio(kDirectory, "Allgemeine BLZ-Tabelle", 1);
  account.row().edit(kKennung, "Bankkennung", 3, 2).button(kBlzTable, "BLZ-Tabelle").check(kForeign, "Ausländische Bankdaten");
  account.row().masked(kBlz, "Bankleitzahl", "99999999", 9).edit(kBank, "Bank", 40, 40);
  account.row().edit(kKtonr, "Kontonummer", 13, 12);
  // The German or the foreign IBAN field, whichever the account is; the other is hidden.
  account.row().masked(kIbanDe, "IBAN", kGermanPicture, 28);
  account.row().masked(kIbanForeign, "IBAN (Ausland)", kForeignPicture, 34);
  account.row().masked(kBic, "BIC", "!!!!!!!!!!!", 12);
  auto& debit = page.group(1902, "Lastschrift");
  debit.row().masked(kRhythm, "Zahlungsrhythmus", "9", 2).text(kRhythmText, "", 24);
  debit.row().number(kLsrate, "Rate für Lastschrift", "@E 99999.99");
  debit.row().edit(kAblage, "Mandatsablage", 50, 80).picker(kAblagePick);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 140, 20);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "&Speichern")
      .button(kBtnCancel, "&Abbrechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

std::string BankDataDialog::field(const char* name) const {
  if (nRecord <= 0 || !bank_) return {};
  Value v = bank_->readField(nRecord, name);
  return v.isText() ? trimmed(v.text()) : std::string();
}

void BankDataDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  bind(kMitgnr, "MITGNR");
  bind(kFolge, "MNDTFOLGE");
  bind(kSperre, "MNDTSPERRE");
  bind(kKtoinh, "KTOINH");
  bind(kBlz, "BLZ");
  bind(kBank, "BANK");
  bind(kKtonr, "KTONR");
  bind(kBic, "BIC");
  bind(kRhythm, "ZAHLRYMS");
  bind(kMandatdat, "MANDATDAT");
  bind(kLsdatum, "LSDATUM");
  bind(kLsrate, "LSRATE");
  bind(kAblage, "MANDATABLG");
  // The IBAN: the German or the foreign field, whichever the account is.
  auto ibanGet = [this](int64_t) {
    std::string iban = field("IBANNR");
    bool f = !iban.empty() && iban.substr(0, 2) != "DE";
    setCheck(kForeign, f);
    showControl(kIbanDe, !f);
    showControl(kIbanForeign, f);
    return Value(iban);
  };
  auto ibanSet = [this](int id) {
    return [this, id](int64_t rec, const Value& v) -> Status {
      if (ibanControl() != id) return Status::ok();
      auto r = saveField(rec, Value(trimmed(v.isText() ? v.text() : getText(id))), "IBANNR");
      return r.isOk() ? Status::ok() : r.status();
    };
  };
  addControl(kIbanDe, masked(kIbanDe), ibanGet, ibanSet(kIbanDe));
  addControl(kIbanForeign, masked(kIbanForeign), ibanGet, ibanSet(kIbanForeign));
  addControl(kSeqtype, nullptr,
             [this](int64_t rec) {
               Value v = bank_->readField(rec, "SEQTYPE");
               int n = v.isNumber() ? static_cast<int>(v.number().rescaled(0).units()) : 0;
               setCurSel(kSeqtype, n >= 0 && n < 4 ? n : 0);
               return Value();
             },
             [this](int64_t rec, const Value&) -> Status {
               auto r = saveField(rec, Value::number(std::max(0, curSel(kSeqtype))), "SEQTYPE");
               return r.isOk() ? Status::ok() : r.status();
             },
             fw::kAlwaysEditable);
  addControl(kForeign, fw::kEditInEditModes);
  addControl(kAblagePick, fw::kEditInEditModes);
  // The rhythm's caption: the TABELLE row "ZRHY" + code.
  addControl(kRhythmText, nullptr, [this](int64_t) {
    std::string code = trimmed(getText(kRhythm));
    xbase::WorkArea* t = zev_.data().oTabelle ? zev_.data().oTabelle->area() : nullptr;
    auto text = t && !code.empty() ? members::LookupTable::text(*t, "ZRHY", code) : Result<std::string>(std::string());
    std::string caption = text.isOk() ? *text : std::string();
    return Value(caption.empty() ? std::string("nicht bekannt") : caption);
  }, nullptr, never);
  addControl(kName, nullptr, [this](int64_t) {
    std::string nr = field("MITGNR");
    std::string text = memberName(nr.empty() ? mitgnr_ : nr);
    Value v = nRecord > 0 ? bank_->readField(nRecord, "ALTKTODATE") : Value();
    if (v.isDate() && !v.date().isEmpty()) text += " - Kontodaten gemerkt am: " + v.date().toGerman();
    return Value(text);
  }, nullptr, never);
  addControl(kLapse, nullptr, [this](int64_t) { return Value(lapseText()); }, nullptr, never);
  bindClerkStamp(*this, *bank_, zev_, kStamp);
  for (int id : {kOwnTable, kDirectory, kKennung, kBlzTable}) addControl(id, fw::kEditInEditModes);
  addControl(kOldData, fw::kEditWhileViewing);

  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mandats-Nr.", 95), fw::BrowseColumn::field("MNDTFOLGE", "Folge", 45),
      fw::BrowseColumn::field("KTOINH", "Kontoinhaber", 200), fw::BrowseColumn::field("ZAHLRYMS", "Zahlweise", 70),
      fw::BrowseColumn::field("KTONR", "Kontonummer", 100), fw::BrowseColumn::field("IBANNR", "IBAN", 210),
      fw::BrowseColumn::field("BLZ", "BLZ", 70), fw::BrowseColumn::field("BIC", "BIC", 95)};
  if (fw::BrowseGrid* grid = newBrowse(kList, area(), cols, "BANKLISTE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  addControl(kSearch, masked(kSearch), nullptr, nullptr, fw::kEditWhileViewing);
  addControl(kOrder, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    std::string t = trimmed(text);
    if (t.empty()) return;
    (void)bank_->setOrder(curSel(kOrder) + 1);
    auto found = area()->seek(xbase::SeekKey::ofText(utf8ToCp850(t)));
    if (found.isOk() && *found) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(area()->recNo()));
      return;
    }
    ui().messageBox({kHinweis, "Suchbegriff >" + t + "< nicht gefunden !", Buttons::Ok, MessageIcon::Information, 0});
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  setCurSel(kOrder, 0);
  setCurSel(kOwnTable, 0);
  setCheck(kDirectory, true);

  // The member's record, or the empty end: "Ändern" then starts a new one.
  (void)bank_->setOrder(1);
  auto found = area()->seek(xbase::SeekKey::ofText(utf8ToCp850(mitgnr_)));
  if (!(found.isOk() && *found)) {
    (void)area()->goBottom();
    (void)area()->skip(1);
  }
  nRecord = area()->eof() ? bank_->phantomRecord() : area()->recNo();
  TabDialog::onInitDialog();
  tidyOldLink();
}

void BankDataDialog::onDestroy() {
  for (auto* t : {&bankTable_, &oldTable_, &zevblz_, &blztab_, &sepa_, &journal_, &rechtsch_})
    if (*t) (*t)->release();
  TabDialog::onDestroy();
}

void BankDataDialog::followMember(const std::string& mitgnr) {
  if (isEditing()) return;
  mitgnr_ = mitgnr;
  (void)bank_->setOrder(1);
  auto found = area()->seek(xbase::SeekKey::ofText(utf8ToCp850(mitgnr)));
  if (found.isOk() && *found) {
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(area()->recNo()));
    return;
  }
  // No bank record yet: the empty record, not another member's account;
  // "Ändern" starts the new one.
  setRecord(bank_->phantomRecord());
  scatter();
}

std::string BankDataDialog::memberName(const std::string& mitgnr) {
  xbase::WorkArea* m = zev_.data().oMitglieder ? zev_.data().oMitglieder->area() : nullptr;
  if (!m || mitgnr.empty()) return {};
  data::KeptPosition keep(*m);
  if (!m->setOrder(1).isOk()) return {};
  auto found = m->seek(xbase::SeekKey::ofText(utf8ToCp850(mitgnr)));
  if (!found.isOk() || !*found) return {};
  std::string titel = xbase::fieldText(*m, "TITEL");
  return xbase::fieldText(*m, "NAME") + ", " + (titel.empty() ? "" : titel + " ") + xbase::fieldText(*m, "VNAME");
}

std::string BankDataDialog::lapseText() {
  std::string nr = field("MITGNR");
  if (nRecord <= 0 || nr.empty() || field("ZAHLRYMS") == "0") return {};
  auto last = MandateLapse::lastDebit(*journal_->area(), nr);
  Value signedOn = bank_->readField(nRecord, "MANDATDAT");
  MandateLapseRow row;
  row.mitgnr = nr;
  row.lastDebit = last.isOk() ? *last : Date();
  row.signedOn = signedOn.isDate() ? signedOn.date() : Date();
  row.lapsesOn = MandateLapse::lapsesOn(row.lastDebit, row.signedOn);
  Date today = zev_.platform().today();
  row.lapsed = !row.lapsesOn.isEmpty() && row.lapsesOn <= today;
  return MandateLapse::lapseNotice(row, today, 3);
}

// ---------------------------------------------------------------------------
// Entries

bool BankDataDialog::foreign() const { return isChecked(kForeign); }

BankEntry BankDataDialog::entries() {
  BankEntry e;
  e.ktoinh = getText(kKtoinh);
  e.ktonr = getText(kKtonr);
  e.blz = trimmed(getText(kBlz));
  e.bank = getText(kBank);
  e.iban = getText(ibanControl());
  e.bic = getText(kBic);
  e.zahlryms = getText(kRhythm);
  if (fw::MaskedField* m = masked(kMandatdat)) {
    m->finishEntry();
    Value v = m->getValue();
    if (v.isDate()) e.mandatdat = v.date();
  }
  e.foreign = foreign();
  e.gesperrt = isChecked(kSperre);
  return e;
}

void BankDataDialog::show(const BankEntry& e) {
  setText(kKtoinh, e.ktoinh);
  setText(kKtonr, e.ktonr);
  setText(kBlz, e.blz);
  setText(kBank, e.bank);
  setText(ibanControl(), e.iban);
  setText(kBic, e.bic);
}

void BankDataDialog::setForeign(bool f, bool clear) {
  setCheck(kForeign, f);
  showControl(kIbanDe, !f);
  showControl(kIbanForeign, f);
  if (clear) {
    setText(kKtonr, "");
    setText(kBlz, "");
    if (f) setText(kBank, "");
  }
  enable(kBlz, !f);
  enable(kKtonr, !f);
}

int BankDataDialog::controlOf(BankDataCheck::Field f) const {
  using F = BankDataCheck::Field;
  switch (f) {
    case F::Holder: return kKtoinh;
    case F::Account: return kKtonr;
    case F::BankCode: return kBlz;
    case F::Iban: return ibanControl();
    case F::Rhythm: return kRhythm;
    case F::MandateDate: return kMandatdat;
    case F::Bic: return kBic;
    default: return kKtoinh;
  }
}

void BankDataDialog::lookupBank() {
  if (foreign()) return;
  std::string blz = trimmed(getText(kBlz));
  if (blz.size() != 8) return;
  // The IBAN follows bank code and account; a stale one would pass for a typed one.
  auto formed = groupedIbanOf(getText(kKtonr), blz);
  setText(kIbanDe, formed.isOk() ? *formed : std::string());
  for (int round = 0; round < 2; ++round) {
    auto found = BankCodeTable::lookup(*zevblz_->area(), blz);
    if (!found.isOk()) return;
    const BankLookup& l = *found;
    if (l.kind == BankLookup::Kind::Successor) {
      if (ui().messageBox({"Frage", l.message, Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes) return;
      blz = l.successor;
      setText(kBlz, blz);
      continue;
    }
    if (l.kind != BankLookup::Kind::Found) {
      ui().messageBox({kHinweis, l.message, Buttons::Ok, MessageIcon::Exclamation, 0});
      setFocus(kBlz);
      return;
    }
    setText(kBank, trimmed(l.bank.name));
    setText(kBic, trimmed(l.bank.bic));
    if (auto iban = groupedIbanOf(getText(kKtonr), blz); iban.isOk()) setText(kIbanDe, *iban);
    return;
  }
}

void BankDataDialog::ibanTyped() {
  if (foreign()) return;
  std::string typed = trimmed(getText(kIbanDe));
  if (compactIban(typed).size() != 22) return;
  TypedIban t = checkTypedIban(typed, trimmed(getText(kBlz)), trimmed(getText(kKtonr)));
  if (t.kind == TypedIban::Kind::Refused) {
    ui().messageBox({kHinweis, t.message, Buttons::Ok, MessageIcon::Exclamation, 0});
    setFocus(kIbanDe);
    return;
  }
  if (t.kind == TypedIban::Kind::Differs &&
      ui().messageBox({"Frage", t.message, Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes) {
    setText(kIbanDe, t.formed);
    return;
  }
  auto parts = splitGermanIban(typed);
  if (!parts.isOk()) return;
  setText(kBlz, parts->blz);
  setText(kKtonr, std::string(2, '0') + parts->konto);
  auto bank = BankCodeTable::find(*zevblz_->area(), parts->blz);
  if (!bank.isOk() || !*bank) {
    ui().messageBox({kHinweis, BankDataCheck::unknownBank(parts->blz), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  setText(kBank, trimmed((*bank)->name));
  setText(kBic, trimmed((*bank)->bic));
}

void BankDataDialog::openDirectory() {
  // The directory opens on the member's town; the chosen bank's code is
  // looked up as if typed.
  std::string ort;
  if (xbase::WorkArea* m = zev_.data().oMitglieder ? zev_.data().oMitglieder->area() : nullptr) {
    data::KeptPosition keep(*m);
    if (m->setOrder(1).isOk())
      if (auto found = m->seek(xbase::SeekKey::ofText(utf8ToCp850(mitgnr_))); found.isOk() && *found)
        ort = xbase::fieldText(*m, "ORT");
  }
  if (auto banks = BankCodeTable::forTown(*zevblz_->area(), ort); banks.isOk() && banks->empty() && !ort.empty())
    zev_.notice().init(BankCodeTable::noneForTown(ort), hwnd(), kBlz);
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), RateDialog::viewsWithMaintenance(zev_), zev_.data(), this, 27, "",
      [this](fw::TableViewDialog& v) {
        if (!isEditing()) return;
        fw::Value blz = v.field("BLZ");
        setText(kBlz, blz.isText() ? trimmed(blz.text()) : std::string());
        setText(kBank, "");
        setText(kBic, "");
        lookupBank();
      },
      Value(ort));
  if (view) zev_.setSlot(1, view);
}

void BankDataDialog::fromOwnTable() {
  std::string code = trimmed(getText(kKennung));
  if (code.empty() || !blztab_ || !blztab_->lOK) return;
  xbase::WorkArea& a = *blztab_->area();
  data::KeptPosition keep(a);
  (void)a.setOrder("IKZBLZTA");
  auto found = a.seek(xbase::SeekKey::ofText(utf8ToCp850(code)));
  if (!found.isOk() || !*found) {
    ui().messageBox({kHinweis, "Bankkennzeichen >" + code + "< nicht in BLZ-Tabelle.", Buttons::Ok,
                     MessageIcon::Exclamation, 0});
    setFocus(kKennung);
    return;
  }
  setText(kBlz, xbase::fieldText(a, "BLZ"));
  setText(kBank, xbase::fieldText(a, "BANK"));
  lookupBank();
}

// ---------------------------------------------------------------------------
// Commands

void BankDataDialog::post(int code) { zev_.postMessage(hwnd(), fw::WM_DLGACTION, code, 0); }

void BankDataDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      post(action);
      return;
    }
    switch (id) {
      case kForeign:
        if (isEditing()) setForeign(isChecked(kForeign), mode() == fw::kModeEdit || isChecked(kForeign));
        return;
      case kAblagePick:
        if (isEditing()) pickMandateDocument();
        return;
      case kOldData:
        if (!isEditing()) {
          std::string nr = field("MITGNR");
          bool shown = nRecord > 0 && !area()->eof() && !nr.empty();
          zev_.open<OldBankDataDialog>(this, tables_, shown ? nr : mitgnr_, shown ? nRecord : 0, glid_);
        }
        return;
      case kBlzTable:
        // The own short list: the typed code looked up, or the list to keep it.
        if (isChecked(kOwnTable)) {
          if (trimmed(getText(kKennung)).empty()) zev_.open<OwnBankCodeDialog>(this);
          else fromOwnTable();
        } else if (isEditing() && !foreign()) {
          openDirectory();
        }
        return;
      default: break;
    }
  }
  if (notifyCode == fw::EN_CHANGE && id == kRhythm) scatter({kRhythmText});
  if (notifyCode == fw::CBN_SELCHANGE && id == kSeqtype && !isEditing()) storeSequenceState();
  TabDialog::onCommand(id, notifyCode);
}

void BankDataDialog::pickMandateDocument() {
  // The scanned mandate: the chooser starts in the folder of the document
  // named so far, else in the data folder.
  std::filesystem::path current = trimmed(getText(kAblage));
  std::filesystem::path folder = current.has_parent_path() ? current.parent_path() : std::filesystem::path(zev_.data().DPFAD);
  auto file = ui().chooseOpenFile({"Mandatsablage", folder, current.filename().string(),
                                   {{"PDF (*.pdf)", {"*.pdf", "*.PDF"}},
                                    {"Winword (*.DOC)", {"*.doc", "*.DOC"}},
                                    {"Winword (*.DOCX)", {"*.docx", "*.DOCX"}},
                                    {"Alle Dateien (*.*)", {"*"}}}});
  if (!file) return;
  std::string path = file->string();
  if (utf8Length(path) > 80) {
    ui().messageBox({"Hinweis", "Der Pfad der Mandatsablage ist länger als 80 Zeichen:\r\n" + path, Buttons::Ok,
                     MessageIcon::Exclamation, 0});
    return;
  }
  setText(kAblage, path);
}

void BankDataDialog::storeSequenceState() {
  // While the record is only shown, a new sequence state ("einmalige",
  // "letztmalige Lastschrift") is stored at once under the record lock.
  if (nRecord <= 0 || area()->eof()) return;
  if (!bank_->lockRecord(nRecord).isOk()) {
    zev_.notice().init("Kontodaten-Datensatz bereits gesperrt. ", hwnd(), kSeqtype);
    scatter({kSeqtype});
    return;
  }
  Status s = bank_->writeField(nRecord, "SEQTYPE", Value::number(std::max(0, curSel(kSeqtype))));
  if (s.isOk()) s = bank_->commit();
  bank_->unlockRecord();
  if (!s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    scatter({kSeqtype});
    return;
  }
  bank_->notifyChange(fw::USR_EDIT, nRecord);
}

void BankDataDialog::onFocusChange(int fromId, int toId) {
  if (isEditing()) {
    if (fromId == kBlz) lookupBank();
    else if (fromId == kIbanDe) ibanTyped();
    else if (fromId == kKtonr && !foreign()) {
      if (auto iban = groupedIbanOf(getText(kKtonr), trimmed(getText(kBlz))); iban.isOk()) setText(kIbanDe, *iban);
    }
    else if (fromId == kKennung) fromOwnTable();
  }
  TabDialog::onFocusChange(fromId, toId);
}

bool BankDataDialog::beforeAction(int code, int64_t param) {
  switch (code) {
    case fw::USR_EDIT: {
      if (isEditing() || nRecord <= 0 || area()->eof()) return true;
      if (!area()->goTo(static_cast<uint32_t>(nRecord)).isOk()) return true;
      auto snap = BankSnapshot::read(*area());
      if (snap.isOk()) before_ = *snap;
      else before_.reset();
      keep_.reset();
      return true;
    }
    case fw::USR_NEW:
      before_.reset();
      keep_.reset();
      return true;
    case fw::USR_DEL_OK:
      // The record moves on after the delete: whose debit ends is kept now.
      deletedMember_ = field("MITGNR");
      return true;
    case fw::USR_SAVE_OK:
      if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
      lSave = false;
      return checkBeforeSave();
    default:
      return true;
  }
}

bool BankDataDialog::checkBeforeSave() {
  BankDataContext ctx;
  char m = mode() == fw::kModeSaveQuestion ? previousMode() : mode();
  ctx.editMode = m == fw::kModeEdit;
  ctx.storedIban = before_ ? before_->iban : std::string();
  ctx.today = zev_.platform().today();
  ctx.findBank = [this](const std::string& blz) -> std::optional<BankCodeRecord> {
    auto r = BankCodeTable::find(*zevblz_->area(), blz);
    return r.isOk() ? *r : std::nullopt;
  };
  auto back = [&](int control) {
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(control);
    return false;
  };
  BankDataCheck check = BankDataCheck::run(entries(), ctx);
  if (check.kind == BankDataCheck::Kind::AskTypedIban) {
    if (ui().messageBox({"Frage", check.message, Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes)
      return back(controlOf(check.field));
    ctx.typedIbanAccepted = true;
    check = BankDataCheck::run(check.entry, ctx);
  }
  if (check.kind != BankDataCheck::Kind::Ok) {
    ui().messageBox({kHinweis, check.message, Buttons::Ok, MessageIcon::Exclamation, 0});
    return back(controlOf(check.field));
  }
  show(check.entry);
  if (!check.notice.empty()) ui().messageBox({kHinweis, check.notice, Buttons::Ok, MessageIcon::Information, 0});

  // A changed mandate: the old data are kept when the clerk agrees.
  keep_.reset();
  if (ctx.editMode && before_) {
    BankSnapshot after = *before_;
    after.mitgnr = trimmed(getText(kMitgnr));
    after.mndtfolge = trimmed(getText(kFolge));
    after.iban = check.entry.iban;
    after.bic = check.entry.bic;
    bool bicChanged = !before_->bic.empty() && trimmed(before_->bic) != after.bic;
    bool bankChange = bicChanged && ui().messageBox({"Frage", SepaMandate::kBicQuestion, Buttons::YesNo,
                                                     MessageIcon::Question, 0}) == Answer::Yes;
    MandateChange change = SepaMandate::detect(*before_, after, bankChange);
    if (change.any() && ui().messageBox({"Frage", SepaMandate::kKeepQuestion, Buttons::YesNo,
                                         MessageIcon::Question, 0}) == Answer::Yes)
      keep_ = change;
  }
  saving_ = true;
  return true;
}

void BankDataDialog::afterAction(int code, int64_t param) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) {
    before_.reset();
    proposeNew();
  }
  if (code == fw::USR_EDIT && mode() == fw::kModeEdit) setForeign(foreign(), false);
  if (code == fw::USR_SAVE_OK && saving_) {
    saving_ = false;
    if (!lSave || isEditing()) return;
    if (keep_) keepOldData();
    if (Status s = updateMember(); !s.isOk())
      ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    scatter();
  }
  if (code == fw::USR_DEL_OK && !isEditing() && !deletedMember_.empty()) {
    // The member pays no longer by direct debit.
    if (Status s = updateMember(deletedMember_); !s.isOk())
      ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    deletedMember_.clear();
  }
}

void BankDataDialog::proposeNew() {
  // A new bank record: the member, the mandate sequence of the SEPA master
  // row, the holder from the member's name, yearly debit, signed today,
  // debits from the start of the accounting year.
  setText(kMitgnr, mitgnr_);
  setText(kFolge, mndtZusatz_);
  setText(kKtoinh, memberName(mitgnr_));
  setText(kRhythm, "1");
  setText(kMandatdat, zev_.platform().today().toGerman());
  Date jh1 = zev_.aZevJahre[0];
  setText(kLsdatum, (jh1.isEmpty() ? zev_.platform().today() : jh1).toGerman());
  setCurSel(kSeqtype, 0);
  setForeign(false, false);
  scatter({kRhythmText});
}

void BankDataDialog::keepOldData() {
  MandateChange change = *keep_;
  keep_.reset();
  if (!before_) return;
  if (!bank_->lockRecord(nRecord).isOk()) {
    ui().messageBox({kHinweis, "Kann Datensatz für " + tables_.old + ".dbf nicht erzeugen.", Buttons::Ok,
                     MessageIcon::Exclamation, 0});
    return;
  }
  (void)area()->goTo(static_cast<uint32_t>(nRecord));
  auto key = OldBankData::save(*oldTable_->area(), *area(), *before_, glid_, change, zev_.platform().today());
  Status committed = key.isOk() ? area()->commit() : key.status();
  bank_->unlockRecord();
  if (!committed.isOk()) {
    ui().messageBox({kHinweis, committed.message() + "\r\nKann Datensatz für " + tables_.old + ".dbf nicht erzeugen.",
                     Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  bank_->notifyChange(fw::USR_EDIT, nRecord);
  ui().messageBox({kHinweis, "Alte Bankdaten gespeichert.", Buttons::Ok, MessageIcon::Information, 0});
}

Status BankDataDialog::updateMember(const std::string& deletedMember) {
  // Only the dues account's records decide the member's direct debit.
  if (tables_.bank != "MITGBANK") return Status::ok();
  const bool deleted = !deletedMember.empty();
  const std::string nr = deleted ? deletedMember : field("MITGNR");
  if (nr.empty()) return Status::ok();
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  ZEV_RETURN_IF_ERROR(m.setOrder(1));
  auto found = m.seek(xbase::SeekKey::ofText(utf8ToCp850(nr)));
  if (!found.isOk() || !*found) return Status::ok();
  if (!m.lockCurrent().isOk()) return Status::invalid("Mitglieds-Datensatz bereits gesperrt. ");
  const uint32_t rec = m.recNo();
  auto write = [&]() -> Status {
    if (deleted) return m.putLogical("LASTS", false);
    std::string rhythm = field("ZAHLRYMS");
    ZEV_RETURN_IF_ERROR(m.putLogical("LASTS", !rhythm.empty() && rhythm != "0"));
    Value rate = bank_->readField(nRecord, "LSRATE");
    Money lsrate = rate.isNumber() ? Money::fromDecimal(rate.number()) : Money();
    if (lsrate > Money()) {
      ZEV_RETURN_IF_ERROR(m.putDecimal("ZAHLMODUS", Decimal::fromInt(4)));
      ZEV_RETURN_IF_ERROR(m.putMoney("ZAHLRATE", lsrate));
      return m.putLogical("KZRATE", false);
    }
    if (rhythm.empty() || rhythm == "0") return Status::ok();
    return InstalmentRule::recompute(m, *area(), *rechtsch_->area());
  };
  Status s = write();
  if (s.isOk()) s = m.commit();
  (void)m.unlockRecord(rec);
  (void)area()->goTo(static_cast<uint32_t>(nRecord));
  return s;
}

void BankDataDialog::tidyOldLink() {
  // A bank record naming old data that no longer exist forgets them.
  if (nRecord <= 0 || area()->eof()) return;
  std::string key = field("KEYBANKOLD");
  if (key.empty()) return;
  auto found = OldBankData::seekKey(*oldTable_->area(), key);
  if (!found.isOk() || *found) return;
  if (!bank_->lockRecord(nRecord).isOk()) return;
  (void)area()->goTo(static_cast<uint32_t>(nRecord));
  (void)area()->putText("KEYBANKOLD", "");
  (void)area()->putDate("ALTKTODATE", Date());
  (void)area()->commit();
  bank_->unlockRecord();
  scatter({kName});
}

}  // namespace zev::payments
