#include "demo/DemoDataSet.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "base/ConfigStores.h"
#include "base/IniFile.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/ClerkCode.h"
#include "common/MemberTableFunctions.h"
#include "common/PasswordCodec.h"
#include "common/SignOnIdentity.h"
#include "data/DataSetCreator.h"
#include "data/ReportLayoutCopy.h"
#include "data/SharedTable.h"
#include "demo/DemoPeople.h"
#include "demo/DemoRandom.h"
#include "payments/Iban.h"
#include "xbase/Environment.h"
#include "xbase/IndexCommands.h"
#include "xbase/OpenOptions.h"

namespace zev::demo {
namespace {

namespace fs = std::filesystem;
using data::SharedTable;
using Fields = std::initializer_list<std::pair<const char*, xbase::FieldValue>>;

// The association's own data.
constexpr const char* kStrasse = "Severinswall 12";
constexpr const char* kPlz = "50678";
constexpr const char* kOrt = "Köln";
constexpr const char* kTelefon = "0221 9876540";
constexpr const char* kVorsitz = "Dr. Gertrud Lindemann";
constexpr const char* kVereinsBlz = "37050198";
constexpr const char* kVereinsKonto = "1234567890";
constexpr const char* kVereinsBic = "COLSDE33XXX";
constexpr const char* kVereinsBank = "Sparkasse KölnBonn";
// The creditor identifier the Bundesbank publishes for tests.
constexpr const char* kGlaeubigerId = "DE98ZZZ09999999999";

// Members the journal shows bookings for (every tenth active member).
constexpr int kBookedEvery = 10;
constexpr int kMaxBookedMembers = 200;

std::string trimmed(const Result<std::string>& r) { return r ? std::string(trim(*r)) : std::string(); }

Status putAll(xbase::WorkArea& a, Fields fields) {
  for (const auto& [name, value] : fields) {
    Status s = a.put(name, value);
    if (!s.isOk()) return Status(s.code(), std::string(name) + ": " + s.message());
  }
  return Status::ok();
}

Result<SharedTable::Ptr> openTable(data::DataSession& session, const fs::path& dir, const char* name) {
  // Exclusive: the demo is written before any workstation uses the folder.
  auto t = SharedTable::open(session, false, (dir / name).string(), false);
  if (!t->lOK) return Status::ioError("Die Tabelle " + std::string(name) + ".DBF kann nicht geöffnet werden.");
  return t;
}

// A work area of the session's environment, closed when it goes.
struct AreaCloser {
  xbase::Environment* env;
  void operator()(xbase::WorkArea* a) const { (void)env->close(a); }
};
using OwnArea = std::unique_ptr<xbase::WorkArea, AreaCloser>;

// The tables that get a row (or more) per member.
constexpr const char* kMemberTables[] = {"MITGLIED", "MITGBANK", "MIPERSON", "JOURNAL", "MITGVERW"};

// A member table opened exclusively, with its structural index or without.
Result<OwnArea> openMemberTable(data::DataSession& session, const fs::path& dir, const char* name, bool withIndexes) {
  xbase::OpenOptions o;
  o.exclusive = true;
  o.openStructuralIndex = withIndexes;
  auto a = session.env().open(session.platform().resolveCase(dir / (std::string(name) + ".DBF")), o);
  if (!a)
    return Status::ioError("Die Tabelle " + std::string(name) + ".DBF kann nicht geöffnet werden.\r\n" +
                           a.status().message());
  return OwnArea(*a, AreaCloser{&session.env()});
}

// Appends a row. With `commit` it is written through at once with its index
// updates; otherwise only the record is written and the caller commits.
Status appendRow(xbase::WorkArea& a, Fields fields, bool commit = true) {
  ZEV_RETURN_IF_ERROR(a.appendBlank());
  Status s = putAll(a, fields);
  if (s.isOk()) s = commit ? a.commit() : a.flush();
  if (!s.isOk()) {
    // No half-written row is read as data.
    (void)a.revert();
    (void)a.deleteRecord();
    (void)a.commit();
    (void)a.unlockAll();
    return Status(s.code(), "Kann Datensatz nicht an " + a.table().name() + " anhängen.\r\n" + s.message());
  }
  return a.unlockAll();
}

// Every tag of the member tables built anew from their records, in one go.
Status buildMemberIndexes(data::DataSession& session, const fs::path& dir) {
  for (const char* name : kMemberTables) {
    auto a = openMemberTable(session, dir, name, true);
    if (!a) return a.status();
    if ((*a)->indexCount() > 0) ZEV_RETURN_IF_ERROR(xbase::IndexCommands::reindex(**a));
    ZEV_RETURN_IF_ERROR(session.env().close(a->release()));
  }
  return Status::ok();
}

Status changeFirstRow(SharedTable& t, Fields fields) {
  xbase::WorkArea* a = t.area();
  ZEV_RETURN_IF_ERROR(a->goTop());
  if (a->eof()) return Status::notFound(t.fileName() + " hat keinen Datensatz.");
  Status result = Status::ok();
  bool ok = t.changeCurrent(t.fileName(), [&](xbase::WorkArea& area) {
    result = putAll(area, fields);
    return result;
  });
  if (!result.isOk()) return result;
  if (!ok) return Status::ioError("Kann Datensatz in " + t.fileName() + " nicht ändern.");
  return Status::ok();
}

// TABELLE texts of one type by their number ("ANRD" → {"1": "Herrn", ...}).
Result<std::map<std::string, std::string>> tableTexts(SharedTable& tabelle, const std::string& typ) {
  std::map<std::string, std::string> texts;
  xbase::WorkArea* a = tabelle.area();
  ZEV_RETURN_IF_ERROR(a->goTop());
  while (!a->eof()) {
    if (trimmed(a->getText("TYP")) == typ) texts[trimmed(a->getText("TABNR"))] = trimmed(a->getText("TABTEXT"));
    ZEV_RETURN_IF_ERROR(a->skip());
  }
  return texts;
}

// The yearly dues of each class ("B" rows of BEITRAG).
Result<std::map<std::string, Money>> duesClasses(SharedTable& beitrag) {
  std::map<std::string, Money> dues;
  xbase::WorkArea* a = beitrag.area();
  ZEV_RETURN_IF_ERROR(a->goTop());
  while (!a->eof()) {
    if (trimmed(a->getText("ART")) == "B") {
      auto amount = a->getMoney("BETRAG");
      if (!amount) return amount.status();
      dues[trimmed(a->getText("KLASSE"))] = *amount;
    }
    ZEV_RETURN_IF_ERROR(a->skip());
  }
  return dues;
}

std::string memberNumber(int i) {
  char nr[16];
  std::snprintf(nr, sizeof nr, "1%06d", i);
  return nr;
}

std::string accountHolder(const DemoPerson& p) {
  return p.name + ", " + (p.titel.empty() ? "" : p.titel + " ") + p.vname;
}

}  // namespace

Result<DemoReport> DemoDataSet::create(data::DataSession& session, const data::DataSetSchema& schema,
                                       const fs::path& templateDir, const fs::path& dir,
                                       const DemoOptions& options) {
  if (options.members < 1 || options.members > kMaxMembers)
    return Status::invalid("Die Zahl der Mitglieder muss zwischen 1 und " + std::to_string(kMaxMembers) +
                           " liegen.");
  Platform& platform = session.platform();
  const Date today = options.today.isEmpty() ? platform.today() : options.today;
  const int year = today.year();
  const Date yearStart = Date::fromYmd(year, 1, 1);

  data::NewDataSetOptions made;
  made.verein = options.verein;
  made.name = options.name;
  made.today = today;
  data::DataSetCreator creator(session, schema);
  auto created = creator.create(dir, made);
  if (!created) return created.status();
  auto layouts = data::copyReportLayouts(platform, templateDir, dir);
  if (!layouts) return layouts.status();
  {
    // Marks the invented data: here anybody may work as any of its users.
    IniFile ini(platform, dir / ConfigStores::kIniName);
    ZEV_RETURN_IF_ERROR(ini.writeString("System", common::SignOnIdentity::kDemoDataKey, "1"));
  }

  common::AppFacts facts;
  facts.cVnr = options.verein;
  facts.cUserid = options.user;
  facts.cSb = common::ClerkCode::fromUserName(options.user, options.verein);
  facts.sMitpic = "9999999";
  const std::string sachb = common::clerkText(facts);

  // The association: address, passwords, login, SEPA master row, the clerk.
  {
    auto zev2 = openTable(session, dir, "ZEVSTAM2");
    if (!zev2) return zev2.status();
    common::PasswordCodec codec(options.passwordIterations);
    ZEV_RETURN_IF_ERROR(changeFirstRow(**zev2, {{"STRASSE", kStrasse},
                                                 {"PLZ", kPlz},
                                                 {"ORT", kOrt},
                                                 {"TELEF", kTelefon},
                                                 {"VORSITZ", kVorsitz},
                                                 {"CW1", codec.store(0, options.password)},
                                                 {"CW2", codec.store(0, options.password)},
                                                 {"CW3", codec.store(0, options.password)}}));
    (*zev2)->release(true);
    auto zev1 = openTable(session, dir, "ZEVSTAM1");
    if (!zev1) return zev1.status();
    ZEV_RETURN_IF_ERROR(changeFirstRow(**zev1, {{"UPD12", options.login ? "J" : "N"}}));
    (*zev1)->release(true);
    auto sepa = openTable(session, dir, "ZEVSEPA");
    if (!sepa) return sepa.status();
    auto iban = payments::groupedIbanOf(kVereinsKonto, kVereinsBlz);
    if (!iban) return iban.status();
    ZEV_RETURN_IF_ERROR(appendRow(*(*sepa)->area(), {{"NRINKASSO", "01"},
                                                     {"ORTINKASSO", options.name},
                                                     {"GLID", kGlaeubigerId},
                                                     {"IBANNR", *iban},
                                                     {"BIC", kVereinsBic},
                                                     {"BANKNAME", kVereinsBank},
                                                     {"LFDSEPA", Decimal::fromInt(0)},
                                                     {"MNDTZUSATZ", "001"},
                                                     {"SACHB", sachb},
                                                     {"GUELTIG", today}}));
    (*sepa)->release(true);
    auto rechte = openTable(session, dir, "RECHTE");
    if (!rechte) return rechte.status();
    ZEV_RETURN_IF_ERROR(appendRow(*(*rechte)->area(), {{"LFDNR", "02"},
                                                       {"TEILNEHMER", options.user},
                                                       {"MIDATEN", true},
                                                       {"REDATEN", true},
                                                       {"MAILING", true},
                                                       {"KSBRIEF", false},
                                                       {"ALLOWUPD", true},
                                                       {"USEREG", false},
                                                       {"USERNAME", "Demo-Sachbearbeitung"},
                                                       {"USERKZ", facts.cSb},
                                                       {"USEREMAIL", "demo@example.org"},
                                                       {"UPDATE", today}}));
    (*rechte)->release(true);
  }

  auto tabelle = openTable(session, dir, "TABELLE");
  if (!tabelle) return tabelle.status();
  auto anreden = tableTexts(**tabelle, "ANRD");
  (*tabelle)->release(true);
  if (!anreden) return anreden.status();
  auto beitrag = openTable(session, dir, "BEITRAG");
  if (!beitrag) return beitrag.status();
  auto dues = duesClasses(**beitrag);
  (*beitrag)->release(true);
  if (!dues) return dues.status();

  // The member rows go in without index updates (unless asked for); the
  // tags are built afterwards from the records.
  const bool eachRow = options.indexEveryRow;
  OwnArea areas[std::size(kMemberTables)];
  for (size_t n = 0; n < std::size(kMemberTables); ++n) {
    auto a = openMemberTable(session, dir, kMemberTables[n], eachRow);
    if (!a) return a.status();
    areas[n] = std::move(*a);
  }
  xbase::WorkArea& mitglied = *areas[0];
  xbase::WorkArea& mitgbank = *areas[1];
  xbase::WorkArea& miperson = *areas[2];
  xbase::WorkArea& journal = *areas[3];
  xbase::WorkArea& mitgverw = *areas[4];

  DemoReport report;
  DemoRandom random(options.seed);
  DemoPeople people(random, today);
  const std::string yearText = std::to_string(year);
  const std::string jahrw = yearText.substr(3);
  int booked = 0;
  for (int i = 1; i <= options.members; ++i) {
    DemoPerson p = people.next();
    const std::string nr = memberNumber(i);
    const bool active = p.endem.isEmpty();
    const Money amount = p.beitart.empty() ? Money() : (*dues)[p.beitart];
    Money open;  // open dues of the current year
    std::string verweis;

    // Dues of the current year for a sample of active members: the debit,
    // and the payment by direct debit or transfer; some still owe it.
    if (active && !amount.isZero() && i % kBookedEvery == 0 && booked < kMaxBookedMembers) {
      ++booked;
      auto debit = common::bookToJournal(session.ui(), facts, journal, nr, common::buchart::kBeitrag, amount, yearStart,
                                  "Beitrag " + yearText);
      if (!debit) return debit.status();
      ++report.bookings;
      bool pays = p.debit || random.chance(60);
      if (pays) {
        Date paid = std::min(today, yearStart.addDays(p.debit ? 14 : random.between(10, 80)));
        common::BookingOptions bo;
        bo.cZahlweg = p.debit ? "L" : "G";
        auto credit = common::bookToJournal(session.ui(), facts, journal, nr, common::buchart::kBeitrag, -amount, paid,
                                     p.debit ? "Lastschrift " + yearText : "Überweisung", bo);
        if (!credit) return credit.status();
        ++report.bookings;
      } else {
        open = amount;
      }
    }

    // A former member who left with unpaid dues gets a note.
    if (!active && !amount.isZero() && random.chance(40)) {
      char vnr[16];
      std::snprintf(vnr, sizeof vnr, "9%06d", report.notes + 1);
      verweis = vnr;
      ZEV_RETURN_IF_ERROR(
          appendRow(mitgverw,
                    {{"VERWEIS", verweis},
                     {"MITGNR", nr},
                     {"ANREDKZ", p.anredkz},
                     {"TITEL", p.titel},
                     {"VNAME", p.vname},
                     {"NAME", p.name},
                     {"GEBDAT", p.gebdat},
                     {"STRASSE", p.strasse},
                     {"PLZ", p.plz},
                     {"ORT", p.ort},
                     {"SURUECK", amount.toDecimal()},
                     {"ENDEM", p.endem},
                     {"BEMERK", "Beitrag " + std::to_string(p.endem.year()) + " nicht bezahlt, Mahnung ohne Erfolg."},
                     {"GUELTIG", today},
                     {"SACHB", sachb}},
                    eachRow));
      ++report.notes;
    }

    const std::string anrede = (*anreden)[p.anredkz];
    const bool admittedThisYear = p.aufndat >= yearStart;
    const int zahlmodus = p.rhythm == "2" ? 1 : p.rhythm == "4" ? 2 : 0;
    ZEV_RETURN_IF_ERROR(appendRow(mitglied,
                                  {{"MITGNR", nr},
                                   {"ANREDKZ", p.anredkz},
                                   {"ANREDE", anrede},
                                   {"TITEL", p.titel},
                                   {"VNAME", p.vname},
                                   {"NAME", p.name},
                                   {"KEYNAME", common::nameSearchKey(p.name + p.vname)},
                                   {"GEBDAT", p.gebdat},
                                   {"STRASSE", p.strasse},
                                   {"PLZ", p.plz},
                                   {"ORT", p.ort},
                                   {"TELEF", p.telef},
                                   {"EMAILADR", p.email},
                                   {"VSNEWS", p.email.empty() ? "N" : "J"},
                                   {"VSZEITUNG", "N"},
                                   {"VSDOKUMENT", p.email.empty() ? "N" : "J"},
                                   {"NOTIZ", p.note},
                                   {"AUFNDAT", p.aufndat},
                                   {"BTGAB", p.aufndat},
                                   {"ENDEM", p.endem},
                                   {"KUEDAT", p.kuedat},
                                   {"KUEDATOK", p.kuedat.isEmpty() ? Date() : p.kuedat.addDays(7)},
                                   {"JAHRW", p.debit ? jahrw : ""},
                                   {"VERWEIS", verweis},
                                   {"ANZETK", Decimal::fromInt(active ? 1 : 0)},
                                   {"ZEITSCHR", active ? "J" : "N"},
                                   {"SACHB", sachb},
                                   {"GUELTIG", today},
                                   {"LASTS", p.debit},
                                   {"PERS2", p.secondPerson},
                                   {"BEITART", p.beitart},
                                   {"KZBFREI", p.beitart.empty()},
                                   {"BTRG", (active ? amount : Money()).toDecimal()},
                                   {"BTRG1", (admittedThisYear ? Money() : amount).toDecimal()},
                                   {"AUFNG", (admittedThisYear ? Money::fromEuro(10) : Money()).toDecimal()},
                                   {"OBTRG", open.toDecimal()},
                                   {"ZAHLMODUS", Decimal::fromInt(zahlmodus)}},
                                  eachRow));
    ++report.members;
    if (active) ++report.active;

    if (p.secondPerson) {
      ZEV_RETURN_IF_ERROR(appendRow(miperson,
                                    {{"MITGNR", nr},
                                     {"ANREDKZ", p.anredkz == "2" ? "1" : "2"},
                                     {"ANREDE", (*anreden)[p.anredkz == "2" ? "1" : "2"]},
                                     {"VNAME2", p.vname2},
                                     {"NAME2", p.name},
                                     {"GEBDAT2", p.gebdat.addDays(random.between(-2500, 2500))},
                                     {"STRASSE2", p.strasse},
                                     {"PLZ2", p.plz},
                                     {"ORT2", p.ort},
                                     {"GUELTIG", today},
                                     {"SACHB", sachb}},
                                    eachRow));
      ++report.secondPersons;
    }

    if (p.debit) {
      auto iban = payments::groupedIbanOf(p.account.konto, p.account.blz);
      if (!iban) return iban.status();
      const Date sepaStart = Date::fromYmd(2014, 2, 1);
      const Date mandate = p.aufndat < sepaStart ? Date::fromYmd(2014, 1, 15) : p.aufndat;
      ZEV_RETURN_IF_ERROR(appendRow(mitgbank,
                                    {{"MITGNR", nr},
                                     {"MNDTFOLGE", "001"},
                                     {"KTOINH", accountHolder(p)},
                                     {"KTONR", "00" + p.account.konto},
                                     {"BLZ", p.account.blz},
                                     {"BANK", p.account.bank},
                                     {"IBANNR", *iban},
                                     {"BIC", p.account.bic},
                                     {"ZAHLRYMS", p.rhythm},
                                     {"LSDATUM", std::max(mandate, Date::fromYmd(mandate.year(), 1, 1))},
                                     {"MANDATDAT", mandate},
                                     {"SEQTYPE", Decimal::fromInt(mandate < yearStart ? 1 : 0)},
                                     {"MNDTSPERRE", false},
                                     {"GUELTIG", today},
                                     {"SACHB", sachb}},
                                    eachRow));
      ++report.accounts;
    }
  }
  for (auto& a : areas) {
    ZEV_RETURN_IF_ERROR(a->commit());
    ZEV_RETURN_IF_ERROR(session.env().close(a.release()));
  }
  if (!eachRow) ZEV_RETURN_IF_ERROR(buildMemberIndexes(session, dir));

  // The member counts the association data show.
  auto zev2 = openTable(session, dir, "ZEVSTAM2");
  if (!zev2) return zev2.status();
  ZEV_RETURN_IF_ERROR(changeFirstRow(**zev2, {{"ANZMITG", Decimal::fromInt(report.active)},
                                               {"ANZLS", Decimal::fromInt(report.accounts)}}));
  (*zev2)->release(true);
  return report;
}

}  // namespace zev::demo
