#include "members/dialog/MemberMasterDialog.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/CodePage.h"
#include "base/CodePageFit.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/MemberTableFunctions.h"
#include "common/SumFunctions.h"
#include "data/DataTexts.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "framework/MemoField.h"
#include "framework/TableViewDialog.h"
#include "payments/dialog/ClassChangeDialog.h"
#include "payments/dialog/RateDialog.h"
#include "payments/dialog/SplitBookingDialog.h"
#include "members/dialog/AddressPropagation.h"
#include "members/dialog/ClassXAmountDialog.h"
#include "members/dialog/InsuranceDialog.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/PropertyDialog.h"
#include "members/dialog/OpenAmountsDialog.h"
#include "members/InsuranceBooking.h"
#include "members/dialog/HistoryEntryDialog.h"
#include "members/DuplicateCandidates.h"
#include "members/MemberTexts.h"
#include "members/dialog/ObjectCountClass.h"
#include "members/LookupTable.h"
#include "members/MemberDeletion.h"
#include "members/MemberKeyedTables.h"
#include "members/MemberNumberProposal.h"
#include "members/MemberRecordRules.h"
#include "members/MemberSaveCheck.h"
#include "members/NewMemberDues.h"
#include "members/MembershipEnd.h"
#include "members/MemberDuesBooking.h"
#include "members/TownLookup.h"
#include "base/Trimmed.h"

