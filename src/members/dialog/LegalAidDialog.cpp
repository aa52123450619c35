#include "members/dialog/LegalAidDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "members/Consultation.h"
#include "members/LockedMemberWrite.h"
#include "members/LookupTable.h"
#include "members/dialog/MemberDialogRefresh.h"
#include "output/WorkstationReportContext.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";
constexpr const char* kCosts = "@E 9999999.99";

}  // namespace

LegalAidDialog::LegalAidDialog(fw::Application& app, std::string mitgnr)
    : TabDialog(app, "BEIHILFE_15"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Rechtsbeihilfe");
}

LegalAidDialog::~LegalAidDialog() = default;

Status LegalAidDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  beihilfe_ = data::SharedTable::open(d.session(), d.cBEIHILFE);
  if (!beihilfe_ || !beihilfe_->lOK) return Status::invalid("BEIHILFE kann nicht geöffnet werden.");
  source_ = std::make_unique<fw::NetTableSource>(beihilfe_, zev_.changeNotice());
  (void)source_->setOrder(1);
  setRecordSource(source_.get());
  return Status::ok();
}

void LegalAidDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Verfahren");
  page.row().text(kMember, "", 70);
  std::string pic = zev_.sMitpic.empty() ? std::string(12, 'X') : zev_.sMitpic;
  auto& p = page.group(1900, "Verfahren");
  p.row().masked(kMitgnr, "Mitglieds-Nr.", pic, 13).masked(kVerfnr, "Verfahrensnr.", "99", 3).check(kAbgeschl,
                                                                                                 "abgeschlossen");
  p.row().edit(kVerfart, "Verfahrensart", 60, 60);
  p.row().edit(kAktenz, "Aktenzeichen Gericht", 30, 30);
  p.row().masked(kRechtsrbr, "Rechtsberater", "!!!!", 5).picker(kRbrPick).note(kRbrName, 30);
  p.row().date(kEingangd, "Eingang").date(kAbgVorsta, "an Vorstand").date(kRuckVorst, "zurück vom Vorstand");
  p.row().edit(kEntscheid, "Entscheidung", 30, 30).date(kEntscheidd, "vom");
  p.row().number(kProzent, "Erfolg in %", "999.99").date(kAbschlDat, "Abschluss");
  auto& c = page.group(1901, "Kosten");
  c.row().number(kFremdAnw, "Anwalt Gegner", kCosts).number(kEigAnw, "eigener Anwalt", kCosts);
  c.row().number(kGericht, "Gericht", kCosts).number(kSonst, "Sonstige", kCosts);
  c.row().number(kGesamt, "Gesamtkosten", kCosts).number(kSelbst, "Selbstbeteiligung", kCosts);
  c.row().number(kKostenGep, "weitere Kosten", kCosts).number(kStreitwert, "Streitwert", kCosts);
  page.row().memo(kNotiz, "Notiz", 80, 4);
  page.row().button(kPrintMember, "&Verfahren drucken").button(kPrintCosts, "&Kostenliste");
  d.page(kPageList, "Übersicht").row().browse(kList, "", 120, 16);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string LegalAidDialog::field(const char* name) const { return shownText(source_.get(), nRecord, name); }

Money LegalAidDialog::amount(int id) {
  fw::MaskedField* m = masked(id);
  if (!m) return {};
  m->finishEntry();
  Value v = m->getValue();
  return v.isNumber() ? Money::fromDecimal(v.number()) : Money();
}

