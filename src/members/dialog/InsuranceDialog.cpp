#include "members/dialog/InsuranceDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "members/FreePremiumAmount.h"
#include "members/InsuranceBooking.h"
#include "members/MemberSettings.h"
#include "members/dialog/FreePremiumDialog.h"
#include "members/dialog/PremiumClassDialog.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/DuesRates.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RateDialog.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Answer;
using fw::Value;

constexpr const char* kHinweis = "Hinweis";
constexpr const char* kBuchungshinweis = "Buchungshinweis";

// The accounting years as the premium computation counts them.
MemberDues::Years yearsOf(const std::array<Date, 5>& z) { return {z[0], z[1], z[2], z[3], z[4]}; }

}  // namespace

InsuranceDialog::InsuranceDialog(fw::Application& app, std::string mitgnr)
    : TabDialog(app, "DIALOG_14"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Rechtsschutz");
}

InsuranceDialog::~InsuranceDialog() = default;

Status InsuranceDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  tables_ = std::make_unique<MemberTables>(d.session(), d);
  if (!tables_->open()) return Status::invalid("Tabellen für den Rechtsschutz fehlen.");
  journal_ = tables_->openExtra("JOURNAL");
  beitrag_ = tables_->openExtra("BEITRAG");
  auto rechtsch = data::SharedTable::open(d.session(), d.cRECHTSCH);
  if (!journal_ || !beitrag_ || !rechtsch || !rechtsch->lOK) return Status::invalid("Tabellen für den Rechtsschutz fehlen.");
  insurance_ = std::make_unique<fw::NetTableSource>(rechtsch, zev_.changeNotice());
  (void)insurance_->setOrder(1);
  setRecordSource(insurance_.get());
  return Status::ok();
}

void InsuranceDialog::declare(fw::DialogLayout& d) {
  std::string pic = zev_.sMitpic.empty() ? std::string(12, 'X') : zev_.sMitpic;
  d.row().masked(kSearch, "&Suchen", pic, 14);
  auto& page = d.page(kPageData, "Rechtsschutz");
  page.row().masked(kMitgnr, "Mitglieds-Nr.", pic, 13).text(kName, "Name Mitglied", 50);
  auto& ins = page.group(1900, "Versicherung");
  ins.row().date(kEintr, "Eintritt Rechtsschutz").date(kPrmgab, "Prämie gültig ab");
  ins.row().date(kEnder, "Ende Rechtsschutz");
  ins.row().masked(kPkl, "Prämienklasse", "!X", 3).picker(kPklPick).text(kNextPkl, "", 12).button(kClassChange,
                                                                                                 "Prämienklasse ändern");
  if (zev_.data().variant().keepsPremiumRhythm()) ins.row().masked(kRhythm, "Zahlungsrhythmus", "9", 2);
  ins.row().date(kVorvdat, "Vorversicherung ab").edit(kVorvname, "", 20, 20);
  auto& adr = page.group(1901, "Adresse Rechtsschutz");
  adr.row().edit(kStrasse, "Straße", 35, 35);
  adr.row().masked(kPlz, "PLZ, Ort", "99999", 6).edit(kOrt, "", 30, 30);
  auto& open = page.group(1014, "Offene Prämien [ € ]");
  const auto& y = zev_.aZevJahre;
  auto year = [](const Date& dt) { return dt.isEmpty() ? std::string() : std::to_string(dt.year()); };
  open.row()
      .number(kOprmNext, year(y[4]), "@E 9999.99")
      .number(kOprm1, year(y[0]), "@E 9999.99")
      .number(kOprm2, year(y[1]), "@E 9999.99")
      .number(kOprm3, year(y[2]), "@E 9999.99")
      .number(kOprm4, year(y[3]), "@E 9999.99");
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 110, 18);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string InsuranceDialog::field(const char* name) const { return shownText(insurance_.get(), nRecord, name); }

Date InsuranceDialog::dateOf(int id) {
  fw::MaskedField* m = masked(id);
  if (!m) return {};
  m->finishEntry();
  Value v = m->getValue();
  return v.isDate() ? v.date() : Date();
}

std::string InsuranceDialog::memberName(const std::string& mitgnr) {
  xbase::WorkArea& m = tables_->mitglied();
  if (mitgnr.empty()) return {};
  data::KeptPosition keep(m);
  if (!m.setOrder("IMITGNR").isOk()) return {};
  auto found = common::seekMemberNumber(m, mitgnr);
  if (!found.isOk() || !*found) return {};
  return xbase::fieldText(m, "NAME") + ", " + xbase::fieldText(m, "VNAME");
}

void InsuranceDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  bind(kMitgnr, "MITGNR");
  bind(kEintr, "EINTR");
  bind(kPrmgab, "PRMGAB");
  bind(kEnder, "ENDER");
  bind(kPkl, "PKL");
  if (zev_.data().variant().keepsPremiumRhythm()) bind(kRhythm, "ZAHLRYMS");
  bind(kVorvdat, "VORVDAT");
  bind(kVorvname, "VORVNAME");
  bind(kStrasse, "RSVSTR");
  bind(kPlz, "RSVPLZ");
  bind(kOrt, "RSVORT");
  setEditFlag({kMitgnr}, never);
  setEditFlag({kPkl}, never);
  // The open premiums as the record holds them.
  const std::pair<int, const char*> open[] = {{kOprmNext, "OPRMNEXT"}, {kOprm1, "OPRM1"}, {kOprm2, "OPRM2"},
                                              {kOprm3, "OPRM3"},       {kOprm4, "OPRM4"}};
  for (const auto& [id, name] : open) {
    std::string f = name;
    addControl(id, masked(id), [this, f](int64_t rec) {
      Value v = rec > 0 ? insurance_->readField(rec, f.c_str()) : Value();
      return v.isNumber() ? v : Value(Decimal());
    }, nullptr, never);
  }
  addControl(kNextPkl, nullptr, [this](int64_t) {
    std::string next = field("NEXTPKL");
    return Value(next.empty() ? std::string() : "< " + next + " >");
  }, nullptr, never);
  addControl(kName, nullptr, [this](int64_t) {
    std::string nr = field("MITGNR");
    return Value(memberName(nr.empty() ? mitgnr_ : nr));
  }, nullptr, never);
  payments::bindClerkStamp(*this, *insurance_, zev_, kStamp);
  // The class lookup, or with class "X" its amount, also while viewing.
  addControl(kPklPick, fw::kAlwaysEditable);
  addControl(kClassChange, fw::kEditWhileViewing);

  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 95),
      fw::BrowseColumn::computed("Name Mitglied", 220,
                                 [this](xbase::WorkArea& a) { return memberName(xbase::fieldText(a, "MITGNR")); }),
      fw::BrowseColumn::field("EINTR", "Eintritt RS", 90, 'D'), fw::BrowseColumn::field("ENDER", "Ende RS", 90, 'D')};
  if (fw::BrowseGrid* grid = newBrowse(kList, area(), cols, "RSLISTE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) {
      setActivePage(kPageData);
      post(fw::USR_EDIT);
    };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  addControl(kSearch, masked(kSearch), nullptr, nullptr, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    std::string t = trimmed(text);
    if (t.empty()) return;
    if (InsuranceBooking::find(*area(), t)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(area()->recNo()));
      return;
    }
    ui().messageBox({kHinweis, "Suchbegriff >" + t + "< nicht gefunden !", Buttons::Ok, MessageIcon::Information, 0});
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);

  // The member's insurance, or the empty end: the list stays empty of it
  // until the clerk searches or creates one.
  if (!InsuranceBooking::find(*area(), mitgnr_)) {
    (void)area()->goBottom();
    (void)area()->skip(1);
  }
  nRecord = area()->eof() ? insurance_->phantomRecord() : area()->recNo();
  TabDialog::onInitDialog();
  setTextColour(kStamp, fw::kGrey);
}

void InsuranceDialog::onDestroy() {
  if (freeDlg_ != fw::kNoWindow)
    if (fw::Dialog* x = zev_.dialog(freeDlg_)) x->destroy();
  freeDlg_ = fw::kNoWindow;
  for (auto* t : {&journal_, &beitrag_})
    if (*t) (*t)->release();
  TabDialog::onDestroy();
}

void InsuranceDialog::followMember(const std::string& mitgnr) {
  if (isEditing()) return;
  mitgnr_ = mitgnr;
  if (InsuranceBooking::find(*area(), mitgnr)) {
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(area()->recNo()));
    return;
  }
  setRecord(insurance_->phantomRecord());
  scatter();
}

void InsuranceDialog::post(int code) { zev_.postMessage(hwnd(), fw::WM_DLGACTION, code, 0); }

void InsuranceDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      post(action);
      return;
    }
    if (id == kPklPick) {
      if (isFreeAmountClass()) openFreeAmount(false);
      else openClassLookup();
      return;
    }
    if (id == kClassChange) {
      openClassChange();
      return;
    }
  }
  if (notifyCode == fw::EN_CHANGE && id == kPrmgab && mode() == fw::kModeNew && focusedId() == kPrmgab)
    proposePremiumStart();
  // Another class: an amount given for class "X" no longer holds.
  if (notifyCode == fw::EN_CHANGE && id == kPkl && !isFreeAmountClass()) freeAmount_.reset();
  TabDialog::onCommand(id, notifyCode);
}

