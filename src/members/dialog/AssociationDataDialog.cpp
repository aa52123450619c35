#include "members/dialog/AssociationDataDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "framework/ProgressBar.h"
#include "members/AssociationSettings.h"
#include "members/dialog/UserRightsDialog.h"
#include "payments/dialog/AssociationAccountDialog.h"
#include "payments/dialog/SepaMasterDialog.h"
#include "base/Trimmed.h"

namespace zev::members {
namespace {

constexpr const char* kHinweis = "Hinweis";

// The ZEVSTAM1 fields of page "Festlegungen - 2" kept as texts.
struct SettingField {
  int id;
  const char* field;
};
constexpr SettingField kTextSettings[] = {
    {AssociationDataDialog::kHeftnr, "HEFTNR"},         {AssociationDataDialog::kDiskmbname, "DISKMBNAME"},
    {AssociationDataDialog::kCode1, "CODE1"},           {AssociationDataDialog::kBklkurzm, "BKLKURZM"},
    {AssociationDataDialog::kBklschuldn, "BKLSCHULDN"}, {AssociationDataDialog::kTxtschuldn, "TXTSCHULDN"},
    {AssociationDataDialog::kCondwvorlg, "CONDWVORLG"}};
constexpr SettingField kNumberSettings[] = {{AssociationDataDialog::kProzpkt, "PROZPKT"},
                                            {AssociationDataDialog::kWzeitseek, "WZEITSEEK"}};
constexpr SettingField kFlagSettings[] = {{AssociationDataDialog::kUpd09, "UPD09"},
                                          {AssociationDataDialog::kUpd13, "UPD13"},
                                          {AssociationDataDialog::kUpd12, "UPD12"}};

}  // namespace

AssociationDataDialog::AssociationDataDialog(fw::Application& app)
    : TabDialog(app, "VEREINSSTAMM"), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText("Verein");
}

AssociationDataDialog::~AssociationDataDialog() = default;

Status AssociationDataDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  zev2_ = data::SharedTable::open(d.session(), d.cZEVSTAM2);
  zev1_ = data::SharedTable::open(d.session(), d.cZEVSTAM1);
  if (!zev2_ || !zev2_->lOK || !zev1_ || !zev1_->lOK)
    return Status::invalid("Die Vereinsdaten (ZEVSTAM1, ZEVSTAM2) können nicht geöffnet werden.");
  // The association's sections: one ZEVSTAM2 row per mandant.
  xbase::WorkArea& z = *zev2_->area();
  for (Status s = z.goTop(); s.isOk() && !z.eof(); s = z.skip(1))
    if (trimmed(z.getText("ZEVNR").valueOr("")) == trimmed(d.cVnr))
      sections_.push_back({z.recNo(), trimmed(z.getText("MDT").valueOr("")), trimmed(z.getText("ZEVNAM").valueOr(""))});
  if (sections_.empty())
    return Status::notFound("Keinen Eintrag für Verein >" + d.cVnr + "< in ZEVSTAM2 gefunden.");
  (void)zev1_->area()->goTop();
  source_ = std::make_unique<fw::NetTableSource>(zev2_, zev_.changeNotice());
  setRecordSource(source_.get());
  return Status::ok();
}