namespace zev::members {

using fw::Value;

namespace {

constexpr int kSecondsPerBooking = 5;
// The date entries of the dialog.
constexpr int kDateEntries[] = {MemberMasterDialog::kGebdat, MemberMasterDialog::kAufndat, MemberMasterDialog::kBtgab,
                                MemberMasterDialog::kEndem,  MemberMasterDialog::kKuedat,  MemberMasterDialog::kKuedatok,
                                MemberMasterDialog::kSonder1, MemberMasterDialog::kBudat};
const char* kOrderCaptions[] = {"Mitgliedsnummer", "Name, Vorname", "Straße", "PLZ", "Name, Kurzform",
                                "Ort",             "Anrede-KZ, Name", "Geburtsdatum"};
const char* kZahlweisen[] = {"jährl.", "halbj.", "viertelj.", "montl.", "frei"};
// The open amounts of the member record shown on page 1000.
struct OpenControl {
  int id;
  const char* field;
};
const OpenControl kOpenControls[] = {{MemberMasterDialog::kObtrg, "OBTRG"},     {MemberMasterDialog::kObtrg1, "OBTRG1"},
                                     {MemberMasterDialog::kObtrg2, "OBTRG2"},   {MemberMasterDialog::kObtrg3, "OBTRG3"},
                                     {MemberMasterDialog::kOaufng, "OAUFNG"},   {MemberMasterDialog::kOmahng, "OMAHNG"},
                                     {MemberMasterDialog::kOnachg1, "ONACHG1"}, {MemberMasterDialog::kOnachg2, "ONACHG2"},
                                     {MemberMasterDialog::kOallg, "OALLG"},     {MemberMasterDialog::kObtrgnext, "OBTRGNEXT"}};

std::string yearText(const Date& d) { return d.isEmpty() ? std::string() : std::to_string(d.year()); }

Value moneyValue(Money m) { return Value(m.toDecimal()); }

// The date of a date entry, its typing completed.
Date controlDate(fw::Dialog& d, int id) {
  fw::MaskedField* m = d.masked(id);
  if (!m) return {};
  m->finishEntry();
  Value v = m->getValue();
  return v.isDate() ? v.date() : Date();
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

const std::vector<int>& MemberMasterDialog::functionCommands() {
  static const std::vector<int> ids = {102, 103, 104, 105, 120, 106, 107, 108, 109, 110, 111,
                                       112, 113, 115, 117, 118, 116, 119, 121};
  return ids;
}

MemberMasterDialog::MemberMasterDialog(fw::Application& app)
    : TabDialog(app, "DIALOG_11"),
      zev_(static_cast<app::MainWindow&>(app)),
      members_(std::make_unique<fw::NetTableSource>(zev_.data().oMitglieder, app.changeNotice())) {
  setRecordSource(members_.get());
  setCaptionText(std::string(texts::kTitle) + " - " + zev_.platform().today().toGerman());
  lResizable = true;
  dBudatum = zev_.platform().today();
}

MemberMasterDialog::~MemberMasterDialog() = default;

common::AppFacts MemberMasterDialog::facts() {
  common::AppFacts f = zev_.tableFacts();
  f.cMitgnr = field("MITGNR");
  return f;
}

// ---------------------------------------------------------------------------
// Opening

Status MemberMasterDialog::beforeCreate() {
  data::AppData& d = data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  journal_ = data::SharedTable::open(d.session(), d.cJOURNAL);
  if (!journal_ || !journal_->lOK) {
    // Without the journal no money can be booked: the program is asked to end.
    zev_.close(0);
    return Status::invalid("JOURNAL kann nicht geöffnet werden.");
  }
  (void)journal_->setOrder(d.aIndJournal[0]);
  tables_ = std::make_unique<MemberTables>(d.session(), d);
  if (!tables_->open()) return Status::invalid("Tabellen fehlen.");
  plz_ = data::SharedTable::open(d.session(), d.cZEVPLZ);
  extraadr_ = data::SharedTable::open(d.session(), d.cEXTRAADR);
  if (!plz_ || !plz_->lOK || !extraadr_ || !extraadr_->lOK) return Status::invalid("Tabellen fehlen.");
  (void)plz_->setOrder("IPLZ");
  (void)extraadr_->area()->setOrder(1);

  if (d.oZev && d.oZev->area() && d.oZevstam2 && d.oZevstam2->area()) {
    auto read = MemberSettings::read(*d.oZev->area(), *d.oZevstam2->area(), d.cVnr);
    if (read) settings_ = *read;
    settings_.sMitpic = zev_.sMitpic.empty() ? settings_.sMitpic : zev_.sMitpic;
  }
  if (d.oZev && d.oZev->area()) {
    xbase::WorkArea* z = d.oZev->area();
    (void)z->goTop();
    auto flag = [&](const char* f) { return toUpperAscii(trimmed(z->getText(f).valueOr(""))) == "J"; };
    set_.clearDunning = flag("UPD21");
    set_.nextYearRows = flag("UPD17");
    set_.secondRespondent = flag("UPD15");
    set_.ownTexts = toUpperAscii(trimmed(z->getText("UPD06").valueOr(""))) == "N";
  }
  set_.prefixLength = static_cast<int>(MemberNumberFormat::prefixLengthOf(d.cVnr));
  nShowBeratung = static_cast<int>(d.config().data().getInt("Einstellungen", "ZeigeBeratungen", 0));

  // The captions of the booking rows.
  std::array<std::string, 5> fees = zev_.aGebBez;
  aText = CounterBooking::captions(zev_.aZevJahre, fees, set_.nextYearRows, set_.nextYearRows);
  if (set_.ownTexts)
    for (int r = 1; r <= CounterBooking::kRows; ++r) {
      std::string t = tableText("BTXT", std::to_string(r));
      if (!t.empty()) aText[static_cast<size_t>(r - 1)] = t;
    }
  return Status::ok();
}

void MemberMasterDialog::declare(fw::DialogLayout& d) {
  const data::AssociationVariant variant = data().variant();
  std::string pic = zev_.sMitpic.empty() ? "9999999" : zev_.sMitpic;
  const std::string amount = "@E 99999.99";

  d.row().masked(kSearch, "Suchen", std::string(55, 'X'), 40).combo(kOrder, "Sortierung", 20,
                                                                     {std::begin(kOrderCaptions),
                                                                      std::end(kOrderCaptions)});

  // --- Page 1000: the member's data ---------------------------------------------
  auto& page = d.page(kPageData, "Mitglied");
  auto& cols = page.columns();
  auto& person = cols.group(1901, "Person und Anschrift");
  person.row().masked(kMitgnr, "Mitglieds-Nr.", pic, 12).note(kAltNeu, 12);
  person.row().edit(kAnredkz, "Anrede", 2, 1).picker(kCmdAnrede).note(kAnredeText, 18);
  person.row().edit(kTitel, "Titel", 15);
  person.row().edit(kVname, "Vorname", 25);
  person.row().edit(kName, "Name", 28);
  person.row().date(kGebdat, "Geburtsdatum");
  person.row().edit(kStrasse, "Straße", 28);
  person.row().edit(kZuadresse, "Zusatz", 28);
  person.row().masked(kPlz, "PLZ", "99999", 6).picker(kCmdPlz).note(kAlort, 8);
  person.row().edit(kOrt, "Ort", 28);
  person.row().edit(kTelef, "Telefon", 22).picker(kCmdTelefon);
  person.row().edit(kEmail, "E-Mail", 28, 80);
  person.row().edit(kStaat, "Allg. Tabelle A", 4, 4).picker(kCmdStaat).note(kStaatText, 16);
  person.row().edit(kBeruf, variant.keepsBerlinDistricts() ? "Bezirk" : "Allg. Tabelle B", 3, 3).picker(kCmdBeruf).note(kBerufText, 16);
  person.row().masked(kKznadel, "Info", "XXXX", 5).picker(kCmdInfo).note(kKznadelText, 16);
  person.row().text(kStamp, "", 30);

  auto& member = cols.group(1902, "Mitgliedschaft");
  member.row().date(kAufndat, "Aufnahme");
  member.row().date(kBtgab, "Beitrag gültig ab");
  member.row().date(kEndem, "Ende Mitgliedschaft");
  member.row().date(kKuedat, "Kündigung erhalten");
  member.row().date(kKuedatok, "Kündigung bestätigt");
  member.row().masked(kBeitart, "Beitragsklasse", "!X", 3).picker(kCmdKlasse).note(kSchuldner, 14);
  member.row().combo(kZahlweise, "Zahlweise", 9, {std::begin(kZahlweisen), std::end(kZahlweisen)});
  member.row().number(kZahlrate, "Rate", amount);
  member.row().check(kKzbfrei, "beitragsfrei");
  member.row().check(kKzrate, "Ratenzahler");
  member.row().check(kUv, "unzustellbar");
  member.row().check(kAufnahme, "Aufnahmegebühr berechnen");
  member.row().masked(kRbr, "Rbr-Kennz.", "XXXXX", 6).picker(kCmdRbr);
  if (data().LMIETER) member.row().masked(kVermtrnr, "Vermieter-Nr.", pic, 12).picker(kCmdVermieter);
  else member.row().masked(kVermtrnr, "Vermieter-Nr.", "XXXX", 5).picker(kCmdVermieter);
  member.row().masked(kPin, "PIN", "999999", 7);
  member.row().masked(kAnzetk, "Zeitungen", "99", 3);
  if (variant.countsHousesAndFlats()) member.row().masked(kHaeuser, "Häuser", "99", 3).masked(kWohnungen, "Wohnungen", "99", 3);
  if (variant.keepsWeddingDay()) {
    member.row().date(kSonder1, "Hochzeitstag");
  } else {
    member.row().edit(kSonder1, "Zeitungsbezirk", 8, 8);
  }
  member.row().edit(kMonatrz, nShowBeratung == 1 ? "Anzahl Beratungen" : "Ratenmonat", 4);

  auto& right = cols.column();
  auto& state = right.group(1903, "Status");
  state.row().check(kMb, "Mahnbescheid").check(kLasts, "Lastschrift");
  state.row().check(kRechts, "Rechtsschutz").check(kPers2, "2. Person");
  state.row().check(kVerweisJa, "Hinweis").check(kS05, "Wiedervorlage");
  state.row().text(kFlagsCaption, "", 18);
  state.row().check(kS04, "S04").check(kS01, "S01");
  state.row().check(kS02, "S02").check(kS03, "S03");
  state.row().text(kRmonat, "Mahnstufe", 6);
  state.row().text(kAktenz, variant.keepsLegalAidRegister() ? "Anzahl Verfahren RB:" : "Aktenzeichen", 12);
  state.row().text(kRsvState, "Rechtsschutz", 16);
  state.row().text(kLeinza, "Umzug am", 10);
  state.row().text(kVerweis, "Hinweis-Nr.", 10);

  // Open amounts: the dues per accounting year beside the fees.
  auto& open = right.group(1904, "Offene Beträge");
  auto feeCaption = [&](size_t i, const char* fallback) {
    return zev_.aGebBez[i].empty() ? std::string(fallback) : zev_.aGebBez[i];
  };
  auto dues = [&](size_t i) { return "Beitrag " + yearText(zev_.aZevJahre[i]); };
  open.row().number(kObtrg, dues(0), amount).number(kOaufng, feeCaption(0, "Aufnahmegebühr"), amount);
  open.row().number(kObtrg1, dues(1), amount).number(kOmahng, feeCaption(1, "Mahngebühr"), amount);
  open.row().number(kObtrg2, dues(2), amount).number(kOnachg1, feeCaption(2, "EMA-Gebühr"), amount);
  open.row().number(kObtrg3, dues(3), amount).number(kOnachg2, feeCaption(3, "Rücklastgeb."), amount);
  open.row().number(kObtrgnext, dues(4), amount).number(kOallg, feeCaption(4, "Sonderkosten"), amount);
  open.row().number(kOprm, "Prämien", amount).number(kOrechnung, "Rechnungen", amount);
  open.row().number(kSummeOp, "Summe OP", amount);
  // The year texts (the column heads of the open dues) are kept for the colour rules.
  open.row().text(kJh4, "", 4).text(kJh3, "", 4).text(kJh2, "", 4).text(kJh1, "", 4).text(kJh0, "", 4);

  auto& functions = page.group(1905, "Funktionen");
  functions.row()
      .button(102, "Neue Adresse")
      .button(103, "Alte Adressen")
      .button(104, "Beitragsklasse")
      .button(105, "Neue Mitgl.-Nr.")
      .button(120, "Klonen")
      .button(106, "Gebühren")
      .button(107, "Ausweise")
      .button(108, "Offene Beträge");
  functions.row()
      .button(109, "Beratungen")
      .button(110, "Kopie")
      .button(111, "Journaldruck")
      .button(112, "Journal")
      .button(115, "Historie")
      .button(117, "Kündigung")
      .button(118, "Empfehlung")
      .button(116, "Dokument");
  functions.row()
      .button(119, "Wiedervorlagen")
      .button(121, "Textmarken")
      .button(kCmdTermin, "Termine")
      .button(kCmdHistorie, "Historie-Liste")
      .button(kCmdFormulare, "Formulare")
      .button(kCmdJournal, "Buchungen")
      .button(kCmdBack, "Zurück");

  // --- Page 2000: the member list -----------------------------------------------
  d.page(kPageList, "Mitgliederliste").row().browse(kList, "", 165, 30);

  // --- Page 3000: notes -----------------------------------------------------------
  auto& notes = d.page(kPageNotes, "Notizen");
  auto& text = notes.group(1908, "Notizen zum Mitglied");
  text.row().text(kNotizTitle, "", 80);
  text.row().memo(kNotiz, "Notiz", 80, 16);
  text.row().text(kNotizLine, "Zeile", 5);
  text.row().text(kNotizCol, "Spalte", 5);
  text.row().edit(kAnredeform, "Anredeform", 60, 80);
  auto& post = notes.group(1909, "Versand und Anlagen");
  post.row().check(kPostf, "Post an die Versandadresse");
  post.row().text(kPostfText, "", 70);
  post.row().button(kCmdVersand, "Versandadresse...").button(kCmdAnlageMvw, "Anlagen").button(kCmdAnlageRbr,
                                                                                            "Anlagen Rbr");

  // --- Page 4000: payments at the counter -------------------------------------------
  auto& booking = d.page(kPageBooking, "Buchen");
  auto& head = booking.group(1906, "Mitglied");
  head.row().text(kBookHeader, "", 80);
  head.row().text(kBookEnd, "", 80);
  head.row().text(kBookMonatrz, "Ratenmonat", 4);
  auto& rows = booking.group(1907, "Zahlung");
  rows.row().masked(kZahlweg, "Zahlweg", "XX", 3).picker(kCmdZahlwege).note(kZahlwegText, 20).date(kBudat,
                                                                                              "Buchungsdatum");
  for (int r = 0; r < CounterBooking::kRows; ++r) {
    std::string caption = aText[static_cast<size_t>(r)];
    if (caption.empty()) caption = "-";
    rows.row()
        .edit(kText1 + r, caption, 25, 25)
        .number(kAmount1 + r, "Betrag", amount)
        .number(kOpen1 + r, "offen", amount);
  }
  rows.row().skip().number(kRest, "Restsumme", amount);
  rows.row().button(kCmdBuchtexte, "Buchungstexte").button(kCmdSplit, "Splitten");

  d.buttons()
      // Mnemonics beside the member hot keys Alt+A, C, D, E, K, O, R, S, U, V, W.
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnDelete, "&Löschen")
      .button(kBtnSave, "S&peichern", true)
      .button(kBtnCancel, "A&bbrechen")
      .button(fw::IDCANCEL, "Schließen");
}

// ---------------------------------------------------------------------------
// Bindings

void MemberMasterDialog::onInitDialog() {
  const data::AssociationVariant variant = data().variant();
  auto never = fw::kNeverEditable;

  bind(kMitgnr, "MITGNR", never);
  addControl(kAltNeu, nullptr, [this](int64_t) { return Value(std::string(feeClassMarkerText())); }, nullptr, never);
  bind(kAnredkz, "ANREDKZ");
  addControl(kAnredeText, nullptr,
             [this](int64_t) { return Value(tableText("ANRD", getText(kAnredkz)).substr(0, 35)); }, nullptr, never);
  bind(kTitel, "TITEL");
  bind(kVname, "VNAME");
  bind(kName, "NAME");
  bind(kGebdat, "GEBDAT");
  bind(kStrasse, "STRASSE");
  bind(kZuadresse, "ZUADRESSE");
  bind(kPlz, "PLZ");
  bind(kOrt, "ORT");
  bind(kAlort, "ALORT", never);
  bind(kTelef, "TELEF");
  bind(kEmail, "EMAILADR");
  bind(kStaat, "STAAT");
  addControl(kStaatText, nullptr, [this](int64_t) { return Value(tableText("STAT", getText(kStaat))); }, nullptr,
             never);
  bind(kBeruf, "BERUF");
  addControl(kBerufText, nullptr, [this](int64_t) { return Value(tableText("PROF", getText(kBeruf))); }, nullptr,
             never);
  bind(kKznadel, "KZNADEL");
  addControl(kKznadelText, nullptr, [this](int64_t) { return Value(tableText("INFO", getText(kKznadel))); },
             nullptr, never);

  bind(kAufndat, "AUFNDAT");
  bind(kBtgab, "BTGAB");
  bind(kEndem, "ENDEM");
  bind(kKuedat, "KUEDAT");
  bind(kKuedatok, "KUEDATOK");
  bind(kBeitart, "BEITART", never);
  addControl(kSchuldner, nullptr,
             [this](int64_t) {
               bool debtor = !settings_.cBklSchuldn.empty() && trimmed(getText(kBeitart)) == settings_.cBklSchuldn;
               return Value(debtor ? settings_.cTxtSchuldn : std::string());
             },
             nullptr, never);
  addControl(kZahlweise, nullptr,
             [this](int64_t) {
               if (newRecordShown()) return Value::number(0);
               return Value(money("ZAHLMODUS").toDecimal().rescaled(0));
             },
             [this](int64_t rec, const Value& v) -> Status {
               int index = 0;
               std::string t = v.isText() ? v.text() : std::string();
               for (int i = 0; i < 5; ++i)
                 if (t == kZahlweisen[i]) index = i;
               auto r = saveField(rec, Value::number(index), "ZAHLMODUS");
               return r ? Status::ok() : r.status();
             });
  bind(kZahlrate, "ZAHLRATE");
  bind(kKzrate, "KZRATE", never);
  bind(kKzbfrei, "KZBFREI");
  addControl(kAufnahme, nullptr, [this](int64_t) { return Value(lAufnahme); },
             [this](int64_t, const Value& v) {
               lAufnahme = v.isLogical() && v.logical();
               return Status::ok();
             });
  bind(kUv, "UV");
  bind(kRbr, "RBR");
  bind(kVermtrnr, "VERMTRNR");
  bind(kPin, "PIN");
  bind(kAnzetk, "ANZETK");
  if (variant.countsHousesAndFlats())
    for (int id : {kHaeuser, kWohnungen})
      addControl(id, masked(id), [](int64_t) { return Value::number(0); }, nullptr);
  bind(kSonder1, variant.keepsWeddingDay() ? "HOCHZEIT" : "SONDER1");
  if (nShowBeratung == 1) {
    addControl(kMonatrz, nullptr, [this](int64_t) { return Value(std::to_string(consultationCount())); }, nullptr,
               never);
  } else {
    bind(kMonatrz, "MONATRZ");
  }

  bind(kMb, "MB", never);
  bind(kLasts, "LASTS", never);
  bind(kRechts, "RECHTS", never);
  bind(kPers2, "PERS2", never);
  addControl(kVerweisJa, nullptr, [this](int64_t) { return Value(!field("VERWEIS").empty()); }, nullptr, never);
  bind(kS05, "S05", never);
  // Association flags.
  const data::StatusFlags statusFlags = variant.statusFlags();
  const std::string& flagCaption = statusFlags.caption;
  std::vector<std::pair<int, std::string>> flags;
  for (const std::string& f : statusFlags.fields)
    flags.emplace_back(f == "S01" ? kS01 : f == "S02" ? kS02 : f == "S03" ? kS03 : kS04, f);
  std::vector<int> hidden;
  for (int id : {kS04, kS01, kS02, kS03}) {
    auto it = std::find_if(flags.begin(), flags.end(), [&](const auto& f) { return f.first == id; });
    if (it == flags.end()) hidden.push_back(id);
    else bind(id, it->second);
  }
  setText(kFlagsCaption, flagCaption);
  if (flags.empty()) hidden.push_back(kFlagsCaption);
  hidden.push_back(kAlort);
  for (int id : {kJh4, kJh3, kJh2, kJh1, kJh0}) hidden.push_back(id);
  if (!set_.nextYearRows) {
    for (int r : {14, 15}) {
      hidden.push_back(kText1 + r - 1);
      hidden.push_back(kAmount1 + r - 1);
      hidden.push_back(kOpen1 + r - 1);
    }
  }
  setHiddenControls(hidden);

  addControl(kRmonat, nullptr,
             [this](int64_t rec) {
               // Reading the dunning level is where a shown member joins the recent list.
               if (!newRecordShown() && rec > 0) {
                 recent_.shown(field("MITGNR"), rec, ++shownCount_);
                 zev_.cMitgnr = field("MITGNR");
                 zev_.nRecMitgl = rec;
               }
               return Value(field("RMONAT"));
             },
             nullptr, never);
  bind(kAktenz, "AKTENZ", never);
  addControl(kRsvState, nullptr, [this](int64_t) { return Value(insuranceState()); }, nullptr, never);
  bind(kLeinza, "LEINZA", never);
  bind(kVerweis, "VERWEIS", never);

  for (const auto& o : kOpenControls) {
    const char* f = o.field;
    addControl(o.id, masked(o.id), [this, f](int64_t) { return moneyValue(money(f)); }, nullptr, never);
  }
  addControl(kOprm, masked(kOprm), [this](int64_t) {
    Money sum;
    for (int i = 17; i <= 20; ++i) sum += aWerte[static_cast<size_t>(i)];
    sum += aWerte[22];
    return moneyValue(sum);
  }, nullptr, never);
  addControl(kSummeOp, masked(kSummeOp), [this](int64_t) {
    Money sum;
    for (int i = 8; i < 23; ++i) sum += aWerte[static_cast<size_t>(i)];
    return moneyValue(sum);
  }, nullptr, never);
  addControl(kOrechnung, masked(kOrechnung), [this](int64_t) {
    Money sum;
    if (data().oRechnung && data().oRechnung->area() && !newRecordShown())
      sum = common::invoiceTotal(*data().oRechnung->area(), field("MITGNR")).valueOr(Money());
    return moneyValue(sum);
  }, nullptr, never);
  const int yearIds[] = {kJh1, kJh2, kJh3, kJh4, kJh0};
  for (int i = 0; i < 5; ++i) setText(yearIds[i], yearText(zev_.aZevJahre[static_cast<size_t>(i)]));

  // Page 3000.
  bind(kNotiz, "NOTIZ");
  if (fw::Control* memo = findControl(kNotiz); memo && memo->memo) {
    memo->memo->setLineCounter(kNotizLine);
    memo->memo->setColumnCounter(kNotizCol);
  }
  addControl(kNotizTitle, nullptr, [this](int64_t) {
    Money sum;
    for (int i = 8; i < 23; ++i) sum += aWerte[static_cast<size_t>(i)];
    return Value("Mitglied:  " + field("NAME") + ",  " + field("VNAME") + " - Summe OP: " +
                 trimmed(common::amountPicture(sum)) + " ");
  }, nullptr, never);
  bind(kAnredeform, "ANREDEFORM");
  bind(kPostf, "POSTF");
  addControl(kPostfText, nullptr, [this](int64_t) { return Value(separateAddressText()); }, nullptr, never);

  // Page 4000.
  addControl(kZahlweg, masked(kZahlweg), [this](int64_t) { return Value(cZahlweg); }, nullptr);
  addControl(kZahlwegText, nullptr, [this](int64_t) { return Value(tableText("ZWEG", trimmed(getText(kZahlweg)))); },
             nullptr, never);
  addControl(kBudat, masked(kBudat), [this](int64_t) { return Value(dBudatum); }, nullptr);
  for (int r = 0; r < CounterBooking::kRows; ++r) {
    int row = r + 1;
    addControl(kText1 + r, nullptr, [this, r](int64_t) {
      bool open = !amountOfRow(r + 1).isZero();
      return Value(open ? aText[static_cast<size_t>(r)] : std::string());
    }, nullptr);
    addControl(kAmount1 + r, masked(kAmount1 + r), [](int64_t) { return Value(Decimal(0, 2)); }, nullptr);
    addControl(kOpen1 + r, masked(kOpen1 + r), [this, row](int64_t) { return moneyValue(-amountOfRow(row)); },
               nullptr, never);
  }
  addControl(kRest, masked(kRest), [this](int64_t) { return moneyValue(restSum()); }, nullptr, never);
  addControl(kBookHeader, nullptr, [this](int64_t) { return Value(bookingHeader()); }, nullptr, never);
  addControl(kBookEnd, nullptr, [this](int64_t) {
    return Value("Ende Mitgliedschaft: " + date("ENDEM").toGerman() + " - Ende RSV: " + insuranceEnd().toGerman());
  }, nullptr, never);
  addControl(kBookMonatrz, nullptr, [this](int64_t) { return Value(field("MONATRZ")); }, nullptr, never);

  // The list.
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitgliedsnr.", 95),
      fw::BrowseColumn::field("NAME", "Name", 150),
      fw::BrowseColumn::field("VNAME", "Vorname", 120),
      fw::BrowseColumn::field("GEBDAT", "Geb.Datum", 90, 'D'),
      fw::BrowseColumn::field("STRASSE", "Strasse", 160),
      fw::BrowseColumn::field("PLZ", "PLZ", 50),
      fw::BrowseColumn::field("ORT", "Ort", 130),
      fw::BrowseColumn::field("ANREDE", "Anrede", 80),
      variant.showsPaidUntil() ? fw::BrowseColumn::field("EXTRA1", "Bezahlt bis", 80)
                  : fw::BrowseColumn::field("RBR", "Rbr-Kennz.", 85),
      fw::BrowseColumn::field("KEYNAME", "Name - Kurzform", 175),
      fw::BrowseColumn::field("AUFNDAT", "Aufnahme", 80, 'D'),
      fw::BrowseColumn::field("ENDEM", "Ende Mitgliedschaft", 110, 'D')};
  if (fw::BrowseGrid* grid = newBrowse(kList, area(), cols, "MITGLISTE")) {
    grid->setColSort({{1, 1}, {2, 2}, {5, 3}, {6, 4}, {10, 5}, {7, 6}, {8, 7}, {4, 8}});
    grid->bDblClkBlock = [this](int64_t, int, int) { post(fw::USR_EDIT); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }

  // Search line, buttons and commands.
  addControl(kSearch, masked(kSearch), nullptr, nullptr, fw::kEditWhileViewing);
  addControl(kOrder, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) { seek(text); }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete, kCmdBack}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  // Bound last: its setter writes the derived fields once every entry is saved.
  addControl(kStamp, nullptr,
             [this](int64_t) {
               if (newRecordShown() || field("SACHB").empty()) return Value(std::string());
               return Value("SB: " + field("SACHB") + " - " + date("GUELTIG").toGerman());
             },
             [this](int64_t rec, const Value&) { return writeDerivedFields(rec); }, never);