void InsuranceDialog::openClassChange() {
  if (isEditing() || nRecord <= 0 || area()->eof()) {
    ui().beep();
    return;
  }
  if (!zev_.lUpd) {
    zev_.notice().init("Nicht berechtigt !", hwnd());
    return;
  }
  if (!zev_.lPassw2Given) {
    if (!zev_.askPassword(2, "Prämienklasse", this)) return;
    zev_.lPassw2Given = true;
  }
  auto* dlg = zev_.open<PremiumClassDialog>(this, field("MITGNR"));
  if (!dlg) return;
  const int64_t record = nRecord;
  dlg->onClosed = [this, record](bool) { zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(record)); };
}

bool InsuranceDialog::isFreeAmountClass() {
  return PremiumComputation::freeAmount(trimmed(isEditing() ? getText(kPkl) : field("PKL")));
}

void InsuranceDialog::openFreeAmount(bool forSave) {
  if (freeDlg_ != fw::kNoWindow && zev_.hasWindow(freeDlg_)) {
    zev_.focusDialog(freeDlg_);
    return;
  }
  if (!isEditing() && (nRecord <= 0 || area()->eof())) {
    ui().beep();
    return;
  }
  const char shownMode = mode() == fw::kModeSaveQuestion ? previousMode() : mode();
  FreePremiumAmount::Mode m = FreePremiumAmount::modeOf(shownMode);
  Money stored;
  if (m != FreePremiumAmount::Mode::New) {
    Value v = insurance_->readField(nRecord, "PRM1");
    stored = v.isNumber() ? Money::fromDecimal(v.number()) : Money();
  } else if (freeAmount_) {
    stored = *freeAmount_;
  }
  auto* dlg = zev_.open<FreePremiumDialog>(this, m, stored);
  if (!dlg) return;
  freeDlg_ = dlg->hwnd();
  dlg->onOk = [this, forSave](Money amount) { freeAmountGiven(amount, forSave); };
  dlg->onCancel = [this] {
    freeDlg_ = fw::kNoWindow;
    if (isEditing()) setFocus(kPkl);
  };
}

void InsuranceDialog::freeAmountGiven(Money amount, bool forSave) {
  freeDlg_ = fw::kNoWindow;
  if (mode() == fw::kModeNew || mode() == fw::kModeCopy) {
    freeAmount_ = amount;
    if (forSave) post(fw::USR_SAVE_OK);
    return;
  }
  if (mode() != fw::kModeEdit) return;
  // A changed amount is written at once; the debits are the clerk's to book.
  InsuranceBooking b(ui(), zev_.tableFacts(), *tables_, *journal_->area(), zev_.platform().today());
  // The record is held by this dialog's change; it is written there.
  (void)area()->goTo(static_cast<uint32_t>(nRecord));
  (void)b.setFreeAmount(trimmed(getText(kMitgnr)), amount, area());
}

void InsuranceDialog::openClassLookup() {
  if (!isEditing()) return;
  // The premium classes (view type 9); in new mode the chosen class is taken.
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), payments::RateDialog::viewsWithMaintenance(zev_), zev_.data(), this, 9, "RSPR",
      [this](fw::TableViewDialog& v) {
        if (mode() != fw::kModeNew) return;
        Value k = v.field("KLASSE");
        setText(kPkl, k.isText() ? trimmed(k.text()) : std::string());
      },
      Value(getText(kPkl)));
  if (view) zev_.setSlot(1, view);
}

void InsuranceDialog::proposeNew() {
  // A new insurance: the member, its admission date and its address.
  setText(kMitgnr, mitgnr_);
  xbase::WorkArea& m = tables_->mitglied();
  data::KeptPosition keep(m);
  if (m.setOrder("IMITGNR").isOk())
    if (auto found = common::seekMemberNumber(m, mitgnr_); found.isOk() && *found) {
      Date aufn = m.getDate("AUFNDAT").valueOr(Date());
      setText(kEintr, aufn.toGerman());
      setText(kPrmgab, aufn.toGerman());
      setText(kStrasse, xbase::fieldText(m, "STRASSE"));
      setText(kPlz, xbase::fieldText(m, "PLZ"));
      setText(kOrt, xbase::fieldText(m, "ORT"));
    }
  setEditFlag({kPkl}, fw::kEditInEditModes);
  enableEdit();
  setFocus(kEintr);
}