void AssociationDataDialog::declare(fw::DialogLayout& d) {
  d.row().combo(kMandant, "Mandant", 40);
  auto& data = d.page(kPageData, "Vereinsdaten");
  auto& sides = data.columns();
  auto& verein = sides.group(1900, "Verein");
  verein.row().edit(kZevnr, "Interne Vereins-Nr.", 3).edit(kMdt, "Mandant", 2);
  verein.row().edit(kZevnam, "Vereinsname 1", 32, 50).span(3);
  verein.row().edit(kZevgst, "Vereinsname 2", 32, 40).span(3);
  verein.row().masked(kDmbvnr, "Vereins-Nr. Dachverband", "XXX", 4).edit(kStnr, "Steuernummer", 15);
  verein.row().edit(kVorsitz, "1. Vorsitzender", 25).span(3);
  verein.row().edit(kStrasse, "Straße, Postfach", 25).span(3);
  verein.row().masked(kPlz, "PLZ, Ort", "99999", 6).edit(kOrt, "", 18, 25);
  verein.row().edit(kTelef, "Telefon", 16).edit(kTefax, "Fax", 16);
  auto& right = sides.column();
  auto& paper = right.group(1901, "Vereinszeitung");
  paper.row().edit(kZname, "Name Vereinszeitung", 24, 30).edit(kHeftnr, "Heft-Nr.", 4);
  paper.row().edit(kPostvkz, "Postvertriebs-Kennz.", 9).number(kZjebund, "Zeitungen je Bund", "999");
  auto& court = right.group(1902, "Gerichtliches Mahnverfahren");
  court.row().masked(kKennzif, "Kennz. Amtsgericht", "99999999", 9).masked(kKennzifpv, "Kennziffer PV", "99999999", 9);
  court.row().masked(kMb4verein, "Kennz. Verein DTA", "!!!", 4).number(kBelegnra, "Lfd. Nr.", "999");
  court.row().masked(kAmtplz, "Adresse Amtsgericht", "99999", 6).edit(kAmtort, "", 18, 25);
  court.row().edit(kAmtpostf, "Postfach", 10).edit(kDiskmbname, "MB-Dateiname", 12);
  court.row().number(kProzpkt, "Prozentpunkte über Basiszinssatz", "@E 99.9");
  auto& counting = data.group(1903, "Mitgliedszahlen");
  counting.row().button(kShowCounts, "Mitgliedszahlen").button(kCount, "&Mitglieder zählen")
      .button(kStopCount, "&Abbrechen").button(kSepa, "S&EPA LS");
  counting.row().progress(kProgress, "", 20).span(4);
  counting.row().memo(kCounts, "", 60, 5).span(4);

  auto& options = d.page(kPageOptions1, "Festlegungen - 1 ");
  auto& halves = options.columns();
  auto& first = halves.column();
  auto& second = halves.column();
  const auto& flags = AssociationSettings::optionFlags();
  for (size_t i = 0; i < flags.size(); ++i) (i < (flags.size() + 1) / 2 ? first : second).row().check(flags[i].id, flags[i].caption);
  options.row().button(kAccounts, "Bankverbindungen").button(kRights, "Berechtigung zur Datenpflege");

  auto& more = d.page(kPageOptions2, "Festlegungen - 2");
  more.row().number(kWzeitseek, "Wartezeit fürs Suchen [sec] ", "9.9").masked(kCode1, "Textfeld Überweisung", "99", 3);
  more.row().check(kUpd09, "Standard-Exportdatei verwenden");
  more.row().masked(kBklkurzm, "Beitragsklasse Kurzmitgls.", "!!", 3);
  more.row().masked(kBklschuldn, "Beitragsklasse Schuldner", "!!", 3).edit(kTxtschuldn, "", 20, 20);
  more.row().edit(kCondwvorlg, "Kriterium Wiedervorlage", 60, 80).span(3);
  more.row().check(kUpd13, "Dialog für Druckereinstellungen");
  more.row().combo(kState, "Zuordnung des Bundeslandes", 25, AssociationSettings::federalStates());
  more.row().combo(kDuesStart, "Beitrags-/Prämienstellung beginnt mit:", 25, AssociationSettings::duesStarts());
  auto& passwords = more.group(3900, "Aktive Passworte");
  passwords.row().check(kUpd10, "Passwort Kassierer");
  passwords.row().check(kUpd11, "Passwort Geschäftsführer");
  passwords.row().check(kUpd12, "Passwort beim Start von ZevWin");

  d.buttons()
      .button(kBtnEdit, "Ä&ndern")
      .button(kBtnSave, "&Speichern")
      .button(kBtnCancel, "Abb&rechen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

std::string AssociationDataDialog::settingText(const char* field) const {
  return zev1_ ? trimmed(zev1_->area()->getText(field).valueOr("")) : std::string();
}

Date AssociationDataDialog::yearStart() const {
  int year = std::atoi(settingText("JH1").c_str());
  return year > 0 ? Date::fromYmd(year, 1, 1) : Date();
}

void AssociationDataDialog::onInitDialog() {
  for (auto [id, field] : {std::pair{kZevnr, "ZEVNR"}, {kMdt, "MDT"}, {kZevnam, "ZEVNAM"}, {kZevgst, "ZEVGST"}}) {
    bind(id, field);
    setEditFlag({id}, fw::kNeverEditable);
  }
  for (auto [id, field] : {std::pair{kDmbvnr, "DMBVNR"}, {kStrasse, "STRASSE"}, {kPlz, "PLZ"}, {kOrt, "ORT"},
                           {kTelef, "TELEF"}, {kTefax, "TEFAX"}, {kZname, "ZNAME"}, {kPostvkz, "POSTVKZ"},
                           {kZjebund, "ZJEBUND"}, {kKennzif, "KENNZIF"}, {kMb4verein, "MB4VEREIN"},
                           {kBelegnra, "BELEGNRA"}, {kAmtplz, "AMTPLZ"}, {kAmtort, "AMTORT"},
                           {kAmtpostf, "AMTPOSTF"}, {kStnr, "STNR"}, {kKennzifpv, "KENNZIFPV"},
                           {kVorsitz, "VORSITZ"}})
    bind(id, field);
  // The installation's settings live in ZEVSTAM1: shown from there, saved
  // by saveSettings under that record's lock.
  auto fromSettings = [this](const char* field) {
    return [this, field](int64_t) -> fw::Value { return fw::Value(settingText(field)); };
  };
  for (const SettingField& s : kTextSettings) addControl(s.id, masked(s.id), fromSettings(s.field), nullptr);
  for (const SettingField& s : kNumberSettings)
    addControl(s.id, masked(s.id), [this, f = s.field](int64_t) -> fw::Value {
      return fw::Value(zev1_->area()->getDecimal(f).valueOr(Decimal()));
    }, nullptr);
  auto flag = [this](const char* field) {
    return [this, field](int64_t) -> fw::Value {
      if (std::string_view(field) == "PLZ") return fw::Value(zev1_->area()->getLogical("PLZ").valueOr(false));
      return fw::Value(settingText(field) == "J");
    };
  };
  for (const OptionFlag& f : AssociationSettings::optionFlags()) addControl(f.id, nullptr, flag(f.field), nullptr);
  for (const SettingField& s : kFlagSettings) addControl(s.id, nullptr, flag(s.field), nullptr);
  // The active passwords: ticked only when a password is stored as well.
  std::string cw1, cw2;
  {
    xbase::WorkArea& z = *zev2_->area();
    (void)z.goTo(sections_.front().record);
    cw1 = trimmed(z.getText("CW1").valueOr(""));
    cw2 = trimmed(z.getText("CW2").valueOr(""));
  }
  addControl(kUpd10, nullptr, [this, cw2](int64_t) -> fw::Value { return fw::Value(settingText("UPD10") == "J" && !cw2.empty()); },
             nullptr, fw::kNeverEditable);
  addControl(kUpd11, nullptr, [this, cw1](int64_t) -> fw::Value { return fw::Value(settingText("UPD11") == "J" && !cw1.empty()); },
             nullptr, fw::kNeverEditable);
  for (int id : {kShowCounts, kCount, kSepa, kAccounts, kRights, kMandant, kState, kDuesStart})
    addControl(id, fw::kEditWhileViewing);
  addControl(kStopCount, fw::kNeverEditable);
  addControl(kCounts, fw::kNeverEditable);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  addControl(kBtnEdit, fw::kEditWhileViewing);

  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name.empty() ? zev_.data().cVnr + s.mandant : s.name);
  setItems(kMandant, names);
  nRecord = sections_.front().record;
  mandant_ = sections_.front().mandant;
  TabDialog::onInitDialog();
  setCurSel(kMandant, 0);
  if (sections_.size() < 2) {
    enable(kMandant, false);
    showControl(kMdt, false);
  }
  shownState_ = static_cast<int>(zev1_->area()->getDecimal("RESOURCE").valueOr(Decimal()).units());
  shownDuesStart_ = static_cast<int>(zev1_->area()->getDecimal("POSBTGAB").valueOr(Decimal()).units());
  setCurSel(kState, shownState_);
  setCurSel(kDuesStart, shownDuesStart_);
  showControl(kProgress, false);
  enable(kStopCount, false);
}

void AssociationDataDialog::onDestroy() {
  for (auto* t : {&zev1_, &zev2_})
    if (*t) (*t)->release();
  TabDialog::onDestroy();
}

void AssociationDataDialog::chooseMandant(int index) {
  if (index < 0 || index >= static_cast<int>(sections_.size()) || isEditing()) return;
  mandant_ = sections_[index].mandant;
  zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(sections_[index].record, true));
}

void AssociationDataDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::CBN_SELCHANGE) {
    if (id == kMandant) chooseMandant(curSel(kMandant));
    if (id == kState || id == kDuesStart) keepChoice(id);
  }
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kBtnEdit: zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_EDIT, 0); return;
      case kBtnSave: zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_SAVE, 0); return;
      case kBtnCancel: zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_CANCEL, 0); return;
      case kCount: countMembers(); return;
      case kStopCount: stop_ = true; return;
      case kShowCounts: showCounts(); return;
      case kSepa: zev_.open<payments::SepaMasterDialog>(mandant_); return;
      case kAccounts: zev_.open<payments::AssociationAccountDialog>(mandant_); return;
      case kRights: zev_.open<UserRightsDialog>(); return;
      default: break;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void AssociationDataDialog::keepChoice(int id) {
  // The federal state and the start of dues are written at once, outside
  // the edit mode.
  int& shown = id == kState ? shownState_ : shownDuesStart_;
  int chosen = curSel(id);
  if (chosen == shown || chosen < 0) return;
  auto restore = [&] { setCurSel(id, shown); };
  if (!zev_.rights().changeMembers) {
    ui().messageBox({kHinweis, "AnwenderIn ist nicht änderungsberechtigt ! ", Buttons::Ok, MessageIcon::Exclamation, 0});
    return restore();
  }
  if (id == kDuesStart && zev_.variant().guardsDuesStart() && !zev_.askPassword(1, "Beitragsgültigkeit", this))
    return restore();
  const char* field = id == kState ? "RESOURCE" : "POSBTGAB";
  (void)zev1_->area()->goTop();
  if (!zev1_->changeCurrent("ZEVSTAM1", [&](xbase::WorkArea& a) { return a.putDecimal(field, Decimal::fromInt(chosen)); }))
    return restore();
  shown = chosen;
}