  nIndOrder = 1;
  (void)members_->setOrder(1);
  setCurSel(kOrder, 0);
  readAmounts();
  TabDialog::onInitDialog();
  setSearchOrder(1, false);
  enableMemberFunctions(true);
  // Commands of dialogs that are not part of this version stay greyed.
  for (int id : functionCommands())
    if (id != kCmdDuesClass && id != kCmdEvent && id != kCmdCancelReason && id != kCmdRecommendation &&
        id != kCmdOpenAmounts)
      enable(id, false);
  for (int id : {kCmdTelefon, kCmdStrasse, kCmdAnlageMvw, kCmdAnlageRbr, kCmdTermin,
                 kCmdFormulare, kCmdVersand, kCmdBuchtexte, kCmdJournal})
    enable(id, false);
  // The member's other records: addresses, consultations, telephone data.
  for (int id : {102, 103, 109, int(kCmdTelefon), int(kCmdVersand)}) addControl(id, fw::kEditWhileViewing);
  // The class change while a member is shown; the split booking of special
  // costs while the booking page is changed.
  addControl(kCmdDuesClass, fw::kEditWhileViewing);
  // The open amounts set by hand, while a member is shown.
  addControl(kCmdOpenAmounts, fw::kEditWhileViewing);
  // The history entries and the history list of the member shown.
  for (int id : {kCmdEvent, kCmdCancelReason, kCmdRecommendation, kCmdHistorie}) addControl(id, fw::kEditWhileViewing);
  addControl(kCmdSplit, fw::kEditInEditModes);
  // The lookups of the codes pick while a member is changed.
  for (int id : {kCmdStaat, kCmdAnrede, kCmdBeruf, kCmdInfo, kCmdRbr, kCmdPlz, kCmdKlasse, kCmdZahlwege})
    addControl(id, fw::kEditInEditModes);
  // The landlord lookup of the tenants' variant.
  addControl(kCmdVermieter, data().LMIETER ? fw::kEditInEditModes : fw::kNeverEditable);
  enableEdit();
  setTextColour(kStamp, fw::kGrey);
  setTextColour(kSchuldner, fw::kRed);
  setTextColour(kRest, fw::kBlue);
  showControl(kAufnahme, false);
  colourMarking();
}

void MemberMasterDialog::onDestroy() {
  if (classXDlg_ != fw::kNoWindow)
    if (fw::Dialog* x = zev_.dialog(classXDlg_)) x->destroy();
  classXDlg_ = fw::kNoWindow;
  enableMemberFunctions(false);
  if (zev_.oAdr == hwnd()) zev_.oAdr = fw::kNoWindow;
  if (journal_) journal_->release();
  if (plz_) plz_->release();
  if (extraadr_) extraadr_->release();
  TabDialog::onDestroy();
}

void MemberMasterDialog::enableMemberFunctions(bool on) {
  for (int id = 102; id <= 112; ++id)
    if (zev_.menu().find(id)) zev_.menu().enable(id, on && zev_.isAvailable(id));
  zev_.enableToolBar(on, 2, 12);
  if (zev_.view()) zev_.view()->menuChanged();
}

bool MemberMasterDialog::recordUnderList() const {
  return activePage() == kPageList && nRecord > 0;
}

// ---------------------------------------------------------------------------
// Reading the record

std::string MemberMasterDialog::field(const char* name) const {
  if (nRecord <= 0 || !members_) return {};
  Value v = members_->readField(nRecord, name);
  return v.isText() ? rtrim(v.text()) : std::string();
}

Money MemberMasterDialog::money(const char* name) const {
  if (nRecord <= 0 || !members_) return {};
  Value v = members_->readField(nRecord, name);
  return v.isNumber() ? Money::fromDecimal(v.number()) : Money();
}

Date MemberMasterDialog::date(const char* name) const {
  if (nRecord <= 0 || !members_) return {};
  Value v = members_->readField(nRecord, name);
  return v.isDate() ? v.date() : Date();
}

bool MemberMasterDialog::logical(const char* name) const {
  if (nRecord <= 0 || !members_) return false;
  Value v = members_->readField(nRecord, name);
  return v.isLogical() && v.logical();
}

std::string MemberMasterDialog::tableText(const std::string& typ, const std::string& key) {
  std::string k = trimmed(key);
  if (k.empty() || !data().oTabelle || !data().oTabelle->area()) return {};
  return LookupTable::text(*data().oTabelle->area(), typ, k).valueOr("");
}

bool MemberMasterDialog::insuranceOf(const std::string& mitgnr) {
  if (!data().oMiRecht || !data().oMiRecht->area() || mitgnr.empty()) return false;
  return common::seekMemberNumber(*data().oMiRecht->area(), mitgnr).valueOr(false);
}

Money MemberMasterDialog::amountOfRow(int row) const {
  // Booking row -> index into aWerte.
  static const int index[CounterBooking::kRows] = {8, 12, 14, 15, 13, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22};
  return row >= 1 && row <= CounterBooking::kRows ? aWerte[static_cast<size_t>(index[row - 1])] : Money();
}

void MemberMasterDialog::readAmounts() {
  aWerte = {};
  if (nRecord <= 0 || newRecordShown()) return;
  const char* fields[] = {"BTRG",   "BTRG1",  "BTRG2",   "BTRG3",   "AUFNG", "MAHNG",  "NACHG1", "NACHG2",
                          "OBTRG",  "OBTRG1", "OBTRG2",  "OBTRG3",  "OAUFNG", "OMAHNG", "ONACHG1", "ONACHG2",
                          "OALLG"};
  for (size_t i = 0; i < 17; ++i) aWerte[i] = money(fields[i]);
  aWerte[21] = money("OBTRGNEXT");
  if (insuranceOf(field("MITGNR"))) {
    xbase::WorkArea& r = *data().oMiRecht->area();
    const char* prm[] = {"OPRM1", "OPRM2", "OPRM3", "OPRM4"};
    for (size_t i = 0; i < 4; ++i) aWerte[17 + i] = r.getMoney(prm[i]).valueOr(Money());
    aWerte[22] = r.getMoney("OPRMNEXT").valueOr(Money());
  }
}

void MemberMasterDialog::beforeScatter() {
  TabDialog::beforeScatter();
  readAmounts();
}

std::string MemberMasterDialog::feeClassMarkerText() const {
  // The dues-class marker: the next class, else the previous one.
  if (nRecord <= 0 || newRecordShown()) return {};
  if (!field("NEXTBKL").empty()) return "< " + field("NEXTBKL") + " >";
  if (!field("ALTBKL").empty()) return "[ " + field("ALTBKL") + " ]";
  return {};
}

std::string MemberMasterDialog::insuranceState() {
  if (newRecordShown() || !insuranceOf(field("MITGNR"))) return "kein Rechtsschutz";
  Date end = data().oMiRecht->area()->getDate("ENDER").valueOr(Date());
  if (end.isEmpty() || end >= zev_.platform().today()) return "Rechtsschutz aktiv";
  return "beendet " + end.toGerman();
}

Date MemberMasterDialog::insuranceEnd() {
  if (newRecordShown() || !insuranceOf(field("MITGNR"))) return {};
  return data().oMiRecht->area()->getDate("ENDER").valueOr(Date());
}

int MemberMasterDialog::consultationCount() {
  if (newRecordShown()) return 0;
  auto t = data::SharedTable::open(data().session(), data().cBERATUNG);
  if (!t || !t->lOK) return 0;
  int n = 0;
  (void)t->area()->setOrder(1);
  std::string nr = field("MITGNR");
  if (common::seekMemberNumber(*t->area(), nr).valueOr(false)) {
    while (!t->area()->eof() && rtrim(t->area()->getText("MITGNR").valueOr("")) == nr) {
      ++n;
      if (!t->area()->skip().isOk()) break;
    }
  }
  t->release();
  return n;
}

std::string MemberMasterDialog::separateAddressText() {
  std::string t = "In Anschrift verwenden";
  if (newRecordShown() || !logical("POSTF") || !extraadr_ || !extraadr_->area()) return t;
  xbase::WorkArea& a = *extraadr_->area();
  if (!common::seekMemberNumber(a, field("MITGNR")).valueOr(false)) return t;
  auto text = [&](const char* f) { return rtrim(a.getText(f).valueOr("")); };
  return t + ":  " + text("STRASSE") + ", " + text("PLZ") + " " + text("ORT");
}

std::string MemberMasterDialog::bookingHeader() {
  if (newRecordShown()) return {};
  std::string h = field("MITGNR") + " / " + field("NAME") + ",  " + field("VNAME");
  if (!field("RMONAT").empty()) h += "  - Mahnstufe: " + field("RMONAT");
  if (logical("MB")) h += "  - MB angelegt";
  return h;
}

Money MemberMasterDialog::restSum() const {
  Money sum;
  for (int i = 8; i < 23; ++i) sum += aWerte[static_cast<size_t>(i)];
  return sum - CounterBooking::total(bookingInput());
}

CounterBooking::Input MemberMasterDialog::bookingInput() const {
  CounterBooking::Input in;
  in.zahlweg = trimmed(const_cast<MemberMasterDialog*>(this)->getText(kZahlweg));
  if (const fw::MaskedField* m = const_cast<MemberMasterDialog*>(this)->masked(kBudat)) {
    Value v = m->getValue();
    in.budat = v.isDate() ? v.date() : Date();
  }
  for (int r = 0; r < CounterBooking::kRows; ++r) {
    auto& row = in.rows[static_cast<size_t>(r)];
    row.text = trimmed(const_cast<MemberMasterDialog*>(this)->getText(kText1 + r));
    if (const fw::MaskedField* m = const_cast<MemberMasterDialog*>(this)->masked(kAmount1 + r)) {
      Value v = m->getValue();
      if (v.isNumber()) row.amount = Money::fromDecimal(v.number());
    }
  }
  return in;
}

void MemberMasterDialog::colourMarking() {
  // The caption of the search order's field in blue.
  static const int orderField[] = {0, kMitgnr, kName, kStrasse, kPlz, kName, kOrt, kAnredkz, kGebdat};
  for (int i = 1; i <= 8; ++i) setLabelColour(orderField[i], fw::kDefaultColour);
  if (nIndOrder >= 1 && nIndOrder <= 8) setLabelColour(orderField[nIndOrder], fw::kBlue);
  bool phones = !field("TELPRIV").empty() || !field("TELDI").empty() || !field("FAXNR").empty() ||
                !field("HANDYNR").empty() || !field("LAND").empty();
  setLabelColour(kTelef, phones ? fw::kBlue : fw::kDefaultColour);
  setTextColour(kStrasse, logical("POSTF") ? fw::kGrey : fw::kDefaultColour);
  setTextColour(kBookHeader, getText(kBookHeader).find("MB angelegt") != std::string::npos ? fw::kBlue
                                                                                            : fw::kDefaultColour);
}

// ---------------------------------------------------------------------------
// Search line

void MemberMasterDialog::setSearchOrder(int order, bool fromList) {
  if (order < 1 || order > 8) {
    ui().messageBox({texts::kFehler, "Indexorder (" + std::to_string(order) + ") MITGLIED.DBF nicht zwischen 1-8",
                     Buttons::Ok, MessageIcon::Stop, 0});
    return;
  }
  nIndOrder = order;
  (void)members_->setOrder(order);
  if (!fromList)
    if (fw::BrowseGrid* grid = browse(kList)) (void)grid->setIndexOrder(order);
  setCurSel(kOrder, order - 1);
  std::string pic;
  switch (order) {
    case 1: pic = zev_.sMitpic.empty() ? "9999999" : zev_.sMitpic; break;
    case 2: case 5: pic = std::string(70, 'X'); break;
    case 3: pic = std::string(35, 'X'); break;
    case 4: pic = "99999"; break;
    case 6: pic = std::string(30, 'X'); break;
    case 7: pic = std::string(31, 'X'); break;
    default: pic = "@D"; break;
  }
  newMasked(kSearch, order == 8 ? Value(Date()) : Value(std::string()), pic);
  notifyControl(kSearch);
  showSearchKey();
  colourMarking();
}

void MemberMasterDialog::showSearchKey() {
  if (nRecord <= 0 || newRecordShown()) return;
  fw::MaskedField* m = masked(kSearch);
  if (!m) return;
  if (nIndOrder == 8) {
    m->setValue(Value(date("GEBDAT")));
  } else if (nIndOrder == 5) {
    m->setValue(Value(field("NAME") + field("VNAME")));
  } else {
    std::string key;
    switch (nIndOrder) {
      case 1: key = field("MITGNR"); break;
      case 2: key = field("NAME"); break;
      case 3: key = field("STRASSE"); break;
      case 4: key = field("PLZ"); break;
      case 6: key = field("ORT"); break;
      case 7: key = field("ANREDKZ") + field("NAME"); break;
      default: break;
    }
    m->setValue(Value(key.substr(0, 55)));
  }
  notifyControl(kSearch);
}

void MemberMasterDialog::seekNow() {
  const fw::MaskedField* m = masked(kSearch);
  if (!m) return;
  Value v = m->getValue();
  seek(v.isDate() ? v.date().toGerman() : (v.isText() ? v.text() : getText(kSearch)));
}

void MemberMasterDialog::seek(const std::string& typed) {
  std::string text = trimmed(typed);
  xbase::WorkArea* a = area();
  if (!a || text.empty()) return;
  xbase::SeekKey key;
  if (nIndOrder == 8) {
    if (text.size() < 10) return;
    auto d = Date::parseGerman(text, zev_.platform().today().year());
    if (!d) return;
    key = xbase::SeekKey::ofDate(*d);
  } else {
    std::string k = nIndOrder == 5 ? common::nameSearchKey(text) : text;
    key = xbase::SeekKey::ofText(utf8ToCp850(k));
  }
  (void)members_->setOrder(nIndOrder);
  auto found = a->seek(key);
  if (found && *found) {
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(a->recNo()));
    return;
  }
  ui().messageBox({texts::kHinweis, texts::notFound(text), Buttons::Ok, MessageIcon::Information, 0});
  auto soft = a->seek(key, {true, false});
  if (soft && !a->eof()) {
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(a->recNo()));
  }
}