void InsuranceDialog::proposePremiumStart() {
  Date e = dateOf(kEintr);
  if (e.isEmpty()) {
    zev_.notice().init("Eintrittsdatum RSV fehlt", hwnd(), kEintr);
    return;
  }
  auto settings = MemberSettings::read(*zev_.data().oZev->area(), *zev_.data().oZevstam2->area(), zev_.data().cVnr);
  auto proposal = PremiumComputation::proposeStart(e, settings.isOk() ? settings->nPosBtgAb : 0);
  if (proposal && *proposal != dateOf(kPrmgab)) setText(kPrmgab, proposal->toGerman());
}

bool InsuranceDialog::refuse(int control, const std::string& text) {
  zev_.notice().init(text, hwnd(), control);
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  setActivePage(kPageData);
  setFocus(control);
  return false;
}

bool InsuranceDialog::checkBeforeSave() {
  const bool isNew = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
  Date eintr = dateOf(kEintr), prmgab = dateOf(kPrmgab), ender = dateOf(kEnder);
  std::string pkl = trimmed(getText(kPkl));
  premiums_.reset();
  credit_ = Money();
  if (eintr.isEmpty()) return refuse(kEintr, "Eintrittsdatum Rechtsschutz fehlt.");
  if (prmgab.isEmpty()) return refuse(kPrmgab, "Datum >Prämie gültig ab< fehlt.");
  if (pkl.empty()) return refuse(kPkl, "Prämienklasse fehlt.");
  payments::DuesRates rates;
  if (!PremiumComputation::includedInDues(pkl) && !PremiumComputation::freeAmount(pkl)) {
    auto r = payments::DuesRates::load(*beitrag_->area(), 'R', pkl);
    if (!r.isOk() || r->empty()) return refuse(kPkl, "Keine Prämienklasse >" + pkl + " auf Basis < gespeichert.");
    rates = *r;
  }
  {
    xbase::WorkArea& m = tables_->mitglied();
    data::KeptPosition keep(m);
    if (m.setOrder("IMITGNR").isOk())
      if (auto f = common::seekMemberNumber(m, trimmed(getText(kMitgnr))); f.isOk() && *f)
        if (Date aufn = m.getDate("AUFNDAT").valueOr(Date()); !aufn.isEmpty() && eintr < aufn)
          zev_.notice().init("Eintrittsdatum RS kleiner als Aufnahmedatum Mitglied.", hwnd(), kEintr);
  }
  const auto years = yearsOf(zev_.aZevJahre);
  if (!isNew) {
    if (prmgab != storedPrmgab_ &&
        ui().messageBox({kHinweis,
                         "Beginn der Prämienzahlung geändert !  Bitte\r\neventuelle Sollstellung/Gutschrift manuell "
                         "vornehmen !",
                         Buttons::OkCancel, MessageIcon::Exclamation, 0}) != Answer::Ok)
      return refuse(kPrmgab, "");
    // The end moved: the months not used come back.
    if (ender.isEmpty() && !storedEnd_.isEmpty()) {
      ui().messageBox({kBuchungshinweis,
                       "Kündigung RSV zurückgenommen.\r\nBitte eventuelle  Sollstellungen manuell vornehmen ! ",
                       Buttons::Ok, MessageIcon::Information, 0});
      return true;
    }
    std::array<Money, 4> yearly{};
    const char* prm[] = {"PRM1", "PRM2", "PRM3", "PRM4"};
    for (size_t i = 0; i < 4; ++i) {
      Value v = insurance_->readField(nRecord, prm[i]);
      yearly[i] = v.isNumber() ? Money::fromDecimal(v.number()) : Money();
    }
    Money c = PremiumComputation::endCredit(yearly, years, pkl, storedEnd_, ender);
    if (!c.isZero()) {
      Answer a = ui().messageBox({kBuchungshinweis,
                                  "Mitglied: " + trimmed(getText(kMitgnr)) + " erhält eine Gutschrift von " +
                                      common::formatAmount(c) + " ",
                                  Buttons::YesNoCancel, MessageIcon::Question, 0});
      if (a == Answer::Cancel) return refuse(kEnder, "");
      if (a == Answer::Yes) credit_ = c;
    }
    return true;
  }
  // A new insurance: the premiums of the years from the premium start.
  if (PremiumComputation::includedInDues(pkl)) {
    premiums_ = PremiumComputation::NewInsurance{};
    return true;
  }
  if (PremiumComputation::freeAmount(pkl)) {
    // The yearly amount first (X_PKLASSE); its OK goes on with the save.
    if (!freeAmount_) {
      if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
      openFreeAmount(true);
      return false;
    }
    premiums_ = FreePremiumAmount::premiumsOfNew(*freeAmount_, years, prmgab, ender);
    return true;
  }
  auto p = PremiumComputation::forNewInsurance(rates, years, prmgab, ender);
  if (p.lVorGueltigkeit) {
    ui().messageBox({kHinweis, ">Prämie gültig ab< ist kleiner als Gültigkeit der Prämienklasse. ", Buttons::Ok,
                     MessageIcon::Exclamation, 0});
    return refuse(kPrmgab, "");
  }
  auto settings = MemberSettings::read(*zev_.data().oZev->area(), *zev_.data().oZevstam2->area(), zev_.data().cVnr);
  if (p.lMehrAls4Jahre && (!settings.isOk() || settings->nPosBtgAb < 6))
    ui().messageBox({kBuchungshinweis,
                     "Prämienbeginn liegt mehr als 4 Jahre zurück. \r\nEs werden max. 4 Jahre berücksichtigt (sonst "
                     "F7-Taste, Extras benutzen) !",
                     Buttons::Ok, MessageIcon::Information, 0});
  if (settings.isOk() && settings->nPosBtgAb == 7) p.aSollPraemie = {};
  premiums_ = p;
  return true;
}

