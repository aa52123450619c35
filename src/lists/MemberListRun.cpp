#include "lists/MemberListRun.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/HistoryFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "data/WorkTable.h"
#include "lists/DmbRegistration.h"
#include "lists/EmaInquiry.h"
#include "lists/ExportFile.h"
#include "lists/ExportText.h"
#include "lists/StreetSplit.h"
#include "output/ExportFormat.h"
#include "output/ExportTarget.h"
#include "output/ListWorkTables.h"
#include "output/OutputChoice.h"
#include "selection/MemberSelection.h"
#include "xbase/expr/Expression.h"

namespace zev::lists {
namespace {

// A note for the clerk on a line of its own below a message.
std::string withNote(const std::string& note) { return note.empty() ? "" : "\r\n" + note; }

namespace fs = std::filesystem;
using xbase::WorkArea;

constexpr int kProgressStep = 50;

std::string text(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getText(field);
  return r.isOk() ? *r : std::string();
}
Date dateOf(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getDate(field);
  return r.isOk() ? *r : Date();
}
Money moneyOf(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getMoney(field);
  return r.isOk() ? *r : Money();
}
Money sumOf(const WorkArea* a, std::initializer_list<const char*> fields) {
  Money m;
  for (const char* f : fields) m = m + moneyOf(a, f);
  return m;
}

// Seeks the member's row of a table whose current order is keyed by the
// member number; the area is at its end when there is none.
Result<bool> seekMember(WorkArea& a, const std::string& mitgnr) { return common::seekMemberNumber(a, mitgnr); }

const char* memberTag(ListOrder o) {
  switch (o) {
    case ListOrder::Name: return "IMITGNAM";
    case ListOrder::Postcode: return "IMITGPLZ";
    case ListOrder::Street: return "IMITGSTR";
    default: return "IMITGNR";
  }
}

bool isPdfName(const std::string& file) { return output::exportFormatOf(file) == output::ExportFormat::Pdf; }

std::string busy() {
  return "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.";
}

}  // namespace

struct MemberListRun::Tables {
  data::SharedTable::Ptr mitglied, rechtsch, mitgbank, miperson, tabelle, zevstam2, mitgverw, journal;
  WorkArea *m = nullptr, *rs = nullptr, *bank = nullptr, *p2 = nullptr, *tab = nullptr, *zev = nullptr,
           *verw = nullptr, *jour = nullptr;
  std::vector<data::SharedTable::Ptr> many;  // JOURNAL, BERATUNG, RBRAKTE the condition reads
  std::vector<std::pair<WorkArea*, std::string>> manyAreas;
  std::vector<data::KeptPosition> saved;
  WorkArea* out = nullptr;       // the work table
  WorkArea* exchange = nullptr;  // EMADISK or DMBDISK, exclusive
  bool ownFile = false;          // the run writes the exchange file itself
};

MemberListRun::MemberListRun(ListRunPlace& place, ListOptions options)
    : place_(place), o_(std::move(options)), type_(listTypeOf(o_.kind)) {
  factory_ = [this](const std::string& condition, const ListAreas& areas, data::DataSession& session) {
    auto c = expressionCondition(condition, areas, session);
    if (!c)
      ui().messageBox({c.status().message(),
                       "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + c.status().message(),
                       Buttons::Ok, MessageIcon::Exclamation, 0});
    return c;
  };
}

MemberListRun::~MemberListRun() { closeTables(); }

Ui& MemberListRun::ui() { return place_.session.ui(); }

fs::path MemberListRun::workTablePath() const {
  return place_.workDir / ("LIST" + std::string(type_.table) + place_.cTabNr + ".DBF");
}

bool MemberListRun::severalMandants() const { return place_.facts.cMDT.size() > 1; }

std::string MemberListRun::memberMandant(const std::string& mitgnr) const {
  return common::mandantOf(mitgnr, place_.facts.cMDT);
}

Result<ListCondition> MemberListRun::expressionCondition(const std::string& condition, const ListAreas& areas,
                                                        data::DataSession& session) {
  WorkArea& main = *areas.walked;
  xbase::expr::CompileOptions opt;
  opt.area = &main;
  opt.resolver = &session.env();
  opt.platform = &session.platform();
  auto e = xbase::expr::Expression::compile(condition, opt);
  if (!e) return e.status();
  auto shared = std::make_shared<xbase::expr::Expression>(std::move(*e));
  ListCondition c;
  c.aliases = shared->aliases();
  c.test = [shared, &main]() { return shared->test(main); };
  c.keep = shared;
  return c;
}

Status MemberListRun::openTables() {
  t_ = std::make_unique<Tables>();
  auto& s = place_.session;
  auto open = [&](data::SharedTable::Ptr& p, WorkArea*& a, const char* name, const char* tag) -> Status {
    p = data::SharedTable::open(s, (place_.dataDir / name).string());
    if (!p || !p->lOK || !p->area()) return Status::notFound(std::string(name) + ".DBF");
    a = p->area();
    t_->saved.emplace_back(*a);
    if (tag && *tag) ZEV_RETURN_IF_ERROR(a->setOrder(tag));
    return Status::ok();
  };
  ZEV_RETURN_IF_ERROR(open(t_->mitglied, t_->m, "MITGLIED", memberTag(o_.order)));
  ZEV_RETURN_IF_ERROR(open(t_->rechtsch, t_->rs, "RECHTSCH", "IMIRECHT"));
  ZEV_RETURN_IF_ERROR(open(t_->mitgbank, t_->bank, "MITGBANK", "IMIMITGB"));
  ZEV_RETURN_IF_ERROR(open(t_->miperson, t_->p2, "MIPERSON", "IMIPERS2"));
  ZEV_RETURN_IF_ERROR(open(t_->tabelle, t_->tab, "TABELLE", "ITYP"));
  ZEV_RETURN_IF_ERROR(open(t_->zevstam2, t_->zev, "ZEVSTAM2", "IZEVNR"));
  if (o_.kind == ListKind::Notes) ZEV_RETURN_IF_ERROR(open(t_->mitgverw, t_->verw, "MITGVERW", "IVEMITGV"));
  if (o_.kind == ListKind::Ema && o_.lBuchen && o_.lExport)
    ZEV_RETURN_IF_ERROR(open(t_->journal, t_->jour, "JOURNAL", ""));
  // The tables of which the condition reads every row of the member.
  if (!o_.lEinzeln && o_.kind != ListKind::Notes)
    for (const selection::ManyRowTable& many : selection::manyRowTablesNamed(o_.cCondition)) {
      data::SharedTable::Ptr p;
      WorkArea* a = nullptr;
      ZEV_RETURN_IF_ERROR(open(p, a, many.alias, ""));
      t_->many.push_back(p);
      t_->manyAreas.emplace_back(a, many.tag);
    }
  // The association's record (of the chosen mandant when it has one).
  auto f = t_->zev->seek(xbase::SeekKey::ofText(utf8ToCp850(place_.facts.cVnr + o_.mandant)));
  if (f.isOk() && !*f && !o_.mandant.empty()) f = t_->zev->seek(xbase::SeekKey::ofText(utf8ToCp850(place_.facts.cVnr)));
  ZEV_RETURN_IF_ERROR(f.status());
  return Status::ok();
}

void MemberListRun::closeTables() {
  if (!t_) return;
  auto& env = place_.session.env();
  cond_ = {};
  if (t_->out) (void)env.close(t_->out);
  if (t_->exchange) (void)env.close(t_->exchange);
  t_->saved.clear();  // the kept orders and records come back, in the order kept
  for (auto* p : {&t_->mitglied, &t_->rechtsch, &t_->mitgbank, &t_->miperson, &t_->tabelle, &t_->zevstam2,
                  &t_->mitgverw, &t_->journal})
    if (*p) (*p)->release();
  for (auto& p : t_->many)
    if (p) p->release();
  t_.reset();
}

bool MemberListRun::tick(int64_t done, int64_t total) {
  if (done % kProgressStep != 0) return true;
  if (place_.idle) place_.idle();
  if (display_) display_(counters_);
  if (progress_ && !progress_(done, total)) stop_ = true;
  return !stop_;
}

std::string MemberListRun::anrede(const std::string& code) {
  if (code.empty() || !t_->tab) return {};
  auto f = t_->tab->seek(xbase::SeekKey::ofText(utf8ToCp850("ANRD" + padRight(code, 5))));
  if (!f.isOk() || !*f) return {};
  return text(t_->tab, "TABTEXT");
}

Status MemberListRun::positionRelated(const std::string& mitgnr, bool needBank, bool needPerson, bool needRsv) {
  if (needRsv) ZEV_RETURN_IF_ERROR(seekMember(*t_->rs, mitgnr));
  if (needBank) ZEV_RETURN_IF_ERROR(seekMember(*t_->bank, mitgnr));
  if (needPerson) ZEV_RETURN_IF_ERROR(seekMember(*t_->p2, mitgnr));
  return Status::ok();
}

Result<bool> MemberListRun::passesRules() {
  WorkArea* m = t_->m;
  const std::string nr = text(m, "MITGNR");
  const Date today = today_;
  if (o_.lMandantBeachten && severalMandants() && memberMandant(nr) != o_.mandant) return false;
  const bool endRule = o_.kind == ListKind::Members || o_.kind == ListKind::Email ||
                       o_.kind == ListKind::SecondPersons;
  if (endRule && o_.lEndeBeachten) {
    Date ende = dateOf(m, "ENDEM");
    if (!ende.isEmpty() && ende < today) return false;
  }
  if (o_.kind == ListKind::Email && text(m, "EMAILADR").empty()) return false;
  if (o_.kind == ListKind::Komfort) {
    if (nr.empty() || nr[0] != 'K' || dateOf(m, "AUFNDAT").year() != o_.nJahr) return false;
  }
  if (o_.kind == ListKind::Rsv) {
    auto f = seekMember(*t_->rs, nr);
    if (!f) return f.status();
    if (!*f) return false;
    Date eintr = dateOf(t_->rs, "EINTR");
    Date ender = dateOf(t_->rs, "ENDER");
    if (!o_.dRsvAnfang.isEmpty() && !eintr.isEmpty() && eintr > o_.dRsvAnfang) return false;
    if (!ender.isEmpty() && !o_.dRsvEnde.isEmpty() && ender < o_.dRsvEnde) return false;
  }
  return true;
}

Result<bool> MemberListRun::condition() {
  if (!cond_.test) return true;
  return cond_.test();
}

Status MemberListRun::writeListRow(WorkArea& out, bool secondPersonOnly) {
  WorkArea* m = t_->m;
  const std::string nr = text(m, "MITGNR");
  ZEV_RETURN_IF_ERROR(out.appendBlank());
  ZEV_RETURN_IF_ERROR(out.putText("MITGNR", nr));
  std::string typ = type_.code;
  if (o_.kind == ListKind::Ema && o_.lNur2P) typ += "2P";
  ZEV_RETURN_IF_ERROR(out.putText("TYP", typ));
  ZEV_RETURN_IF_ERROR(out.putRaw("WAEHRUNG", "\x80"));
  ZEV_RETURN_IF_ERROR(out.putText("VEREIN", memberMandant(nr)));
  WorkArea* p2 = t_->p2;
  const bool hasP2 = p2 && !p2->eof();
  {
    // The address of the member, or of the second person (whose fields end in "2").
    WorkArea* who = secondPersonOnly ? p2 : m;
    const std::string sfx = secondPersonOnly ? "2" : "";
    ZEV_RETURN_IF_ERROR(out.putDate("GEBDAT", dateOf(who, "GEBDAT" + sfx)));
    ZEV_RETURN_IF_ERROR(out.putText("ANREDE", anrede(text(who, "ANREDKZ"))));
    ZEV_RETURN_IF_ERROR(out.putText("NAME", text(who, "NAME" + sfx)));
    std::string vn = text(who, "VNAME" + sfx), titel = text(who, "TITEL");
    ZEV_RETURN_IF_ERROR(out.putText("VNAME", titel.empty() ? vn : vn + ", " + titel));
    ZEV_RETURN_IF_ERROR(out.putText("LANDKZ", text(who, "LAND" + sfx)));
    ZEV_RETURN_IF_ERROR(out.putText("PLZ", text(who, "PLZ" + sfx)));
    ZEV_RETURN_IF_ERROR(out.putText("ORT", text(who, "ORT" + sfx)));
    ZEV_RETURN_IF_ERROR(out.putText("STRASSE", text(who, "STRASSE" + sfx)));
  }
  ZEV_RETURN_IF_ERROR(out.putDate("AUFNDAT", dateOf(m, "AUFNDAT")));
  ZEV_RETURN_IF_ERROR(out.putMoney("OSUBTRG", sumOf(m, {"OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OBTRGNEXT"})));
  ZEV_RETURN_IF_ERROR(out.putMoney("OSUGEB", sumOf(m, {"OAUFNG", "OMAHNG", "ONACHG1", "ONACHG2", "OALLG"})));
  ZEV_RETURN_IF_ERROR(out.putText("BEITART", text(m, "BEITART")));
  ZEV_RETURN_IF_ERROR(out.putText("TELEF", text(m, "TELEF") + text(m, "TELDI")));
  if (hasP2 && !secondPersonOnly) {
    ZEV_RETURN_IF_ERROR(out.putDate("GEBDAT2", dateOf(p2, "GEBDAT2")));
    ZEV_RETURN_IF_ERROR(out.putText("ANREDE2", anrede(text(p2, "ANREDKZ"))));
    ZEV_RETURN_IF_ERROR(out.putText("NAME2", text(p2, "NAME2")));
    ZEV_RETURN_IF_ERROR(out.putText("VNAME2", text(p2, "VNAME2")));
    ZEV_RETURN_IF_ERROR(out.putText("PLZ2", text(p2, "PLZ2")));
    ZEV_RETURN_IF_ERROR(out.putText("ORT2", text(p2, "ORT2")));
    ZEV_RETURN_IF_ERROR(out.putText("STRASSE2", text(p2, "STRASSE2")));
  }
  WorkArea* bank = t_->bank;
  if (bank && !bank->eof()) {
    ZEV_RETURN_IF_ERROR(out.putText("KTONR", text(bank, "KTONR")));
    ZEV_RETURN_IF_ERROR(out.putText("BLZ", text(bank, "BLZ")));
    ZEV_RETURN_IF_ERROR(out.putText("BANK", text(bank, "BANK")));
    ZEV_RETURN_IF_ERROR(out.putText("IBAN", text(bank, "IBANNR")));
    ZEV_RETURN_IF_ERROR(out.putDate("LSDATUM", dateOf(bank, "LSDATUM")));
  }
  if (o_.kind == ListKind::Komfort) {
    ZEV_RETURN_IF_ERROR(out.putDate("RSEINTR", dateOf(m, "AUFNDAT")));
    ZEV_RETURN_IF_ERROR(out.putDate("RSENDE", dateOf(m, "ENDEM")));
  } else if (t_->rs && !t_->rs->eof()) {
    ZEV_RETURN_IF_ERROR(out.putDate("RSEINTR", dateOf(t_->rs, "EINTR")));
    ZEV_RETURN_IF_ERROR(out.putDate("RSENDE", dateOf(t_->rs, "ENDER")));
    ZEV_RETURN_IF_ERROR(out.putMoney("SUOPR", sumOf(t_->rs, {"OPRM1", "OPRM2", "OPRM3", "OPRM4", "OPRMNEXT"})));
  }
  return out.flush();
}

Status MemberListRun::writeSecondPersonRow(WorkArea& out) {
  // One row per second person: its own name, title, birth date and address,
  // with the member's joining date.
  return writeListRow(out, true);
}

Status MemberListRun::writeNotesRow(WorkArea& out) {
  WorkArea* v = t_->verw;
  const std::string nr = text(v, "MITGNR");
  auto esc = [&](std::string_view field) -> std::string {
    // The euro byte of a remark goes to the layout as its escape.
    auto raw = v->getRaw(field);
    std::string bytes = raw.isOk() ? std::string(trimRight(*raw)) : std::string();
    std::string o;
    for (char c : bytes) o += (static_cast<unsigned char>(c) == 0x80) ? std::string("\\E\\") : std::string(1, c);
    return o;
  };
  ZEV_RETURN_IF_ERROR(out.appendBlank());
  ZEV_RETURN_IF_ERROR(out.putText("MITGNR", nr));
  ZEV_RETURN_IF_ERROR(out.putText("TYP", type_.code));
  ZEV_RETURN_IF_ERROR(out.putText("VERWEIS", text(v, "VERWEIS")));
  ZEV_RETURN_IF_ERROR(out.putText("VEREIN", memberMandant(nr)));
  ZEV_RETURN_IF_ERROR(out.putDate("GEBDAT", dateOf(v, "GEBDAT")));
  ZEV_RETURN_IF_ERROR(out.putDate("AUFNDAT", dateOf(t_->m, "AUFNDAT")));
  ZEV_RETURN_IF_ERROR(out.putText("ANREDE", anrede(text(v, "ANREDKZ"))));
  ZEV_RETURN_IF_ERROR(out.putText("NAME", text(v, "NAME")));
  ZEV_RETURN_IF_ERROR(out.putText("VNAME", text(v, "VNAME")));
  ZEV_RETURN_IF_ERROR(out.putText("PLZ", text(v, "PLZ")));
  ZEV_RETURN_IF_ERROR(out.putText("ORT", text(v, "ORT")));
  ZEV_RETURN_IF_ERROR(out.putMoney("OSUBTRG", moneyOf(v, "SURUECK")));
  ZEV_RETURN_IF_ERROR(out.putDate("ENDEM", dateOf(v, "ENDEM")));
  ZEV_RETURN_IF_ERROR(out.putRaw("BEMERK", esc("BEMERK")));
  ZEV_RETURN_IF_ERROR(out.putRaw("BEMERK1", esc("BEMERK1")));
  ZEV_RETURN_IF_ERROR(out.putRaw("BEMERK2", esc("BEMERK2")));
  return out.flush();
}

Status MemberListRun::emaRows(const std::string& mitgnr) {
  const bool meso = o_.emaFormat == EmaFormat::Meso;
  auto add = [&](const std::string& key, const std::string& name, const std::string& vname, Date geb,
                 const std::string& plz, const std::string& ort, const std::string& strasse,
                 const std::string& sex) {
    EmaRow r;
    r.MITGNR = key;
    r.NAME = name;
    r.VORNAME = vname;
    r.SEX = sex;
    r.GEBDAT = geb.isEmpty() ? std::string() : ddmmyyyy(geb);
    StreetParts s = splitStreet(strasse, meso);
    r.STRASSE = s.street;
    r.HNR = s.number;
    r.HNRZUSATZ = s.suffix;
    r.PLZ = plz;
    r.ORT = ort;
    r.EMAFORMAT = emaFormatText(o_.emaFormat);
    emaRows_.push_back(std::move(r));
  };
  WorkArea* m = t_->m;
  auto sexOf = [](const std::string& anredkz) -> std::string {
    return anredkz == "1" ? "M" : anredkz == "2" ? "W" : "";
  };
  if (!o_.lNur2P)
    add(mitgnr, text(m, "NAME"), text(m, "VNAME"), dateOf(m, "GEBDAT"), text(m, "PLZ"), text(m, "ORT"),
        text(m, "STRASSE"), sexOf(text(m, "ANREDKZ")));
  if ((o_.lMitAdresse2P || o_.lNur2P) && t_->p2 && !t_->p2->eof())
    add(mitgnr + "2P", text(t_->p2, "NAME2"), text(t_->p2, "VNAME2"), dateOf(t_->p2, "GEBDAT2"),
        text(t_->p2, "PLZ2"), text(t_->p2, "ORT2"), text(t_->p2, "STRASSE2"), sexOf(text(t_->p2, "ANREDKZ")));
  return Status::ok();
}

Status MemberListRun::bookFee(const std::string& mitgnr) {
  if (!o_.lBuchen || o_.nGebuehr.cents() == 0) return Status::ok();
  auto m = t_->mitglied;
  // The member's record is locked for the whole booking.
  if (!m->lockCurrent("Mitglieds")) return Status::locked("Mitglieds-Datensatz bereits gesperrt.");
  const bool fee1 = o_.cGebuehrKz == "1";
  auto rec = common::bookToJournal(ui(), place_.facts, *t_->jour, mitgnr, fee1 ? common::buchart::kGebuehr1
                                                                          : common::buchart::kGebuehr2,
                            o_.nGebuehr, o_.dBuchung, o_.cBuchText);
  // The lock on the member goes in every case; one that cannot be released
  // goes with the table, and the booking's own outcome is what is returned.
  if (!rec) {
    (void)m->unlock();
    return rec.status();
  }
  WorkArea* a = t_->m;
  const char* openField = fee1 ? "ONACHG1" : "ONACHG2";
  Status s = a->putMoney(openField, moneyOf(a, openField) + o_.nGebuehr);
  if (s.isOk()) s = a->putText(fee1 ? "NFKZ1" : "NFKZ2", o_.cGebuehrGrund);
  if (s.isOk()) s = a->putDate("GUELTIG", place_.session.platform().now().date);
  if (s.isOk()) s = a->putText("SACHB", common::clerkText(place_.facts));
  if (s.isOk()) s = a->commit();
  if (!s.isOk()) (void)a->revert();
  (void)m->unlock();
  return s;
}

Status MemberListRun::dmbRecord(const std::string& mitgnr) {
  WorkArea* m = t_->m;
  WorkArea* rs = t_->rs;
  DmbRecord r;
  std::string umbrella(trim(text(t_->zev, "DMBVNR")));
  r.NRVEREIN = padLeft(umbrella, 3, '0');
  r.MITGNR = dmbMemberNumber(mitgnr, place_.facts.sMitpic.size());
  const bool hasP2 = t_->p2 && !t_->p2->eof();
  dmbNameLines(text(m, "NAME"), text(m, "VNAME"), hasP2 ? text(t_->p2, "NAME2") : "",
               hasP2 ? text(t_->p2, "VNAME2") : "", text(m, "ANREDKZ"), r.NAME1, r.NAME2);
  r.STRASSE = text(rs, "RSVSTR");
  r.PLZ = text(rs, "RSVPLZ");
  r.ORT = text(rs, "RSVORT");
  r.LANDKZ = text(m, "LAND");
  r.ANFANGM = dateOf(m, "AUFNDAT");
  r.ENDEM = dateOf(m, "ENDEM");
  r.ANFANGR = dateOf(rs, "EINTR");
  r.ENDER = dateOf(rs, "ENDER");
  r.MITGNRORIG = mitgnr;
  if (place_.facts.variant().listsOriginalMemberNumber() && !text(m, "EXTRA2").empty()) r.MITGNRORIG = text(m, "EXTRA2");
  r.SUOPR = sumOf(rs, {"OPRM1", "OPRM2", "OPRM3", "OPRM4", "OPRMNEXT"});
  r.name = text(m, "NAME");
  r.vname = text(m, "VNAME");
  r.anrede = anrede(text(m, "ANREDKZ"));
  const std::string land(trim(r.LANDKZ));
  const bool domestic = land.empty() || land == "D" || land == "DE";
  if (domestic && (trim(r.PLZ).empty() || trim(r.ORT).empty())) {
    Answer a = ui().messageBox({"Frage", "PLZ oder Ort fehlen, Mitgl.Nr.: " + mitgnr + "\r\nAbbrechen ?",
                                Buttons::YesNo, MessageIcon::Question, 0});
    if (a == Answer::Yes) {
      ui().messageBox({"Hinweis", "Fehler in Rechtsschutzdaten, Keine Diskette erstellt!", Buttons::Ok,
                       MessageIcon::Exclamation, 0});
      return Status::cancelled("PLZ oder Ort fehlen");
    }
  }
  dmb_.push_back(std::move(r));
  return Status::ok();
}

ListResult MemberListRun::count() { return run(true); }

ListResult MemberListRun::start() {
  ListResult r = run(false);
  if (r.ok()) writeHistory(r);
  history_.reset();
  return r;
}

bool MemberListRun::historyWanted() {
  if (!o_.lHistorie || trim(o_.cHistorieId).empty()) return false;
  auto profile = data::SharedTable::open(place_.session, (place_.dataDir / "HPROFILE").string());
  if (!profile || !profile->lOK || !profile->area()) return false;
  bool usable = profile->setOrder("IIDHPROF").isOk() && common::isHistoryKindUsable(*profile->area(), o_.cHistorieId);
  profile->release();
  return usable;
}

void MemberListRun::listed(const std::string& mitgnr, bool booked) {
  if (!history_) return;
  // A booked registration-office fee is dated today with its amount.
  if (booked) history_->add(mitgnr, "", today_, o_.nGebuehr);
  else history_->add(mitgnr, "", o_.dDruck.isEmpty() ? today_ : o_.dDruck, Money());
}

void MemberListRun::writeHistory(ListResult& r) {
  if (!history_ || history_->entries().empty()) return;
  auto historie = data::SharedTable::open(place_.session, (place_.dataDir / "HISTORIE").string());
  if (!historie || !historie->lOK || !historie->area()) return;
  (void)historie->setOrder("IMIHIST");
  r.historyEntries = history_->write(*historie, place_.facts, place_.session.platform().now());
  historie->release();
}

ListResult MemberListRun::printPlaces() {
  ListResult r;
  Status s = openTables();
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  r.end = ListResult::End::Done;
  closeTables();
  return report(r, place_.dataDir / "MITGLIED.DBF");
}

ListResult MemberListRun::report(ListResult r, const fs::path& master) {
  output::ReportRequest req;
  req.report = type_.layout;
  std::string code = "D", printer = o_.cPrinter, outFile;
  if (o_.lExport) {
    auto eo = output::exportOutputOf(o_.cExportFile);
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = o_.cExportFile;
  }
  std::string p2;
  switch (o_.kind) {
    case ListKind::Members:
    case ListKind::SecondPersons:
      p2 = std::string(o_.lOffen ? "J" : "N") + (o_.lKonto ? "J" : "N") + (o_.lTelefon ? "J" : "N") +
           (o_.lPerson2 ? "J" : "N");
      break;
    case ListKind::Ema: p2 = (o_.lMitAdresse2P || o_.lNur2P) ? "J" : "N"; break;
    case ListKind::Rsv: p2 = o_.lMitPraemien ? "J" : "N"; break;
    case ListKind::Komfort: p2 = std::to_string(o_.nJahr); break;
    default: break;
  }
  std::string param1 = type_.code;
  if (o_.kind == ListKind::Ema && o_.lNur2P) param1 += "2P";
  std::string mindex;
  if (o_.kind == ListKind::Places) mindex = (place_.dataDir / "MITGLIED.CDX").string() + ",,IMITGPLZ";
  req.values = {{"RI_MASTER", master.string()},
                {"RI_MINDEX", mindex},
                {"RI_PRINTER", code},
                {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile},
                {"VEREIN", place_.facts.cVnr + o_.mandant},
                {"DRU_P1", o_.dDruck.toGerman()},
                {"DRU_P2", p2},
                {"PARAM1", param1},
                {"PARAM2", std::to_string(r.counters.checked)},
                {"RI_MEMO", o_.lEinzeln ? std::string() : o_.cCondition}};
  req.archive = o_.lArchiv;
  req.archivePrinter = o_.cArchivPrinter;
  auto run = output::runReport(place_.ctx, req);
  if (!run) {
    r.end = ListResult::End::Stopped;
    return r;
  }
  r.report = *run;
  // A notice that only informs: the preview stands in front by now, and a
  // box behind it would hold the program until found.
  if (!o_.lExport) ui().notice(std::string(type_.title) + " fertig.");
  return r;
}

ListResult MemberListRun::run(bool countOnly) {
  ListResult r;
  counters_ = {};
  stop_ = false;
  emaRows_.clear();
  dmb_.clear();
  mailing_.clear();
  mailTable_ = {"Mailing-Liste", {"Name", "E-Mail-Adresse"}, {}};
  history_.reset();
  if (o_.kind == ListKind::Places && countOnly) {
    ui().info("Hinweis", "Keine Zählfunktion für diese Liste.");
    return r;
  }
  const bool exportFile = !countOnly && o_.lExport;
  // The exchange files of these types are written by the program itself; a
  // file name ending in ".PDF" asks for the printed list as PDF instead.
  const bool ownFile = exportFile && !isPdfName(o_.cExportFile) &&
                       (o_.kind == ListKind::Email || o_.kind == ListKind::Ema || o_.kind == ListKind::Rsv);
  if (exportFile && place_.facts.variant().asksExportPassword() && place_.askExportPassword && !place_.askExportPassword()) return r;
  // The proposed name may still be a pattern ("*.CSV"): no file of that name is made.
  if (exportFile && (trim(o_.cExportFile).empty() || o_.cExportFile.find_first_of("*?") != std::string::npos)) {
    ui().info("Hinweis", "Name Exportdatei fehlt.");
    return r;
  }
  if (exportFile) {
    // A relative name lies in the data folder; a missing folder or a name
    // too long is refused before anything is announced.
    auto target = output::resolveExportTarget(place_.session.platform(), place_.dataDir, o_.cExportFile);
    if (!target) {
      ui().info("Hinweis", target.status().message());
      return r;
    }
    renameNote_ = output::spreadsheetRenameNote(o_.cExportFile, *target);
    o_.cExportFile = target->string();
  }
  if (exportFile && !ownFile) {
    Answer a = ui().messageBox({"Hinweis", "Daten werden nach >" + o_.cExportFile + "< exportiert." + withNote(renameNote_), Buttons::OkCancel,
                                MessageIcon::Information, 0});
    if (a != Answer::Ok) return r;
  }
  if (o_.kind == ListKind::Places) return printPlaces();
  if (!countOnly && historyWanted())
    history_ = std::make_unique<common::HistoryEntries>(std::string(trim(o_.cHistorieId)), o_.cHistorieText);
  if (o_.lEinzeln && o_.aMitglieder.empty()) {
    ui().info("Hinweis", "Keine Mitglieds-Nr. erfasst!");
    return r;
  }
  const Date today = place_.session.platform().now().date;
  today_ = today;
  const bool booking = ownFile && o_.kind == ListKind::Ema && o_.lBuchen && o_.nGebuehr.cents() != 0;
  if (booking && (o_.dBuchung.isEmpty() || o_.dBuchung > today)) {
    ui().info("Hinweis", "Buchungsdatum fehlt oder ist größer als das Tagesdatum!");
    return r;
  }
  Status s = openTables();
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  // The condition over the walked table.
  WorkArea* walked = o_.kind == ListKind::Notes ? t_->verw : o_.kind == ListKind::SecondPersons ? t_->p2 : t_->m;
  cond_ = {};
  if (!o_.lEinzeln && !trim(o_.cCondition).empty()) {
    ListAreas areas{walked, t_->m, t_->rs, t_->bank, walked == t_->p2 ? nullptr : t_->p2, t_->manyAreas};
    auto c = factory_(std::string(trim(o_.cCondition)), areas, place_.session);
    if (!c) {
      // The factory told the clerk.
      closeTables();
      return r;
    }
    cond_ = std::move(*c);
  }
  auto reads = [&](const char* alias) {
    return std::find(cond_.aliases.begin(), cond_.aliases.end(), alias) != cond_.aliases.end();
  };
  // Every row written stands beside its own member's insurance, bank and
  // second person, in every loop; a count positions what the condition reads.
  const bool needRsv = reads("RECHTSCH") || o_.kind == ListKind::Rsv || !countOnly;
  const bool needBank = reads("MITGBANK") || !countOnly;
  const bool needPerson = reads("MIPERSON") || !countOnly || (o_.kind == ListKind::Ema && (o_.lMitAdresse2P || o_.lNur2P));

  // Exchange tables and the work table.
  auto& env = place_.session.env();
  if (ownFile && (o_.kind == ListKind::Ema || o_.kind == ListKind::Rsv)) {
    const char* name = o_.kind == ListKind::Ema ? "EMADISK" : "DMBDISK";
    if (o_.kind == ListKind::Rsv && o_.rsvFormat == RsvFormat::Dmb && trim(text(t_->zev, "DMBVNR")).empty()) {
      ui().info("Hinweis", "Vereins-Nr. fehlt bei Stammdatenverein.");
      closeTables();
      return r;
    }
    xbase::OpenOptions exclusive;
    exclusive.exclusive = true;
    auto x = env.open(place_.dataDir / (std::string(name) + ".DBF"), exclusive);
    if (!x) {
      ui().messageBox({name, busy(), Buttons::Ok, MessageIcon::Exclamation, 0});
      closeTables();
      return r;
    }
    t_->exchange = *x;
    Status prep;
    if (o_.kind == ListKind::Ema) {
      // Answered inquiries that were taken over are done with.
      for (prep = t_->exchange->goTop(); prep.isOk() && !t_->exchange->eof(); prep = t_->exchange->skip())
        if (text(t_->exchange, "OKAY") == "J") prep = t_->exchange->deleteRecord();
      if (prep.isOk()) prep = t_->exchange->pack();
      if (prep.isOk()) prep = t_->exchange->setOrder("IMIEMAD");
    } else {
      prep = t_->exchange->zap();
      if (!prep.isOk()) ui().info("Hinweis", "Alte Daten wurden nicht gelöscht !");
    }
    if (!prep.isOk()) {
      ui().error(name, prep.message());
      closeTables();
      return r;
    }
  }
  if (!countOnly && !ownFile) {
    const fs::path file = workTablePath();
    auto fields = o_.kind == ListKind::Notes ? output::notesListFields() : output::memberListFields();
    Status why;
    int rc = data::WorkTable::createLocal(place_.session, file.string(), fields, {}, place_.idle, &why);
    xbase::OpenOptions own;
    own.exclusive = true;
    own.openStructuralIndex = false;
    auto area = rc == 0 ? env.open(file, own)
                        : Result<WorkArea*>(why.isOk() ? Status::ioError(file.string()) : why);
    if (!area) {
      ui().messageBox({"Abbruch", file.stem().string() + ".DBF" + " kann nicht erstellt werden.", Buttons::Ok,
                       MessageIcon::Stop, 0});
      closeTables();
      return r;
    }
    t_->out = *area;
    r.workTable = file;
  }
  t_->ownFile = ownFile;
  if (ownFile && o_.kind == ListKind::Email) mailing_ = toAnsi("Name;E-Mail-Adresse") + "\r\n";

  // The walk.
  auto total = walked->lastRec();
  const int64_t all = total ? *total : 0;
  Status err;
  auto member = [&](const std::string& nr) -> Status {
    // The member the member table stands on: rules, condition, output.
    ZEV_RETURN_IF_ERROR(positionRelated(nr, needBank, needPerson, needRsv && o_.kind != ListKind::Rsv));
    auto pass = passesRules();
    if (!pass) return pass.status();
    if (!*pass) return Status::ok();
    ++counters_.checked;
    auto c = condition();
    if (!c) return c.status();
    if (!*c) return Status::ok();
    if (o_.kind == ListKind::Ema && o_.lNur2P && (!t_->p2 || t_->p2->eof())) return Status::ok();
    ++counters_.found;
    if (countOnly) return Status::ok();
    auto output = [&]() -> Status {
      if (t_->out) return writeListRow(*t_->out, o_.kind == ListKind::Ema && o_.lNur2P);
      switch (o_.kind) {
        case ListKind::Email: {
          const std::string name = text(t_->m, "VNAME") + " " + text(t_->m, "NAME");
          const std::string address = text(t_->m, "EMAILADR");
          mailing_ += toAnsi(name + ";" + address) + "\r\n";
          mailTable_.rows.push_back({output::ExportCell::ofText(name), output::ExportCell::ofText(address)});
          return Status::ok();
        }
        case ListKind::Ema:
          ZEV_RETURN_IF_ERROR(emaRows(nr));
          return booking ? bookFee(nr) : Status::ok();
        case ListKind::Rsv: return dmbRecord(nr);
        default: return Status::ok();
      }
    };
    ZEV_RETURN_IF_ERROR(output());
    listed(nr, booking);
    return Status::ok();
  };
  if (o_.kind == ListKind::Notes) {
    WorkArea* v = t_->verw;
    (void)t_->m->setOrder("IMITGNR");
    for (err = v->goTop(); err.isOk() && !v->eof() && !stop_; err = v->skip()) {
      ++counters_.read;
      const std::string nr = text(v, "MITGNR");
      if (o_.lMandantBeachten && severalMandants() && memberMandant(nr) != o_.mandant) continue;
      auto f = seekMember(*t_->m, nr);
      if (!f) { err = f.status(); break; }
      err = positionRelated(nr, needBank, needPerson, needRsv);
      if (!err.isOk()) break;
      ++counters_.checked;
      auto c = condition();
      if (!c) { err = c.status(); break; }
      if (*c) {
        ++counters_.found;
        if (!countOnly) err = writeNotesRow(*t_->out);
        if (!err.isOk()) break;
        if (!countOnly) listed(nr, false);
      }
      if (!tick(counters_.read, all)) break;
    }
  } else if (o_.kind == ListKind::SecondPersons) {
    WorkArea* p2 = t_->p2;
    (void)t_->m->setOrder("IMITGNR");
    (void)p2->setOrder("INAPERS2");
    for (err = p2->goTop(); err.isOk() && !p2->eof() && !stop_; err = p2->skip()) {
      ++counters_.read;
      const std::string nr = text(p2, "MITGNR");
      auto f = seekMember(*t_->m, nr);
      if (!f) { err = f.status(); break; }
      // The walked second person stays; the member's other tables follow it.
      if (*f) err = positionRelated(nr, needBank, false, needRsv);
      if (!err.isOk()) break;
      if (*f) {
        auto pass = passesRules();
        if (!pass) { err = pass.status(); break; }
        if (*pass) {
          ++counters_.checked;
          auto c = condition();
          if (!c) { err = c.status(); break; }
          if (*c) {
            ++counters_.found;
            if (!countOnly) err = writeSecondPersonRow(*t_->out);
            if (!err.isOk()) break;
            if (!countOnly) listed(nr, false);
          }
        }
      }
      if (!tick(counters_.read, all)) break;
    }
  } else if (o_.lEinzeln) {
    WorkArea* m = t_->m;
    (void)m->setOrder("IMITGNR");
    for (const std::string& nr : o_.aMitglieder) {
      ++counters_.read;
      auto f = seekMember(*m, nr);
      if (!f) { err = f.status(); break; }
      if (!*f) {
        ui().info("Hinweis", "Die Mitglieds-Nr. " + nr + " wurde mittlerweile gelöscht!");
        continue;
      }
      err = member(text(m, "MITGNR"));
      if (!err.isOk() || !tick(counters_.read, static_cast<int64_t>(o_.aMitglieder.size()))) break;
    }
  } else {
    WorkArea* m = t_->m;
    // A count does not depend on the order: the table is read as it lies,
    // without walking the print order's index.
    if (countOnly) err = m->setOrder(0);
    for (err = err.isOk() ? m->goTop() : err; err.isOk() && !m->eof() && !stop_; err = m->skip()) {
      ++counters_.read;
      err = member(text(m, "MITGNR"));
      if (!err.isOk() || !tick(counters_.read, all)) break;
    }
  }
  if (display_) display_(counters_);
  r.counters = counters_;
  if (!err.isOk()) {
    if (err.code() != StatusCode::Cancelled && err.code() != StatusCode::Locked)
      ui().error("Fehler", err.message());
    else if (err.code() == StatusCode::Locked)
      ui().info("Hinweis", "Mitglieds-Datensatz bereits gesperrt. ");
    closeTables();
    r.end = ListResult::End::Stopped;
    return r;
  }
  return finish(std::move(r), countOnly);
}

ListResult MemberListRun::finish(ListResult r, bool countOnly) {
  const std::string title = type_.title;
  if (stop_) {
    closeTables();
    r.end = ListResult::End::Cancelled;
    ui().info("Hinweis", title + " abgebrochen !");
    return r;
  }
  if (counters_.found == 0) {
    closeTables();
    r.end = ListResult::End::NothingFound;
    ui().info("Hinweis", "Keine Daten gefunden !!!");
    return r;
  }
  if (countOnly) {
    closeTables();
    r.end = ListResult::End::Done;
    ui().info("Hinweis", "Zählen " + title + " fertig.");
    return r;
  }
  Platform& platform = place_.session.platform();
  const fs::path file = o_.cExportFile;
  if (t_->ownFile && o_.kind == ListKind::Email) {
    closeTables();
    Status written = isTableExportName(o_.cExportFile)
                         ? writeExportTable(platform, ui(), file, mailTable_, ExportFileWords::Mailing)
                         : writeExportFile(platform, ui(), file, mailing_, ExportFileWords::Mailing);
    if (!written.isOk()) return r;
    r.end = ListResult::End::Done;
    r.exportFile = file;
    ui().info("Hinweis", "Daten nach >" + o_.cExportFile + "< exportiert." + withNote(renameNote_));
    return r;
  }
  if (t_->ownFile && o_.kind == ListKind::Ema) {
    WorkArea* x = t_->exchange;
    Status s;
    for (const EmaRow& row : emaRows_) {
      auto f = x->seek(xbase::SeekKey::ofText(utf8ToCp850(padRight(row.MITGNR, 14))));
      if (!f) { s = f.status(); break; }
      if (!*f) s = x->appendBlank();
      for (auto [field, value] : std::initializer_list<std::pair<const char*, const std::string*>>{
               {"SATZART", &row.SATZART}, {"MITGNR", &row.MITGNR}, {"NAME", &row.NAME}, {"VORNAME", &row.VORNAME},
               {"SEX", &row.SEX}, {"GEBDAT", &row.GEBDAT}, {"PLZ", &row.PLZ}, {"ORT", &row.ORT},
               {"STRASSE", &row.STRASSE}, {"HNR", &row.HNR}, {"HNRZUSATZ", &row.HNRZUSATZ}, {"OKAY", &row.OKAY},
               {"EMAFORMAT", &row.EMAFORMAT}})
        if (s.isOk()) s = x->putText(field, *value);
      for (const char* answer : {"ERGEBNIS", "ZUSATZINFO", "STRASSENEU", "PLZNEU", "ORTNEU"})
        if (s.isOk()) s = x->putText(answer, "");
      if (s.isOk()) s = x->flush();
      if (!s.isOk()) break;
    }
    // Every row still without an answer goes into the file.
    std::vector<EmaRow> open;
    if (s.isOk()) {
      for (s = x->goTop(); s.isOk() && !x->eof(); s = x->skip()) {
        EmaRow e;
        e.SATZART = text(x, "SATZART");
        e.MITGNR = text(x, "MITGNR");
        e.NAME = text(x, "NAME");
        e.NAMENSTEIL = text(x, "NAMENSTEIL");
        e.GEBNAME = text(x, "GEBNAME");
        e.GEBNAMTEIL = text(x, "GEBNAMTEIL");
        e.VORNAME = text(x, "VORNAME");
        e.SEX = text(x, "SEX");
        e.GEBDAT = text(x, "GEBDAT");
        e.GEBORT = text(x, "GEBORT");
        e.PLZ = text(x, "PLZ");
        e.ORT = text(x, "ORT");
        e.STRASSE = text(x, "STRASSE");
        e.HNR = text(x, "HNR");
        e.HNRZUSATZ = text(x, "HNRZUSATZ");
        e.ERGEBNIS = text(x, "ERGEBNIS");
        open.push_back(std::move(e));
      }
    }
    if (s.isOk()) s = x->commit();
    EmaSender sender;
    sender.name = text(t_->zev, "ZEVNAM");
    sender.secondLine = text(t_->zev, "ZEVGST");
    sender.street = text(t_->zev, "STRASSE");
    sender.plz = text(t_->zev, "PLZ");
    sender.ort = text(t_->zev, "ORT");
    closeTables();
    if (!s.isOk()) {
      ui().error("EMADISK", s.message());
      return r;
    }
    std::string bytes = writeEmaFile(o_.emaFormat, open, sender, platform.now().date);
    if (!writeExportFile(platform, ui(), file, bytes).isOk()) return r;
    r.end = ListResult::End::Done;
    r.exportFile = file;
    ui().info("Hinweis", "EMA-Daten auf >" + o_.cExportFile + "< gespeichert.");
    return r;
  }
  if (t_->ownFile && o_.kind == ListKind::Rsv) {
    WorkArea* x = t_->exchange;
    Status s;
    for (const DmbRecord& d : dmb_) {
      s = x->appendBlank();
      for (auto [field, value] : std::initializer_list<std::pair<const char*, std::string>>{
               {"SATZART", d.SATZART}, {"NRVEREIN", d.NRVEREIN}, {"MITGNR", d.MITGNR}, {"NAME1", d.NAME1},
               {"NAME2", d.NAME2}, {"STRASSE", d.STRASSE}, {"LANDKZ", d.LANDKZ}, {"PLZ", d.PLZ}, {"ORT", d.ORT},
               {"ANFANGM", ddmmyyyy(d.ANFANGM)}, {"ENDEM", ddmmyyyy(d.ENDEM)}, {"FILLER", d.FILLER},
               {"ANFANGR", ddmmyyyy(d.ANFANGR)}, {"ENDER", ddmmyyyy(d.ENDER)}, {"MITGNRORIG", d.MITGNRORIG}})
        if (s.isOk()) s = x->putText(field, value);
      if (s.isOk()) s = x->putMoney("SUOPR", d.SUOPR);
      if (!s.isOk()) break;
    }
    if (s.isOk()) s = x->commit();
    closeTables();
    if (!s.isOk()) {
      ui().error("DMBDISK", s.message());
      return r;
    }
    // The general form goes into a table when the name asks for one; the
    // umbrella association's file keeps its fixed form.
    Status written;
    if (o_.rsvFormat == RsvFormat::Csv && isTableExportName(o_.cExportFile))
      written = writeExportTable(platform, ui(), file, rsvExportTable(dmb_));
    else
      written = writeExportFile(platform, ui(), file,
                                o_.rsvFormat == RsvFormat::Dmb ? writeDmbFile(dmb_) : writeRsvCsvFile(dmb_));
    if (!written.isOk()) return r;
    r.end = ListResult::End::Done;
    r.exportFile = file;
    ui().info("Hinweis", "Daten nach >" + o_.cExportFile + "< exportiert." + withNote(renameNote_));
    return r;
  }
  // A list for the report runtime.
  fs::path master = r.workTable;
  closeTables();
  r.end = ListResult::End::Done;
  return report(std::move(r), master);
}

}  // namespace zev::lists