// Premium rows take entries only for a member insured with a premium class.
bool MemberMasterDialog::premiumsBookable() {
  return insuranceOf(field("MITGNR")) && trimmed(data().oMiRecht->area()->getText("PKL").valueOr("")) != "*";
}

Status MemberMasterDialog::bookStatementCredit(const payments::StatementCredit& credit,
                                               std::function<void()> booked) {
  if (isEditing())
    return Status::invalid("Das Mitglied im Mitgliederdialog wird gerade bearbeitet. Bitte zuerst speichern "
                           "oder abbrechen.");
  xbase::WorkArea* a = area();
  if (!a) return Status::notFound(texts::notFound(credit.memberNumber));
  (void)members_->setOrder(1);
  auto found = common::seekMemberNumber(*a, credit.memberNumber);
  const uint32_t rec = a->recNo();
  (void)members_->setOrder(nIndOrder);
  if (!found) return found.status();
  if (!*found || a->isDeleted()) return Status::notFound("Mitglied nicht mehr gespeichert: " + credit.memberNumber);
  onDlgAction(fw::USR_GOTO, gotoParam(rec));
  userPage(kPageBooking);
  onDlgAction(fw::USR_EDIT, 0);
  // Refused (password, a lock held elsewhere): the clerk has been told.
  if (!isEditing() || !bookingEdit_) return Status::ok();
  auto put = [this](int id, const Value& v) {
    if (fw::MaskedField* m = masked(id)) {
      m->setValue(v);
      notifyControl(id);
    }
  };
  if (!credit.route.empty()) put(kZahlweg, Value(credit.route));
  if (!credit.bookingDate.isEmpty()) put(kBudat, Value(credit.bookingDate));
  const Date end = date("ENDEM");
  const bool endedLastYear = !end.isEmpty() && end.year() == zev_.aZevJahre[0].year() - 1;
  const Money openPremium = premiumsBookable() ? amountOfRow(endedLastYear ? 11 : 10) : Money();
  const auto amounts = CounterBooking::statementAmounts(credit.amount, openPremium, endedLastYear);
  for (int r = 0; r < CounterBooking::kRows; ++r) {
    const Money m = amounts[static_cast<size_t>(r)];
    if (m.isZero()) continue;
    put(kAmount1 + r, Value(m.toDecimal()));
    // A row without open amount has no text proposed: its caption is taken.
    if (trimmed(getText(kText1 + r)).empty()) setText(kText1 + r, aText[static_cast<size_t>(r)]);
  }
  updateRest();
  statementBooked_ = std::move(booked);
  return Status::ok();
}

// ---------------------------------------------------------------------------
// Commands

void MemberMasterDialog::post(int code) {
  if (code) zev_.postMessage(hwnd(), fw::WM_DLGACTION, code, 0);
}

void MemberMasterDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (openMemberRecords(id)) return;
    switch (id) {
      case kBtnNew: post(fw::USR_NEW); return;
      case kBtnEdit: post(fw::USR_EDIT); return;
      case kBtnDelete: post(fw::USR_DEL); return;
      case kBtnSave:  // clicked: saved without a question; Return in a field asks
        zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_SAVE, commandByReturn() ? 0 : fw::kSaveAsked);
        return;
      case kBtnCancel: post(fw::USR_CANCEL); return;
      case kCmdBack: stepBack(); return;
      case kCmdDuesClass: openClassChange(); return;
      case kCmdOpenAmounts: openOpenAmounts(); return;
      case kCmdVermieter:
        if (data().LMIETER) openLandlordLookup();
        return;
      case kCmdSplit: openSplitBooking(); return;
      case kCmdEvent:
      case kCmdCancelReason:
      case kCmdRecommendation: openHistoryEntry(id); return;
      case kCmdHistorie: openHistoryList(); return;
      case kCmdAnrede: openLookup(5, "ANRD", kAnredkz, "TABNR"); return;
      case kCmdStaat: openLookup(5, "STAT", kStaat, "TABNR"); return;
      case kCmdBeruf: openLookup(5, "PROF", kBeruf, "TABNR"); return;
      case kCmdInfo: openLookup(5, "INFO", kKznadel, "TABNR"); return;
      case kCmdRbr: openLookup(5, "ZRBR", kRbr, "TABNR"); return;
      case kCmdZahlwege: openLookup(5, "ZWEG", kZahlweg, "TABNR"); return;
      case kCmdPlz: openLookup(10, "", kPlz, "PLZ"); return;
      case kCmdKlasse:
        if (isClassX()) openClassX(false);
        else openLookup(8, "BEIT", kBeitart, "KLASSE");
        return;
      default: break;
    }
  }
  if (notifyCode == fw::CBN_SELCHANGE && id == kOrder) {
    setSearchOrder(curSel(kOrder) + 1, false);
    return;
  }
  if (notifyCode == fw::EN_CHANGE) {
    switch (id) {
      case kAnredkz: scatter({kAnredeText}); break;
      case kStaat: scatter({kStaatText}); break;
      case kBeruf: scatter({kBerufText}); break;
      case kKznadel: scatter({kKznadelText}); break;
      case kZahlweg: scatter({kZahlwegText}); break;
      case kBeitart: scatter({kSchuldner}); break;
      case kPlz:
      case kOrt: lookupTown(); break;
      case kAufndat: if (mode() == fw::kModeNew) proposeDuesStart(); break;
      default:
        if (id >= kAmount1 && id < kAmount1 + CounterBooking::kRows) updateRest();
        break;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void MemberMasterDialog::onKeyRefused(int id, const fw::KeyStroke& key) {
  // A digit that does not fit an amount of the booking page.
  bool amount = id >= kAmount1 && id < kAmount1 + CounterBooking::kRows;
  if (amount && key.key == fw::Key::Char && key.ch >= U'0' && key.ch <= U'9')
    ui().messageBox({texts::kHinweis, texts::kWertZuGross, Buttons::Ok, MessageIcon::Exclamation, 0});
}

bool MemberMasterDialog::acceptsTypedEntry(int id) {
  // Amounts of the booking page stay below 10000 either way.
  if (id < kAmount1 || id >= kAmount1 + CounterBooking::kRows) return true;
  const fw::MaskedField* m = masked(id);
  Value v = m ? m->getValue() : Value();
  if (!v.isNumber() || CounterBooking::typeable(Money::fromDecimal(v.number()))) return true;
  ui().messageBox({texts::kHinweis, texts::kWertZuGross, Buttons::Ok, MessageIcon::Exclamation, 0});
  return false;
}

void MemberMasterDialog::onFocusChange(int fromId, int toId) {
  if (fromId == kMitgnr && mode() == fw::kModeNew) proposeNumber();
  TabDialog::onFocusChange(fromId, toId);
}

std::optional<int64_t> MemberMasterDialog::handleMessage(int msg, int64_t wParam, int64_t lParam) {
  if (msg == fw::WM_ORDERCHANGED && lParam == kList) {
    if (wParam >= 1 && wParam <= 8 && wParam != nIndOrder) setSearchOrder(static_cast<int>(wParam), true);
    return 0;
  }
  if (msg == fw::WM_SEEKNOW) {
    seekNow();
    return 0;
  }
  auto r = TabDialog::handleMessage(msg, wParam, lParam);
  if (msg == fw::WM_RECCHANGED || msg == fw::WM_RECDELETED || msg == fw::WM_RECAPPENDED) colourMarking();
  return r;
}

void MemberMasterDialog::onTimer(int id) { TabDialog::onTimer(id); }

bool MemberMasterDialog::needRightAndPassword(int level, const std::string& title) {
  if (!zev_.lUpd) {
    zev_.notice().init(texts::kNichtBerechtigt);
    return false;
  }
  bool& given = level == 1 ? zev_.lPassw1Given : zev_.lPassw2Given;
  if (given) return true;
  if (!zev_.askPassword(level, title, this)) return false;
  given = true;
  return true;
}

void MemberMasterDialog::openClassChange() {
  if (isEditing() || nRecord <= 0 || area()->eof()) {
    ui().beep();
    return;
  }
  if (!needRightAndPassword(2, "Beitragsklasse")) return;
  auto* dlg = zev_.open<payments::ClassChangeDialog>(this, nRecord);
  if (!dlg) return;
  const int64_t record = nRecord;
  dlg->onClosed = [this, record](bool changed) {
    if (changed) zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(record));
  };
}

void MemberMasterDialog::openInsuranceFollowUp() {
  lUpdRSV = false;
  zev_.cMitgnr = trimmed(field("MITGNR"));
  auto* dlg = dynamic_cast<InsuranceDialog*>(zev_.openFunction(cmd::kLegalInsurance));
  if (!dlg) return;
  // The member's insurance is adjusted, or a new one begun.
  bool exists = InsuranceBooking::find(*dlg->insurance().area(), zev_.cMitgnr);
  zev_.postMessage(dlg->hwnd(), fw::WM_DLGACTION, exists ? fw::USR_EDIT : fw::USR_NEW, 0);
}

void MemberMasterDialog::openLandlordLookup() {
  // The landlords (view 26) at the typed number; the chosen one is taken.
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), LandlordDialog::views(), data(), this, 26, "",
      [this](fw::TableViewDialog& v) {
        if (!isEditing()) return;
        Value chosen = v.field("VERMTRNR");
        if (fw::MaskedField* m = masked(kVermtrnr)) {
          m->setValue(Value(chosen.isText() ? trimmed(chosen.text()) : std::string()));
          notifyControl(kVermtrnr);
        }
      },
      Value(getText(kVermtrnr)));
  if (view) zev_.setSlot(1, view);
}

void MemberMasterDialog::openOpenAmounts() {
  if (isEditing() || nRecord <= 0 || area()->eof()) {
    ui().beep();
    return;
  }
  if (!needRightAndPassword(2, "Offene Beträge")) return;
  auto* dlg = zev_.open<OpenAmountsDialog>(this, trimmed(field("MITGNR")));
  if (!dlg) return;
  const int64_t record = nRecord;
  dlg->onClosed = [this, record](bool) {
    readAmounts();
    zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(record));
  };
}

void MemberMasterDialog::openHistoryEntry(int command) {
  if (isEditing() || nRecord <= 0 || area()->eof()) {
    ui().beep();
    return;
  }
  const auto purpose = command == kCmdCancelReason     ? common::HistoryPurpose::Cancellation
                       : command == kCmdRecommendation ? common::HistoryPurpose::Recommendation
                                                       : common::HistoryPurpose::Event;
  if (purpose == common::HistoryPurpose::Cancellation && date("KUEDAT").isEmpty()) {
    ui().messageBox({texts::kHinweis, "Kein Kündigungsdatum vorhanden !", Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  auto* dlg = zev_.open<HistoryEntryDialog>(this, trimmed(field("MITGNR")), purpose, 0, true);
  if (!dlg) return;
  const int64_t record = nRecord;
  // The history marker of the member shown is read again.
  dlg->onSaved = [this, record] { zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(record)); };
}

void MemberMasterDialog::openHistoryList() {
  if (isEditing() || nRecord <= 0 || area()->eof()) {
    ui().beep();
    return;
  }
  // The list changes, adds and deletes entries with the entry editor.
  static const fw::DbViewRegistry registry = [] {
    fw::DbViewRegistry r = fw::DbViewRegistry::withStandardTypes();
    HistoryEntryDialog::registerMaintenance(r);
    return r;
  }();
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(zev_, zev_.slotDialog(1), registry, data(), this,
                                                              kMemberHistoryView, trimmed(field("MITGNR")));
  if (view) zev_.setSlot(1, view);
}

void MemberMasterDialog::openSplitBooking() {
  if (!bookingEdit_ || nRecord <= 0) {
    ui().beep();
    return;
  }
  auto* dlg = zev_.open<payments::SplitBookingDialog>(this, nRecord, dBudatum, cZahlweg);
  if (!dlg) return;
  dlg->onClosed = [this] {
    // The member dialog leaves its edit: the split booking wrote the payments.
    post(fw::USR_CANCEL);
  };
}

void MemberMasterDialog::stepBack() {
  if (isEditing()) return;
  auto e = recent_.back();
  if (!e) {
    ui().beep();
    return;
  }
  zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(e->record));
}

void MemberMasterDialog::updateRest() { scatter({kRest}); }

void MemberMasterDialog::openLookup(int type, const std::string& filter, int target, const char* keyField) {
  // The dues-class view maintains the dues table too.
  const fw::DbViewRegistry& registry = payments::RateDialog::viewsWithMaintenance(zev_);
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      zev_, zev_.slotDialog(1), registry, data(), this, type, filter,
      [this, target, keyField](fw::TableViewDialog& v) {
        if (!isEditing()) return;
        Value chosen = v.field(keyField);
        std::string key = chosen.isText() ? trimmed(chosen.text()) : std::string();
        if (fw::MaskedField* m = masked(target)) {
          m->setValue(Value(key));
          notifyControl(target);
        } else {
          setText(target, key);
        }
        onCommand(target, fw::EN_CHANGE);
      },
      Value(getText(target)));
  if (view) zev_.setSlot(1, view);
}