bool InsuranceDialog::beforeAction(int code, int64_t param) {
  switch (code) {
    case fw::USR_EDIT: {
      if (isEditing() || nRecord <= 0 || area()->eof()) return true;
      Value p = insurance_->readField(nRecord, "PRMGAB"), e = insurance_->readField(nRecord, "ENDER");
      storedPrmgab_ = p.isDate() ? p.date() : Date();
      storedEnd_ = e.isDate() ? e.date() : Date();
      return true;
    }
    case fw::USR_NEW: {
      data::KeptPosition keep(*area());
      if (InsuranceBooking::find(*area(), mitgnr_)) {
        zev_.notice().init("Für Mitglied " + mitgnr_ + " ist bereits ein Rechtsschutz gespeichert.", hwnd());
        return false;
      }
      return true;
    }
    case fw::USR_SAVE_OK:
      if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
      isNew_ = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
      if (!checkBeforeSave()) return false;
      saving_ = true;
      return true;
    case fw::USR_DEL_OK: {
      if (nRecord <= 0 || area()->eof()) return true;
      std::string nr = field("MITGNR");
      if (zev_.data().variant().guardsInsuranceDeletion() && !zev_.askPassword(2, "Rechtsschutz löschen.", this))
        return false;
      bool withJournal = false;
      if (!PremiumComputation::includedInDues(field("PKL")))
        withJournal = ui().messageBox({kHinweis,
                                       "Sollen auch alle RSV-Einträge für " + nr + " im Journal gelöscht werden ?",
                                       Buttons::YesNo, MessageIcon::Question, 0}) == Answer::Yes;
      InsuranceBooking b(ui(), zev_.tableFacts(), *tables_, *journal_->area(), zev_.platform().today());
      // The member's flag and instalment, and the journal rows; the record
      // itself is deleted by the framework.
      return b.remove(nr, withJournal, false);
    }
    default:
      return true;
  }
}

void InsuranceDialog::afterAction(int code, int64_t param) {
  if (code == fw::USR_NEW && mode() == fw::kModeNew) proposeNew();
  if (code == fw::USR_EDIT && mode() == fw::kModeEdit) setFocus(kEintr);
  if (code == fw::USR_SAVE_OK && saving_) {
    saving_ = false;
    if (!lSave || isEditing()) return;
    std::string nr = field("MITGNR");
    InsuranceBooking b(ui(), zev_.tableFacts(), *tables_, *journal_->area(), zev_.platform().today());
    if (isNew_ && !b.countNewInsurance(nr)) {
      // The count is a statistic; the insurance is kept.
    }
    if (!b.save(nr, premiums_)) ui().messageBox({kHinweis, "Kann Datensatz nicht an JOURNAL.DBF anhängen.\r\n"
                                                           "Bitte über Alt-F10 (Neu) manuell hinzufügen !",
                                                 Buttons::Ok, MessageIcon::Exclamation, 0});
    if (!credit_.isZero()) (void)b.bookEndCredit(nr, credit_);
    premiums_.reset();
    freeAmount_.reset();
    credit_ = Money();
    setEditFlag({kPkl}, fw::kNeverEditable);
    insurance_->goTo(nRecord);
    scatter();
  }
  if (code == fw::USR_CANCEL) {
    setEditFlag({kPkl}, fw::kNeverEditable);
    freeAmount_.reset();
  }
  if (code == fw::USR_NEW) freeAmount_.reset();
}

}  // namespace zev::members