void LegalAidDialog::onInitDialog() {
  for (const auto& [id, f] : std::vector<std::pair<int, const char*>>{
           {kVerfnr, "VERFNR"}, {kAbgeschl, "ABGESCHL"}, {kVerfart, "VERFART"}, {kAbgVorsta, "ABG_VORSTA"},
           {kRuckVorst, "RUCK_VORST"}, {kEntscheid, "ENTSCHEID"}, {kEntscheidd, "ENTSCHEIDD"}, {kProzent, "PROZENT_ER"},
           {kAktenz, "AKTENZ"}, {kRechtsrbr, "RECHTSRBR"}, {kAbschlDat, "ABSCHL_DAT"}, {kEingangd, "EINGANGD"},
           {kFremdAnw, "FREMD_ANW"}, {kEigAnw, "EIG_ANW_KO"}, {kGericht, "GERICHTSKO"}, {kSonst, "SONST_KOST"},
           {kSelbst, "SELBSTKOST"}, {kKostenGep, "KOSTEN_GEP"}, {kStreitwert, "STREITWERT"}, {kNotiz, "NOTIZ"}})
    bind(id, f);
  bind(kMitgnr, "MITGNR", fw::kNeverEditable);
  // The total: the four cost amounts, computed when saved.
  addControl(kGesamt, masked(kGesamt), [this](int64_t rec) { return rec > 0 ? source_->readField(rec, "GESAMTKOST") : Value(); },
             [this](int64_t rec, const Value&) -> Status {
               Money total = Consultation::totalCosts(amount(kFremdAnw), amount(kEigAnw), amount(kGericht), amount(kSonst));
               auto r = saveField(rec, Value(total.toDecimal()), "GESAMTKOST");
               return r.isOk() ? Status::ok() : r.status();
             },
             fw::kNeverEditable);
  addControl(kRbrName, nullptr, [this](int64_t) {
    std::string code = trimmed(getText(kRechtsrbr));
    xbase::WorkArea* t = zev_.data().oTabelle ? zev_.data().oTabelle->area() : nullptr;
    return Value(t && !code.empty() ? LookupTable::text(*t, "RBRA", code).valueOr("") : std::string());
  }, nullptr, fw::kNeverEditable);
  addControl(kMember, nullptr, [this](int64_t) {
    std::string nr = field("MITGNR");
    if (nr.empty()) nr = mitgnr_;
    xbase::WorkArea& m = *zev_.data().oMitglieder->area();
    data::KeptPosition keep(m);
    if (!m.setOrder("IMITGNR").isOk()) return Value(std::string());
    auto f = common::seekMemberNumber(m, nr);
    if (!f.isOk() || !*f) return Value(std::string());
    return Value("Mitglied:  " + xbase::fieldText(m, "NAME") + ",  " + xbase::fieldText(m, "VNAME"));
  }, nullptr, fw::kNeverEditable);
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 95), fw::BrowseColumn::field("VERFNR", "Nr.", 35),
      fw::BrowseColumn::field("VERFART", "Verfahrensart", 250), fw::BrowseColumn::field("EINGANGD", "Eingang", 85, 'D'),
      fw::BrowseColumn::field("ABGESCHL", "abgeschl.", 60, 'L')};
  if (fw::BrowseGrid* grid = newBrowse(kList, beihilfe_->area(), cols, "BEIHILFE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete, kPrintMember, kPrintCosts}) addControl(id, fw::kEditWhileViewing);
  addControl(kRbrPick, fw::kAlwaysEditable);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  nRecord = source_->phantomRecord();
  if (auto f = common::seekMemberNumber(*beihilfe_->area(), mitgnr_); f.isOk() && *f) nRecord = beihilfe_->area()->recNo();
  TabDialog::onInitDialog();
}

void LegalAidDialog::onDestroy() {
  if (beihilfe_) beihilfe_->release();
  TabDialog::onDestroy();
}

void LegalAidDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
    switch (id) {
      case kRbrPick: openCodeLookup(*this, zev_, 5, "RBRA", kRechtsrbr, "TABNR", 4); return;
      case kPrintMember: print(LegalAidPrint::Kind::Member); return;
      case kPrintCosts: print(LegalAidPrint::Kind::Costs); return;
      default: break;
    }
  }
  if (notifyCode == fw::EN_CHANGE) {
    if (id == kRechtsrbr) scatter({kRbrName});
    if (id == kFremdAnw || id == kEigAnw || id == kGericht || id == kSonst)
      if (fw::MaskedField* m = masked(kGesamt))
        m->setValue(Value(Consultation::totalCosts(amount(kFremdAnw), amount(kEigAnw), amount(kGericht), amount(kSonst))
                              .toDecimal()));
  }
  TabDialog::onCommand(id, notifyCode);
}

bool LegalAidDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_DEL_OK) deletedMember_ = field("MITGNR");
  if (code != fw::USR_SAVE_OK) return true;
  if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
  if (trim(getText(kVerfnr)).empty()) {
    ui().messageBox({kHinweis, Consultation::kNoProceeding, Buttons::Ok, MessageIcon::Exclamation, 0});
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setFocus(kVerfnr);
    return false;
  }
  return true;
}

void LegalAidDialog::print(LegalAidPrint::Kind kind) {
  if (isEditing()) return;
  std::string nr = field("MITGNR");
  if (nr.empty()) nr = mitgnr_;
  auto ctx = output::workstationReportContext(zev_.data(), zev_.userNumber(), [this] { zev_.localExec(); },
                                              reportSetup);
  if (!ctx) return;
  LegalAidPrint::Request r;
  r.kind = kind;
  r.mitgnr = nr;
  r.association = zev_.data().cVnr;
  r.mandant = common::mandantOf(nr, zev_.mandants());
  auto run = LegalAidPrint(*ctx, zev_.data()).print(r);
  if (!run && !run.status().message().empty())
    ui().messageBox({kHinweis, run.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
}

void LegalAidDialog::writeCount(const std::string& nr) {
  auto n = Consultation::proceedingCount(*beihilfe_->area(), nr);
  if (!n) return;
  Status s = LockedMemberWrite::run(*zev_.data().oMitglieder->area(), nr,
                                    [&](xbase::WorkArea& m) { return m.putText("AKTENZ", std::to_string(*n)); });
  if (!s.isOk()) ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  refreshMemberDialog(zev_);
}

void LegalAidDialog::afterAction(int code, int64_t) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) {
    setText(kMitgnr, mitgnr_);
    auto next = Consultation::nextProceedingNumber(*beihilfe_->area(), mitgnr_);
    if (next) setText(kVerfnr, *next);
    else ui().messageBox({kHinweis, next.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    setText(kEingangd, zev_.platform().today().toGerman());
    scatter({kMember});
    setFocus(kVerfart);
  }
  if (code == fw::USR_SAVE_OK && !isEditing() && lSave) writeCount(field("MITGNR"));
  if (code == fw::USR_DEL_OK && !isEditing() && !deletedMember_.empty()) {
    writeCount(deletedMember_);
    deletedMember_.clear();
  }
}

}  // namespace zev::members