bool MemberMasterDialog::stayInEdit(int focusId) {
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  enableEdit();
  if (focusId) {
    fw::Control* c = findControl(focusId);
    if (c && c->page) setActivePage(c->page);
    setFocus(focusId);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Record commands

bool MemberMasterDialog::beforeAction(int code, int64_t param) {
  switch (code) {
    case fw::USR_NEW:
    case fw::USR_COPY:
      if (isEditing()) return true;
      setActivePage(kPageData);
      lNeuMitgl = true;
      lAufnahme = true;
      classX_.reset();
      resumeSave_ = false;
      nAufNext = 0;
      bookingEdit_ = false;
      setSearchOrder(1, false);
      setEditFlag({kMitgnr, kBeitart}, fw::kEditInEditModes);
      return true;
    case fw::USR_EDIT:
      if (isEditing() || nRecord <= 0) return true;
      // Deleted on another workstation meanwhile: told, the dialog stays.
      if (area()->goTo(static_cast<uint32_t>(nRecord)).isOk() && area()->isDeleted()) {
        ui().messageBox({texts::kHinweis, texts::alreadyDeleted(trimmed(getText(kMitgnr))), Buttons::Ok,
                         MessageIcon::Exclamation, 0});
        return false;
      }
      // Another workstation at this member: told once, without waiting.
      if (!members_->holdsLock(nRecord) && !members_->lockRecord(nRecord).isOk()) {
        zev_.notice().init(texts::kGesperrt, hwnd());
        return false;
      }
      if (activePage() == kPageList) setActivePage(kPageData);
      if (activePage() == kPageBooking) {
        if (!needRightAndPassword(2, "Buchen")) {
          members_->unlockRecord();
          return false;
        }
        bookingEdit_ = true;
      } else {
        bookingEdit_ = false;
      }
      lNeuMitgl = false;
      classX_.reset();
      resumeSave_ = false;
      setEditFlag({kMitgnr, kBeitart}, fw::kNeverEditable);
      aMerk.record = nRecord;
      aMerk.mitgnr = field("MITGNR");
      oldEnd_ = date("ENDEM");
      oldBtgab_ = date("BTGAB");
      oldExempt_ = logical("KZBFREI");
      oldStreet_ = field("STRASSE");
      oldPlz_ = field("PLZ");
      oldOrt_ = field("ORT");
      oldName_ = field("NAME");
      oldVname_ = field("VNAME");
      return true;
    case fw::USR_SAVE_OK:
      if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew && mode() != fw::kModeCopy) return true;
      // A date that cannot be taken: the stored date stays, the clerk corrects it.
      if (!datesAreDates()) return false;
      if (!bookingEdit_ && !textsFitTheTables()) return false;
      if (bookingEdit_) {
        if (!saveJournal()) return false;
        bookingEdit_ = false;
        if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
        post(fw::USR_CANCEL);
        return false;
      }
      if (!lNeuMitgl && data().variant().checksRecordBeforeSave() && !recordConsistent()) return false;
      if (!resumeSave_ && !checkMemberData()) return false;
      if (lNeuMitgl) {
        // A class-X member: the amount first, then the save goes on.
        if (!resumeSave_ && isClassX() && !isChecked(kKzbfrei)) {
          stayInEdit(0);
          openClassX(true);
          return false;
        }
        resumeSave_ = false;
        if (!computeNewDues()) return stayInEdit(kBtgab);
      } else if (!endOfMembershipCredit()) {
        return stayInEdit(kEndem);
      }
      return true;
    case fw::USR_DEL:
      if (isEditing() || nRecord <= 0) return true;
      if (!zev_.lUpd) {
        zev_.notice().init(texts::kNichtBerechtigt);
        return false;
      }
      if (settings_.lPasswortVorLoeschen && !zev_.askPassword(1, "Mitgliedsstamm löschen", this)) return false;
      return true;
    case fw::USR_DEL_OK:
      if (!deleteRelations()) {
        setMode(fw::kModeView);
        enableEdit();
        return false;
      }
      return true;
    case fw::USR_CANCEL:
      // What is cancelled is not checked: a date entry that is no date is
      // not reported again when the focus leaves it.
      for (int id : kDateEntries)
        if (fw::MaskedField* m = masked(id); m && m->holdsNoDate()) m->setValue(Value(Date()));
      bookingEdit_ = false;
      resumeSave_ = false;
      classX_.reset();
      statementBooked_ = nullptr;
      return true;
    default:
      return true;
  }
}

void MemberMasterDialog::afterAction(int code, int64_t param) {
  switch (code) {
    case fw::USR_NEW:
    case fw::USR_COPY:
      if (mode() != fw::kModeNew && mode() != fw::kModeCopy) break;
      showControl(kAufnahme, true);
      setCheck(kAufnahme, true);
      setCurSel(kZahlweise, 0);
      if (fw::MaskedField* m = masked(kAufndat)) m->setValue(Value(zev_.platform().today()));
      notifyControl(kAufndat);
      proposeDuesStart();
      if (data().variant().startsWithNewspaper())
        if (fw::MaskedField* m = masked(kAnzetk)) {
          m->setValue(Value::number(1));
          notifyControl(kAnzetk);
        }
      proposeNumber();
      setFocus(kMitgnr);
      break;
    case fw::USR_EDIT:
      if (mode() != fw::kModeEdit) break;
      if (bookingEdit_) {
        std::vector<int> rsv;
        for (int r = 10; r <= 15; ++r) rsv.push_back(kAmount1 + r - 1);
        setEditFlag(rsv, premiumsBookable() ? fw::kEditInEditModes : fw::kNeverEditable);
        setFocus(kZahlweg);
      } else if (activePage() == kPageNotes) {
        setFocus(kNotiz);
      } else {
        setFocus(kStaat);
      }
      break;
    case fw::USR_SAVE_OK:
      if (mode() != fw::kModeView || !lSave) break;
      if (lNeuMitgl) saveNewMoney();
      else changeAddressElsewhere();
      // lUpdRSV (new members where the association insures them, a changed
      // end with insurance) opens the legal-protection dialog next.
      if (lUpdRSV) openInsuranceFollowUp();
      // New houses or flats of a member: its properties are recorded next.
      if (nObjekteNeu >= 1 && !data().LMIETER) {
        zev_.cMitgnr = trimmed(field("MITGNR"));
        if (auto* d = dynamic_cast<PropertyDialog*>(zev_.openFunction(cmd::kLandlords))) {
          d->followMember(zev_.cMitgnr);
          d->followUp(nObjekteNeu);
        }
        nObjekteNeu = 0;
      }
      lNeuMitgl = false;
      showControl(kAufnahme, false);
      setEditFlag({kMitgnr, kBeitart}, fw::kNeverEditable);
      members_->goTo(nRecord);
      scatter();
      showSearchKey();
      break;
    case fw::USR_CANCEL:
      lNeuMitgl = false;
      showControl(kAufnahme, false);
      setEditFlag({kMitgnr, kBeitart}, fw::kNeverEditable);
      scatter();
      break;
    default:
      break;
  }
  colourMarking();
  showSearchKey();
}

// ---------------------------------------------------------------------------
// New member

void MemberMasterDialog::proposeNumber() {
  if (mode() != fw::kModeNew || !settings_.lNummerVorschlagen) return;
  fw::MaskedField* m = masked(kMitgnr);
  if (!m) return;
  std::string typed = trimmed(m->text());
  MemberNumberProposal proposer(settings_.numberFormat());
  // A number whose notes or expected payments outlived its member is not
  // given to a new member.
  auto expected = data::SharedTable::open(data().session(), data().cBAZ);
  xbase::WorkArea* baz = expected && expected->lOK ? expected->area() : nullptr;
  xbase::WorkArea* notes = tables_ ? &tables_->mitgVerw() : nullptr;
  proposer.inUse = [&](std::string_view nr) { return MemberNumberProposal::hasKeptRecords(notes, baz, nr); };
  auto outcome = proposer.propose(*area(), typed);
  if (expected) expected->release();
  if (!outcome) return;
  const MemberNumberProposal::Outcome& proposal = *outcome;
  if (!proposal.message.empty()) {
    ui().messageBox({texts::kHinweis, proposal.message, Buttons::Ok, MessageIcon::Exclamation, 0});
  }
  if (!proposal.number.empty() && proposal.number != typed) {
    m->setValue(Value(proposal.number));
    notifyControl(kMitgnr);
    userCaret(kMitgnr, proposal.caret);
  }
  if (data().variant().takesStateFromMemberNumber() && !proposal.number.empty()) setText(kStaat, proposal.number.substr(0, 2));
  if (data().variant().isProspectNumber(proposal.number)) {
    setCheck(kAufnahme, false);
    lAufnahme = false;
    if (fw::MaskedField* z = masked(kAnzetk)) z->setValue(Value::number(0));
    if (fw::MaskedField* k = masked(kBeitart)) k->setValue(Value(std::string("KS")));
    notifyControl(kAnzetk);
    notifyControl(kBeitart);
  }
}

void MemberMasterDialog::proposeDuesStart() {
  if (mode() != fw::kModeNew || settings_.nPosBtgAb == 5) return;
  std::string nr = trimmed(getText(kMitgnr));
  if (data().variant().isProspectNumber(nr)) return;
  fw::MaskedField* a = masked(kAufndat);
  fw::MaskedField* b = masked(kBtgab);
  if (!a || !b) return;
  Value v = a->getValue();
  Date aufn = v.isDate() ? v.date() : Date();
  if (aufn.isEmpty()) {
    // Emptied (not a date being typed): no dues start can be proposed.
    if (a->text().find_first_not_of(" .") == std::string::npos)
      ui().messageBox({texts::kHinweis, texts::kAufnahmedatumFehlt, Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  b->setValue(Value(MemberDues::proposeStart(aufn, settings_.nPosBtgAb)));
  notifyControl(kBtgab);
}

void MemberMasterDialog::lookupTown() {
  if (!isEditing() || !plz_ || !plz_->area()) return;
  std::string plz = trimmed(getText(kPlz));
  if (plz.size() < 5) return;
  bool changed = plz != oldPlz_ || trimmed(getText(kOrt)) != oldOrt_ || newRecordShown();
  std::string land = newRecordShown() ? std::string() : field("LAND");
  auto r = TownLookup(settings_).find(*plz_->area(), data().oTabelle ? data().oTabelle->area() : nullptr, plz, land,
                                      trimmed(getText(kOrt)), changed);
  if (!r || !r->consulted) return;
  if (!r->found) {
    zev_.notice().init(r->message);
    setText(kAlort, "");
    return;
  }
  if (r->replaceOrt && trimmed(getText(kOrt)) != r->ort) setText(kOrt, r->ort);
  setText(kAlort, r->alort);
  if (r->rbr) {
    if (fw::MaskedField* m = masked(kRbr)) m->setValue(Value(*r->rbr));
    notifyControl(kRbr);
  }
}

bool MemberMasterDialog::checkMemberData() {
  bool isNew = lNeuMitgl;
  std::string nr = trimmed(getText(kMitgnr));
  std::string name = trimmed(getText(kName)), vname = trimmed(getText(kVname));
  Date gebdat = controlDate(*this, kGebdat);
  Date aufn = controlDate(*this, kAufndat), btgab = controlDate(*this, kBtgab), endem = controlDate(*this, kEndem);
  Date today = zev_.platform().today();
  int currentYear = zev_.aZevJahre[0].isEmpty() ? today.year() : zev_.aZevJahre[0].year();
  MemberSaveCheck::Entries entries;
  entries.isNew = isNew;
  entries.nr = nr;
  entries.name = name;
  entries.vname = vname;
  entries.gebdat = gebdat;
  MemberSaveCheck::Context context;
  context.today = today;
  context.currentYear = currentYear;
  context.members = area();
  context.secondPersons = data().oMiPers2 ? data().oMiPers2->area() : nullptr;
  context.notes = data().oMitgverw ? data().oMitgverw->area() : nullptr;
  context.numberFormat = settings_.numberFormat();
  // Tells or asks each finding; false when the dialog stays at its field.
  auto passes = [&](const MemberSaveCheck& check, bool person) {
    std::set<frs::Id> accepted;
    while (auto f = person ? check.person(accepted) : check.membership(accepted)) {
      Buttons buttons = f->kind == MemberSaveCheck::Kind::kStop    ? Buttons::Ok
                        : f->kind == MemberSaveCheck::Kind::kYesNo ? Buttons::YesNo
                                                                   : Buttons::OkCancel;
      Answer a = ui().messageBox({f->title, f->text, buttons, f->icon, f->defaultButton});
      if (f->kind == MemberSaveCheck::Kind::kStop || a == Answer::No || a == Answer::Cancel)
        return stayInEdit(checkControl(f->field));
      accepted.insert(f->id);
    }
    return true;
  };
  if (!passes(MemberSaveCheck(entries, context), true)) return false;

  nObjekteNeu = 0;
  if (isNew && data().variant().countsHousesAndFlats()) {
    if (!isChecked(kKzbfrei) && trimmed(getText(kBeitart)).empty() && !classFromObjectCounts()) return false;
    // A "K" number admitted from July on: dues from 01.07. of the current year.
    Date july = Date::fromYmd(currentYear, 7, 1);
    if (data().variant().isProspectNumber(nr) && aufn >= july && !btgab.isEmpty() && btgab.year() == currentYear &&
        btgab != july) {
      if (fw::MaskedField* m = masked(kBtgab)) m->setValue(Value(july));
      notifyControl(kBtgab);
      btgab = july;
    }
  }
  entries.exempt = isChecked(kKzbfrei);
  // An exempt new member has no dues class.
  if (isNew && entries.exempt && !trimmed(getText(kBeitart)).empty()) setText(kBeitart, "");
  entries.klasse = trimmed(getText(kBeitart));
  entries.oldExempt = oldExempt_;
  entries.plz = trimmed(getText(kPlz));
  entries.aufn = aufn;
  entries.btgab = btgab;
  entries.endem = endem;
  entries.oldBtgab = oldBtgab_;
  if (!passes(MemberSaveCheck(entries, context), false)) return false;
  lUpdRSV = false;
  if (!isNew && endem != oldEnd_) {
    Date rsvEnd = insuranceEnd();
    bool active = insuranceOf(field("MITGNR")) && (rsvEnd.isEmpty() || rsvEnd >= today);
    if (!endem.isEmpty() && active) lUpdRSV = true;
    if (endem.isEmpty() && !rsvEnd.isEmpty()) lUpdRSV = true;
  }
  if (isNew && data().variant().insuresNewMembers()) lUpdRSV = true;
  if (!isNew) {
    lNeuAdresse = trimmed(getText(kStrasse)) != oldStreet_ || trimmed(getText(kPlz)) != oldPlz_ ||
                  trimmed(getText(kOrt)) != oldOrt_;
    lNeuName = name != oldName_ || vname != oldVname_;
  }
  return true;
}

bool MemberMasterDialog::datesAreDates() {
  for (int id : kDateEntries) {
    fw::MaskedField* m = masked(id);
    if (!m || !m->holdsNoDate()) continue;
    // Back to editing with the clerk's text kept (leaving the field would
    // put the stored date back), then told at the field.
    std::string typed = m->text();
    m->setValue(Value(Date()));
    stayInEdit(0);
    m->setText(typed);
    notifyControl(id);
    if (fw::Control* c = findControl(id); c && c->page) setActivePage(c->page);
    setFocus(id);
    (void)m->refuseNoDate();
    return false;
  }
  return true;
}

bool MemberMasterDialog::textsFitTheTables() {
  static const int kTextControls[] = {kTitel,  kVname, kName,  kStrasse, kZuadresse, kOrt,
                                      kTelef,  kEmail, kStaat, kBeruf,   kSonder1,   kAnredeform};
  std::vector<std::pair<int, std::string>> changed;
  std::vector<std::string> replaced;
  for (int id : kTextControls) {
    if (!findControl(id) || (masked(id) && masked(id)->getValue().isDate())) continue;
    std::string text = getText(id);
    CodePageFit fit = fitToCodePage(text, CodePage::Cp850);
    if (!fit.refused.empty()) {
      ui().messageBox({texts::kHinweis, texts::characterRefused(fit.refused.front()), Buttons::Ok,
                       MessageIcon::Exclamation, 0});
      return stayInEdit(id);
    }
    if (fit.text == text) continue;
    changed.emplace_back(id, fit.text);
    for (auto& r : fit.replaced)
      if (std::find(replaced.begin(), replaced.end(), r) == replaced.end()) replaced.push_back(r);
  }
  if (changed.empty()) return true;
  if (ui().messageBox({texts::kHinweis, texts::lettersReplaced(replaced), Buttons::OkCancel,
                       MessageIcon::Question, 0}) != Answer::Ok)
    return stayInEdit(changed.front().first);
  for (const auto& [id, text] : changed) {
    if (fw::MaskedField* m = masked(id)) m->setValue(Value(text));
    else setText(id, text);
    notifyControl(id);
  }
  return true;
}

int MemberMasterDialog::checkControl(MemberSaveCheck::Field f) {
  using F = MemberSaveCheck::Field;
  switch (f) {
    case F::kMitgnr: return kMitgnr;
    case F::kName: return kName;
    case F::kBeitart: return kBeitart;
    case F::kKzbfrei: return kKzbfrei;
    case F::kGebdat: return kGebdat;
    case F::kPlz: return kPlz;
    case F::kAufndat: return kAufndat;
    case F::kBtgab: return kBtgab;
    case F::kEndem: return kEndem;
  }
  return 0;
}

bool MemberMasterDialog::classFromObjectCounts() {
  auto count = [&](int id) {
    std::string t = trimmed(getText(id));
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(t);
  };
  int h = count(kHaeuser), w = count(kWohnungen);
  if (h == 0 && w == 0) return true;  // no objects: the usual check of the class follows
  auto hint = [&](const std::string& text, int focus) {
    ui().messageBox({texts::kHinweis, text, Buttons::Ok, MessageIcon::Exclamation, 0});
    return stayInEdit(focus);
  };
  auto c = ObjectCountClass::from(h, w);
  if (!c) return hint(texts::kAnzahlObjekte, h > ObjectCountClass::kMaxCount ? kHaeuser : kWohnungen);
  if (!settings_.cBklKurzm.empty() && c->klasse == settings_.cBklKurzm)
    return hint(texts::shortMembership(c->klasse), kBeitart);
  xbase::WorkArea* beitrag = data().oBeitrag ? data().oBeitrag->area() : nullptr;
  if (!beitrag) return hint(texts::kKlasseNichtAngelegt, kBeitart);
  auto exists = ObjectCountClass::exists(*beitrag, c->klasse);
  if (!exists) return hint(exists.status().message(), kBeitart);
  if (!*exists) {
    if (ui().messageBox({"Frage", texts::createClassQuestion(c->text, trimmed(common::amountPicture(c->amount))),
                         Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes)
      return stayInEdit(kBeitart);
    Date from = zev_.aZevJahre[0].isEmpty() ? Date::fromYmd(zev_.platform().today().year(), 1, 1)
                                            : zev_.aZevJahre[0];
    if (Status s = c->appendTo(*beitrag, from); !s.isOk()) {
      zev_.logError(texts::kKlasseNichtAngelegt, s.message());
      return hint(texts::kKlasseNichtAngelegt, kBeitart);
    }
  }
  if (fw::MaskedField* k = masked(kBeitart)) k->setValue(Value(c->klasse));
  notifyControl(kBeitart);
  nObjekteNeu = h + w;
  return true;
}

bool MemberMasterDialog::recordConsistent() {
  // The record the edit began on, still holding the member shown then.
  std::string stored;
  if (nRecord > 0) {
    // Read from the file, not from what the dialog holds.
    (void)area()->goTo(static_cast<uint32_t>(nRecord));
    Value v = members_->readField(nRecord, "MITGNR");
    stored = v.isText() ? rtrim(v.text()) : std::string();
  }
  if (nRecord == aMerk.record && stored == aMerk.mitgnr) return true;
  zev_.logError(texts::kInkonsistent, "Satz " + std::to_string(nRecord) + " (gezeigt " +
                                           std::to_string(aMerk.record) + "), Mitgl.Nr. " + aMerk.mitgnr +
                                           " (gespeichert " + stored + "), Kurzname " + field("KEYNAME") +
                                           ", Benutzer " + data().cUserid + ", DIALOG_11:USR_SAVE_OK");
  ui().messageBox({"Mitgl.Nr. " + aMerk.mitgnr, texts::kInkonsistentNichtGespeichert, Buttons::Ok,
                   MessageIcon::Stop, 0});
  // Nothing of the edit is written; the lock is given back.
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  post(fw::USR_CANCEL);
  return false;
}

bool MemberMasterDialog::computeNewDues() {
  dues_ = {};
  nAufNext = 0;
  lAufnahme = isChecked(kAufnahme);
  NewMemberDues::Entries e;
  e.klasse = trimmed(getText(kBeitart));
  e.exempt = isChecked(kKzbfrei);
  e.btgab = controlDate(*this, kBtgab);
  e.endem = controlDate(*this, kEndem);
  e.classXAmount = classX_.value_or(Money());
  e.posBtgAb = settings_.nPosBtgAb;
  e.shortClass = settings_.cBklKurzm;
  int currentYear = zev_.aZevJahre[0].isEmpty() ? zev_.platform().today().year() : zev_.aZevJahre[0].year();
  NewMemberDues::Outcome out = NewMemberDues::compute(data().oBeitrag ? data().oBeitrag->area() : nullptr, e,
                                                      zev_.aZevJahre, currentYear);
  if (!out.refusal.empty()) {
    ui().messageBox({texts::kHinweis, out.refusal, Buttons::Ok, MessageIcon::Exclamation, 0});
    return false;
  }
  dues_ = out.dues;
  if (out.askNextYear) {
    Answer a = ui().messageBox({"Frage", texts::kAufnahmeNaechstesJahr, Buttons::YesNo, MessageIcon::Question, 0});
    nAufNext = a == Answer::Yes ? 1 : 2;
  }
  if (dues_.lMehrAls4Jahre)
    ui().messageBox({texts::kHinweis, texts::kMehrAls4Jahre, Buttons::Ok, MessageIcon::Exclamation, 0});
  return true;
}

bool MemberMasterDialog::isClassX() { return trimmed(getText(kBeitart)) == "X"; }

void MemberMasterDialog::openClassX(bool forSave) {
  if (!isEditing()) return;
  if (classXDlg_ != fw::kNoWindow && zev_.hasWindow(classXDlg_)) {
    zev_.focusDialog(classXDlg_);
    return;
  }
  Money shown = classX_.value_or(lNeuMitgl ? Money() : money("BTRG"));
  auto* dlg = zev_.open<ClassXAmountDialog>(this, shown);
  if (!dlg) return;
  classXDlg_ = dlg->hwnd();
  dlg->onOk = [this, forSave](Money amount) { classXGiven(amount, forSave); };
  dlg->onCancel = [this] {
    classXDlg_ = fw::kNoWindow;
    setFocus(kBeitart);
  };
}

void MemberMasterDialog::classXGiven(Money amount, bool forSave) {
  classXDlg_ = fw::kNoWindow;
  if (!isEditing()) return;
  if (lNeuMitgl) {
    classX_ = amount;
    if (forSave) {
      resumeSave_ = true;
      post(fw::USR_SAVE_OK);
    }
    return;
  }
  // A member of the class: the new amount is written with the save; the
  // debits of the year are the clerk's to book.
  if (amount == classX_.value_or(money("BTRG"))) return;
  if (ui().messageBox({"Frage", texts::classXAmount(trimmed(common::amountPicture(amount))), Buttons::YesNo,
                       MessageIcon::Question, 0}) == Answer::Yes)
    classX_ = amount;
}

MembershipEnd::Member MemberMasterDialog::endEntries() {
  MembershipEnd::Member m;
  m.klasse = trimmed(getText(kBeitart));
  m.oldEnd = oldEnd_;
  m.newEnd = controlDate(*this, kEndem);
  m.oldExempt = oldExempt_;
  m.exempt = isChecked(kKzbfrei);
  m.yearly = {money("BTRG"), money("BTRG1"), money("BTRG2"), money("BTRG3")};
  m.open = {money("OBTRG"), money("OBTRG1"), money("OBTRG2"), money("OBTRG3")};
  m.openNext = money("OBTRGNEXT");
  m.jahrw = field("JAHRW");
  return m;
}

bool MemberMasterDialog::endOfMembershipCredit() {
  credit_.clear();
  MembershipEnd::Member m = endEntries();
  std::string nr = field("MITGNR");
  MembershipEnd::Plan plan = MembershipEnd::plan(m, zev_.aZevJahre, settings_.cBklKurzm);
  switch (plan.kind) {
    case MembershipEnd::Kind::kNone:
      return true;
    case MembershipEnd::Kind::kCredit:
    case MembershipEnd::Kind::kChargeBack: {
      bool credit = plan.kind == MembershipEnd::Kind::kCredit;
      std::string amount = trimmed(common::amountPicture(plan.amount));
      Answer a = ui().messageBox({texts::kBuchungshinweis,
                                  credit ? texts::creditNote(nr, amount) : texts::duesCharge(nr, amount),
                                  Buttons::YesNoCancel, MessageIcon::Question, 0});
      if (a == Answer::Cancel) return false;
      if (a != Answer::Yes) return true;
      if (credit) credit_ = MemberDues::splitCredit(plan.amount, m.open, zev_.aZevJahre, plan.currentText);
      else reactivation_ = MemberDuesBooking::Reactivation{plan.amount, false, true};
      return true;
    }
    case MembershipEnd::Kind::kReactivate:
      return reactivation(nr, m.klasse);
  }
  return true;
}

bool MemberMasterDialog::reactivation(const std::string& nr, const std::string& klasse) {
  // Not debited for the current year: the year's dues are charged again (or
  // the member is exempted).
  if (ui().messageBox({"Frage", texts::kBeendigungAufheben, Buttons::YesNo, MessageIcon::Question, 0}) !=
      Answer::Yes)
    return false;
  Money amount = MembershipEnd::reactivationDues(data().oBeitrag ? data().oBeitrag->area() : nullptr, klasse,
                                                 money("BTRG"), zev_.aZevJahre);
  Answer a = ui().messageBox({texts::kBuchungshinweis,
                              texts::duesCharge(nr, trimmed(common::amountPicture(amount))),
                              Buttons::YesNoCancel, MessageIcon::Question, 0});
  if (a == Answer::Cancel) return false;
  if (a == Answer::Yes) {
    reactivation_ = MemberDuesBooking::Reactivation{amount, false, false};
  } else if (ui().messageBox({texts::kBuchungshinweis, texts::madeExempt(nr), Buttons::YesNo,
                              MessageIcon::Question, 0}) == Answer::Yes) {
    reactivation_ = MemberDuesBooking::Reactivation{Money(), true, false};
  }
  return true;
}

void MemberMasterDialog::applyReactivation() {
  if (!reactivation_) return;
  MemberDuesBooking::Reactivation r = *reactivation_;
  reactivation_.reset();
  (void)area()->goTo(static_cast<uint32_t>(nRecord));
  if (!members_->lockRecord(nRecord).isOk()) {
    zev_.notice().init(texts::kGesperrt);
    return;
  }
  bool complete = duesBooking().reactivate(r);
  members_->unlockRecord();
  members_->notifyChange(fw::USR_EDIT, nRecord);
  if (!complete) ui().messageBox({texts::kHinweis, texts::kJournalFehlt, Buttons::Ok, MessageIcon::Exclamation, 0});
}

MemberDuesBooking MemberMasterDialog::duesBooking() {
  return MemberDuesBooking(ui(), facts(), *area(), journal_ ? journal_->area() : nullptr, zev_.platform().today(),
                           zev_.aZevJahre);
}

Status MemberMasterDialog::writeDerivedFields(int64_t record) {
  struct {
    std::string anrede, keyname, zeitschr, sachb;
    Date gueltig;
    MirrorFlags mirror;
    bool aktenzValid = true, verweisValid = true;
  } d;
  Date today = zev_.platform().today();
  MemberRecordRules rules(facts(), today);
  std::string nr = trimmed(getText(kMitgnr));
  if (data().oTabelle && data().oTabelle->area())
    d.anrede = MemberRecordRules::salutation(*data().oTabelle->area(), trimmed(getText(kAnredkz))).valueOr("");
  d.keyname = MemberRecordRules::keyName(trimmed(getText(kName)), trimmed(getText(kVname)));
  Value anzetk = masked(kAnzetk) ? masked(kAnzetk)->getValue() : Value();
  d.zeitschr = MemberRecordRules::magazineFlag(
      anzetk.isNumber() ? static_cast<int>(anzetk.number().rescaled(0).units()) : 0);
  d.sachb = common::clerkText(facts());
  d.gueltig = today;
  d.mirror = rules.mirror(*tables_, nr).valueOr(MirrorFlags{});
  d.aktenzValid = MemberRecordRules::hasAdviceFile(*tables_, nr).valueOr(true);
  std::string verweis = field("VERWEIS");
  d.verweisValid = verweis.empty() || MemberRecordRules::noteExists(tables_->mitgVerw(), verweis).valueOr(true);
  // The searches above moved the member table: back to the record being saved.
  (void)members_->goTo(record);
  auto write = [&](const char* f, const Value& v) -> Status {
    auto r = saveField(record, v, f);
    return r ? Status::ok() : r.status();
  };
  ZEV_RETURN_IF_ERROR(write("ANREDE", Value(d.anrede)));
  ZEV_RETURN_IF_ERROR(write("KEYNAME", Value(d.keyname)));
  ZEV_RETURN_IF_ERROR(write("ZEITSCHR", Value(d.zeitschr)));
  ZEV_RETURN_IF_ERROR(write("SACHB", Value(d.sachb)));
  ZEV_RETURN_IF_ERROR(write("GUELTIG", Value(d.gueltig)));
  ZEV_RETURN_IF_ERROR(write("LASTS", Value(d.mirror.lasts)));
  ZEV_RETURN_IF_ERROR(write("RECHTS", Value(d.mirror.rechts)));
  ZEV_RETURN_IF_ERROR(write("PERS2", Value(d.mirror.pers2)));
  ZEV_RETURN_IF_ERROR(write("MB", Value(d.mirror.mb)));
  if (!d.aktenzValid) ZEV_RETURN_IF_ERROR(write("AKTENZ", Value(std::string())));
  if (!d.verweisValid) ZEV_RETURN_IF_ERROR(write("VERWEIS", Value(std::string())));
  if (!lNeuMitgl && isChecked(kKzbfrei) && !oldExempt_) ZEV_RETURN_IF_ERROR(write("BEITART", Value(std::string())));
  if (!lNeuMitgl && classX_) ZEV_RETURN_IF_ERROR(write("BTRG", moneyValue(*classX_)));
  return Status::ok();
}

void MemberMasterDialog::saveNewMoney() {
  xbase::WorkArea* a = area();
  if (!a || nRecord <= 0) return;
  (void)a->goTo(static_cast<uint32_t>(nRecord));
  Status locked = members_->lockRecord(nRecord);
  if (!locked.isOk()) {
    zev_.notice().init(texts::kGesperrt);
    return;
  }
  MemberDuesBooking::NewMember n;
  n.dues = dues_;
  n.admissionFee = lAufnahme;
  n.creditFromStart = nAufNext == 1;
  if (settings_.lPinErzeugen && settings_.nPinBis >= settings_.nPinVon && settings_.nPinBis > 0)
    n.pin = MemberDuesBooking::randomPin(settings_.nPinVon, settings_.nPinBis);
  n.duesText = MemberDuesBooking::newMemberDuesText(data().variant(), field("MITGNR"), field("BEITART"),
                                                    data().oBeitrag ? data().oBeitrag->area() : nullptr,
                                                    zev_.aZevJahre[0]);
  n.admissionText = zev_.aGebBez[0].empty() ? std::string("Aufnahmegebühr") : zev_.aGebBez[0];
  bool complete = duesBooking().bookNewMember(n);
  members_->unlockRecord();
  members_->notifyChange(fw::USR_EDIT, nRecord);
  classX_.reset();
  dues_ = {};
  if (!complete) ui().messageBox({texts::kHinweis, texts::kJournalFehlt, Buttons::Ok, MessageIcon::Exclamation, 0});
}

void MemberMasterDialog::changeAddressElsewhere() {
  applyReactivation();
  // The credit of an ended membership, booked as payments of the current
  // and earlier years.
  if (!credit_.empty() && journal_ && journal_->area()) {
    CounterBooking::Input in = MemberDuesBooking::creditPayments(credit_, zev_.platform().today());
    if (members_->lockRecord(nRecord).isOk()) {
      CounterBooking::Context ctx;
      ctx.today = in.budat;
      ctx.currentYear = zev_.aZevJahre[0];
      xbase::WorkArea* ins = insuranceOf(field("MITGNR")) ? data().oMiRecht->area() : nullptr;
      (void)CounterBooking::book(ui(), facts(), *area(), ins, *journal_->area(), in, ctx);
      members_->unlockRecord();
      members_->notifyChange(fw::USR_EDIT, nRecord);
    } else {
      zev_.notice().init(texts::kGesperrt);
    }
    credit_.clear();
  }
  if (lNeuAdresse || lNeuName) {
    AddressPropagation::Member m{field("MITGNR"), field("NAME"), field("VNAME"), field("ANREDKZ"), field("STRASSE"),
                                 field("PLZ"), field("ORT"), field("ALORT"), logical("MB")};
    AddressPropagation propagation(*tables_, ui(), zev_.platform().today(), data().cVnr);
    propagation.lZweiterAntragsgegner = set_.secondRespondent;
    propagation.propagate(m, lNeuAdresse, lNeuName);
  }
  lNeuAdresse = lNeuName = false;
}

// ---------------------------------------------------------------------------
// Booking page

bool MemberMasterDialog::saveJournal() {
  int64_t now = zev_.platform().monotonicMillis();
  if (now - lastBooking_ < kSecondsPerBooking * 1000) {
    zev_.logError(texts::kZeitBisBuchen, field("MITGNR"));
    return stayInEdit(0);
  }
  CounterBooking::Input in = bookingInput();
  CounterBooking::Context ctx;
  ctx.today = zev_.platform().today();
  ctx.currentYear = zev_.aZevJahre[0];
  ctx.zahlwegKnown = !in.zahlweg.empty() && !tableText("ZWEG", in.zahlweg).empty();
  ctx.clearDunning = set_.clearDunning;
  int check = CounterBooking::check(ui(), in, ctx);
  if (check != 0)
    return stayInEdit(check > 0 ? kAmount1 + check - 1 : check == CounterBooking::kDateMissing ? kBudat : kZahlweg);
  if (CounterBooking::total(in).isZero()) return true;
  if (!members_->holdsLock(nRecord) && !members_->lockRecord(nRecord).isOk()) {
    zev_.notice().init(texts::kGesperrt);
    return stayInEdit(0);
  }
  if (!area()->goTo(static_cast<uint32_t>(nRecord)).isOk()) return stayInEdit(0);
  xbase::WorkArea* ins = insuranceOf(field("MITGNR")) ? data().oMiRecht->area() : nullptr;
  (void)area()->goTo(static_cast<uint32_t>(nRecord));
  auto booked = CounterBooking::book(ui(), facts(), *area(), ins, *journal_->area(), in, ctx);
  if (!booked) return stayInEdit(0);
  lastBooking_ = now;
  if (auto done = std::exchange(statementBooked_, nullptr)) done();
  cZahlweg = in.zahlweg;
  dBudatum = in.budat;
  members_->notifyChange(fw::USR_EDIT, nRecord);
  return true;
}

// ---------------------------------------------------------------------------
// Delete

bool MemberMasterDialog::deleteRelations() {
  std::string nr = field("MITGNR");
  if (nr.empty()) return true;
  MemberDeletion deletion(*tables_, MemberKeyedTables::fromCatalogue(data().AINDEXALL));
  DeletionOptions options;
  options.includeMember = true;
  options.cAnlagePfad = zev_.CPFAD4ANLAGE;
  auto r = deletion.deleteAllRecordsOf(nr, options);
  if (!r) {
    ui().messageBox({texts::kFehler, r.status().message(), Buttons::Ok, MessageIcon::Stop, 0});
    return false;
  }
  if (!r->deleted) {
    // A record is held elsewhere (nothing deleted) or added meanwhile (the member kept).
    if (!r->message.empty())
      ui().messageBox({texts::kHinweis, r->message, Buttons::Ok, MessageIcon::Exclamation, 0});
    return false;
  }
  if (std::string what = data().variant().deletionLogCaption(); !what.empty()) {
    DateTime now = zev_.platform().now();
    zev_.logError(what + nr, now.date.toGerman() + " " + data().cSb + " " + now.timeText());
  }
  return true;
}

}  // namespace zev::members