bool AssociationDataDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_GOTO || code == fw::USR_EDIT) return !counting_;
  if (code != fw::USR_SAVE_OK || !(mode() == fw::kModeSaveQuestion || mode() == fw::kModeEdit)) return true;
  if (saveSettings()) return true;
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  return false;
}

bool AssociationDataDialog::saveSettings() {
  data::AppData& d = zev_.data();
  // The resubmission condition must work with each of its parts.
  std::string condition = trimmed(getText(kCondwvorlg));
  if (!condition.empty() && condition != settingText("CONDWVORLG")) {
    auto wv = data::SharedTable::open(d.session(), d.cWVORLAGE);
    Status tried = wv && wv->lOK ? AssociationSettings::checkResubmissionCondition(*wv->area(), condition)
                                 : Status::ioError("WVORLAGE kann nicht geöffnet werden.");
    if (wv) wv->release();
    if (!tried.isOk()) {
      ui().messageBox({tried.message(), "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + tried.message(),
                       Buttons::Ok, MessageIcon::Exclamation, 0});
      setActivePage(kPageOptions2);
      setFocus(kCondwvorlg);
      return false;
    }
    ui().messageBox({kHinweis, "Aktive Bedingung: \r\n" + condition, Buttons::Ok, MessageIcon::Information, 0});
  }
  // A number that is no number stops the save at its field.
  std::vector<std::pair<const char*, Decimal>> numbers;
  for (const SettingField& s : kNumberSettings) {
    std::string text = trimmed(getText(s.id));
    std::string plain;
    for (char c : text) plain += c == ',' ? '.' : c;
    auto n = Decimal::parse(plain.empty() ? "0" : plain);
    if (!n) {
      ui().messageBox({kHinweis, "\"" + text + "\" ist keine gültige Zahl.", Buttons::Ok, MessageIcon::Exclamation, 0});
      setFocus(s.id);
      return false;
    }
    numbers.emplace_back(s.field, n->rescaled(1));
  }
  (void)zev1_->area()->goTop();
  bool written = zev1_->changeCurrent("ZEVSTAM1", [&](xbase::WorkArea& a) -> Status {
    for (const OptionFlag& f : AssociationSettings::optionFlags()) {
      if (std::string_view(f.field) == "PLZ") ZEV_RETURN_IF_ERROR(a.putLogical("PLZ", isChecked(f.id)));
      else ZEV_RETURN_IF_ERROR(a.putText(f.field, isChecked(f.id) ? "J" : "N"));
    }
    for (const SettingField& s : kFlagSettings) ZEV_RETURN_IF_ERROR(a.putText(s.field, isChecked(s.id) ? "J" : "N"));
    for (const SettingField& s : kTextSettings) ZEV_RETURN_IF_ERROR(a.putText(s.field, trimmed(getText(s.id))));
    for (const auto& [field, value] : numbers) ZEV_RETURN_IF_ERROR(a.putDecimal(field, value));
    return Status::ok();
  });
  if (!written) return false;
  // A debtor class gets its dues row.
  if (std::string cls = trimmed(getText(kBklschuldn)); !cls.empty()) {
    auto beitrag = data::SharedTable::open(d.session(), d.cBEITRAG);
    if (beitrag && beitrag->lOK) {
      auto added = AssociationSettings::ensureDebtorClass(*beitrag->area(), cls, yearStart());
      if (!added.isOk())
        ui().messageBox({kHinweis, added.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    }
    if (beitrag) beitrag->release();
  }
  return true;
}

void AssociationDataDialog::countMembers() {
  if (counting_ || isEditing()) return;
  data::AppData& d = zev_.data();
  auto open = [&](const std::string& name) { return data::SharedTable::open(d.session(), name); };
  auto members = open(d.cMITGLIED), insurance = open(d.cRECHTSCH), banks = open(d.cMITGBANK);
  data::SharedTable::Ptr properties;
  if (zev_.variant().isLandlords()) properties = open(d.cEIGENTUM);
  auto release = [&] {
    for (auto* t : {&members, &insurance, &banks, &properties})
      if (*t) (*t)->release();
  };
  if (!members || !members->lOK || !insurance || !insurance->lOK || !banks || !banks->lOK) return release();

  MemberCountScope scope;
  scope.mandantPrefix = sections_.size() > 1 ? mandant_ : std::string();
  scope.today = zev_.platform().today();
  scope.yearStart = yearStart();
  scope.debtorClass = settingText("BKLSCHULDN");
  scope.variant = zev_.variant();
  MemberCountTables tables{members->area(), insurance->area(), banks->area(),
                           properties && properties->lOK ? properties->area() : nullptr};

  counting_ = true;
  stop_ = false;
  for (int id : std::initializer_list<int>{kCount, kShowCounts, kSepa, kAccounts, kRights, kMandant, kBtnEdit, fw::IDCANCEL}) enable(id, false);
  enable(kStopCount, true);
  showControl(kProgress, true);
  zev_.enableMainWindow(false);
  fw::ProgressBar* bar = control(kProgress).progress.get();
  auto counted = AssociationMemberCount::count(tables, scope, [&](uint32_t done, uint32_t total) {
    if (bar) {
      bar->setTotal(total);
      bar->advanceTo(done);
      notifyControl(kProgress);
    }
    zev_.localExec(0, true);
    return !stop_;
  });
  release();
  zev_.enableMainWindow(true);
  showControl(kProgress, false);
  enable(kStopCount, false);
  for (int id : std::initializer_list<int>{kCount, kShowCounts, kSepa, kAccounts, kRights, kBtnEdit, fw::IDCANCEL}) enable(id, true);
  enable(kMandant, sections_.size() > 1);
  counting_ = false;
  if (!counted.isOk()) {
    ui().messageBox({kHinweis, counted.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  counts_ = *counted;
  if (std::string note = AssociationMemberCount::nobodyCounted(counts_, scope, sections_.size() > 1, mandant_);
      !note.empty())
    ui().messageBox({kHinweis, note, Buttons::Ok, MessageIcon::Exclamation, 0});
  xbase::WorkArea& z = *zev2_->area();
  (void)z.goTo(static_cast<uint32_t>(nRecord));
  if (zev2_->changeCurrent("ZEVSTAM2", [&](xbase::WorkArea& a) {
        return AssociationMemberCount::write(a, counts_, scope.today);
      }))
    showCounts();
}

void AssociationDataDialog::showCounts() {
  xbase::WorkArea& z = *zev2_->area();
  (void)z.goTo(static_cast<uint32_t>(nRecord));
  Date counted = z.getDate("TAGDAT").valueOr(Date());
  auto rows = AssociationMemberCount::viewRows(AssociationMemberCount::read(z), yearStart(), zev_.variant().isLandlords());
  auto cell = [](std::string s, size_t width, bool right) {
    size_t chars = utf8Length(s);
    std::string pad(chars < width ? width - chars : 0, ' ');
    return right ? pad + s : s + pad;
  };
  std::string text = "Mitgliedszahlen vom: " + counted.toGerman() + "\r\n" + cell("Folge", 6, false) +
                     cell("Mitgl.-Typ", 22, false) + cell("Anzahl", 8, true) + cell("%-Anteil", 20, true);
  for (const MemberCountRow& r : rows)
    text += "\r\n" + cell(r.folge, 6, false) + cell(r.kind, 22, false) + cell(r.count, 8, true) +
            cell(r.share, 20, true);
  setText(kCounts, text);
}

}  // namespace zev::members
