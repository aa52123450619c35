#include "letters/dialog/LetterRun.h"

#include <algorithm>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "letters/AddressBlock.h"
#include "letters/DataKeywords.h"
#include "letters/FactsFromTables.h"
#include "letters/StandardKeywords.h"
#include "letters/TableMemberSource.h"
#include "letters/TextBlockStore.h"
#include "letters/TextMerge.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"
#include "output/PdfPerMember.h"

namespace zev::letters {
namespace {

namespace fs = std::filesystem;
using xbase::WorkArea;

constexpr int kProgressStep = 25;

std::string text(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getText(field);
  return r.isOk() ? std::string(trimRight(*r)) : std::string();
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

std::string busy() {
  return "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.";
}

// The letter table the layouts print.
std::vector<xbase::FieldDef> letterTableFields() {
  return {{"MITGNR", 'C', 12, 0, 0},   {"USERID", 'C', 10, 0, 0}, {"USERNAME", 'C', 30, 0, 0},
          {"USEREMAIL", 'C', 80, 0, 0}, {"NOHEADER", 'C', 10, 0, 0}, {"INFONR", 'C', 3, 0, 0},
          {"ANSCHRIFT", 'M', 10, 0, 0}, {"TEXTBLOCK", 'M', 10, 0, 0}};
}

// The euro sign as the layouts print it.
std::string euroEscaped(std::string s) {
  static const std::string euro = "€";
  for (size_t at = s.find(euro); at != std::string::npos; at = s.find(euro, at + 6)) s.replace(at, euro.size(), "\\E_RR\\");
  return s;
}

}  // namespace

// The tables of a run, opened shared through the session (the program's
// own open tables are shared and get their order and record back).
struct LetterRun::Tables {
  data::DataSession& session;
  const fs::path dir;
  std::vector<data::SharedTable::Ptr> open;
  std::vector<data::KeptPosition> kept;
  WorkArea *m = nullptr, *rs = nullptr, *bank = nullptr, *p2 = nullptr;

  Tables(data::DataSession& s, fs::path d) : session(s), dir(std::move(d)) {}
  ~Tables() {
    kept.clear();
    for (auto& t : open) t->release();
  }
  Result<WorkArea*> table(const char* name, const char* tag = "") {
    auto p = data::SharedTable::open(session, (dir / name).string());
    if (!p || !p->lOK || !p->area()) return Status::notFound(std::string(name) + ".DBF");
    open.push_back(p);
    WorkArea* a = p->area();
    kept.emplace_back(*a);
    if (*tag) ZEV_RETURN_IF_ERROR(a->setOrder(tag));
    return a;
  }
  Status members() {
    auto m1 = table("MITGLIED", "IMITGNR");
    if (!m1) return m1.status();
    m = *m1;
    auto r1 = table("RECHTSCH", "IMIRECHT");
    if (!r1) return r1.status();
    rs = *r1;
    auto b1 = table("MITGBANK", "IMIMITGB");
    if (!b1) return b1.status();
    bank = *b1;
    auto p1 = table("MIPERSON", "IMIPERS2");
    if (!p1) return p1.status();
    p2 = *p1;
    return Status::ok();
  }
};

LetterRun::LetterRun(LetterRunPlace& place, LetterOptions options)
    : place_(place), o_(std::move(options)), type_(letterTypeOf(o_.kind)) {
  factory_ = lists::MemberListRun::expressionCondition;
}

LetterRun::~LetterRun() = default;

Ui& LetterRun::ui() { return place_.session.ui(); }

std::string LetterRun::clerkKey(const std::string& login) {
  return common::nameSearchKey(login).substr(0, 15);
}

std::string LetterRun::runKey() const {
  return std::string(type_.laufnr) + padRight(o_.mandant, 1) + padRight(clerkKey(place_.login), 15);
}

fs::path LetterRun::letterTablePath() const {
  return place_.workDir / ("BRF" + std::string(type_.laufnr) + place_.cTabNr + ".DBF");
}

std::string LetterRun::letterReport() const {
  std::string own = place_.facts.variant().letterReport();
  return own.empty() ? "BRIEFSTD.RRW" : own;
}

const char* LetterRun::orderTag() const {
  switch (o_.order) {
    case lists::ListOrder::Name: return "INACTRLB";
    case lists::ListOrder::Street: return "ISTCTRLB";
    case lists::ListOrder::Postcode: return "IPLCTRLB";
    default: return "ILACTRLB";
  }
}

bool LetterRun::tick(int64_t done, int64_t total) {
  if (done % kProgressStep != 0) return !stop_;
  if (place_.idle) place_.idle();
  if (progress_ && !progress_(done, total)) stop_ = true;
  return !stop_;
}

Status LetterRun::writeControlRow(Tables& t, WorkArea& ctrl) {
  WorkArea* m = t.m;
  const std::string nr = text(m, "MITGNR");
  const Money allrs = moneyOf(t.rs, "OPRM1") + moneyOf(t.rs, "OPRM2") + moneyOf(t.rs, "OPRM3") + moneyOf(t.rs, "OPRM4");
  Money allsum = allrs;
  for (const char* f : {"OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OAUFNG", "ONACHG1", "ONACHG2", "OMAHNG", "OALLG"})
    allsum += moneyOf(m, f);
  ZEV_RETURN_IF_ERROR(ctrl.appendBlank());
  for (auto [field, value] : std::initializer_list<std::pair<const char*, std::string>>{
           {"MITGNR", nr}, {"REFNR", nr}, {"LAUFNR", type_.laufnr}, {"MDT", o_.mandant},
           {"SACHBKEY", clerkKey(place_.login)}, {"NAME", text(m, "NAME")}, {"VORNAME", text(m, "VNAME")},
           {"PLZ", text(m, "PLZ")}, {"ORT", text(m, "ORT")}, {"STRASSE", text(m, "STRASSE")},
           {"NFKZ1", text(m, "NFKZ1")}, {"NFKZ2", text(m, "NFKZ2")}})
    ZEV_RETURN_IF_ERROR(ctrl.putText(field, value));
  for (auto [field, value] : std::initializer_list<std::pair<const char*, Money>>{
           {"ALLRS", allrs}, {"ALLKOST", moneyOf(m, "OALLG")}, {"ALLSUM", allsum}, {"SUBEITRG", moneyOf(m, "OBTRG")},
           {"VJ1", moneyOf(m, "OBTRG1")}, {"VJ2", moneyOf(m, "OBTRG2")}, {"VJ3", moneyOf(m, "OBTRG3")},
           {"RSVJ1", moneyOf(t.rs, "OPRM2")}, {"RSVJ2", moneyOf(t.rs, "OPRM3")}, {"RSVJ3", moneyOf(t.rs, "OPRM4")},
           {"AUFNGEB", moneyOf(m, "OAUFNG")}, {"NACH1GEB", moneyOf(m, "ONACHG1")},
           {"NACH2GEB", moneyOf(m, "ONACHG2")}, {"MAHNGEB", moneyOf(m, "OMAHNG")}})
    ZEV_RETURN_IF_ERROR(ctrl.putMoney(field, value));
  ZEV_RETURN_IF_ERROR(ctrl.putDate("BISDAT", dateOf(m, "ENDEM")));
  ZEV_RETURN_IF_ERROR(ctrl.putDate("ERSTELLD", o_.dBestaetigt));
  ZEV_RETURN_IF_ERROR(ctrl.putLogical("BAZ", false));
  return ctrl.flush();
}

LetterResult LetterRun::build() {
  LetterResult r;
  stop_ = false;
  const std::string title = type_.title;
  const Date today = place_.session.platform().now().date;
  Tables t(place_.session, place_.dataDir);
  if (Status s = t.members(); !s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  // The addressees to look at.
  std::vector<std::string> picked;
  if (o_.source == LetterSource::Picked) {
    picked = o_.aMitglieder;
    if (picked.empty()) {
      ui().info("Hinweis", "Keine Mitglieds-Nr. erfasst !");
      return r;
    }
  } else if (o_.source == LetterSource::ReturnedDebits) {
    auto nonzahl = t.table("NONZAHL", "IMGNONZA");
    if (!nonzahl) {
      ui().error("Fehler", nonzahl.status().message());
      return r;
    }
    // The members of the returned debits the clerk picked, each once.
    std::set<std::string> seen;
    for (int64_t record : o_.aRueckLs) {
      if (!(*nonzahl)->goTo(static_cast<uint32_t>(record)).isOk() || (*nonzahl)->isDeleted()) continue;
      std::string nr = text(*nonzahl, "MITGNR");
      if (!nr.empty() && seen.insert(nr).second) picked.push_back(nr);
    }
    if (picked.empty()) {
      ui().info("Hinweis", "Keine Mitglieds-Nr. Rück-LS erfasst !");
      return r;
    }
  }
  // The condition, compiled over the member table.
  lists::ListCondition cond;
  if (o_.source == LetterSource::Selection && !trim(o_.cCondition).empty()) {
    lists::ListAreas areas{t.m, t.m, t.rs, t.bank, t.p2, {}};
    auto c = factory_(std::string(trim(o_.cCondition)), areas, place_.session);
    if (!c) return r;  // the factory told the clerk
    cond = std::move(*c);
  }
  // The run's rows: the previous run of this type, mandant and clerk goes,
  // and the table is packed, which needs it to ourselves.
  auto& env = place_.session.env();
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  auto opened = env.open(place_.dataDir / "CTRLBRF.DBF", exclusive);
  if (!opened) {
    ui().messageBox({"CTRLBRF", busy(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return r;
  }
  WorkArea& ctrl = **opened;
  struct Closer {
    xbase::Environment& env;
    WorkArea* a;
    ~Closer() { (void)env.close(a); }
  } closer{env, &ctrl};
  const std::string key = runKey();
  // Deletes the rows of this type, mandant and clerk.
  auto dropRun = [&]() {
    Status s = ctrl.setOrder("ILACTRLB");
    for (s = s.isOk() ? ctrl.goTop() : s; s.isOk() && !ctrl.eof(); s = ctrl.skip()) {
      if (text(&ctrl, "LAUFNR") == type_.laufnr && padRight(text(&ctrl, "MDT"), 1) == padRight(o_.mandant, 1) &&
          text(&ctrl, "SACHBKEY") == trimRight(key.substr(3)))
        s = ctrl.deleteRecord();
      if (!s.isOk()) break;
    }
    return s;
  };
  Status s = dropRun();
  if (s.isOk()) s = ctrl.pack();
  if (!s.isOk()) {
    ui().error("CTRLBRF", s.message());
    return r;
  }

  const bool severalMandants = place_.facts.cMDT.size() > 1;
  // With several mandants each member's mandant needs its SEPA row "01".
  auto zevsepa = severalMandants ? t.table("ZEVSEPA", "INRZEVSE") : Result<WorkArea*>(nullptr);
  if (!zevsepa) {
    ui().error("Fehler", zevsepa.status().message());
    return r;
  }
  std::set<std::string> sepaKnown;
  bool sepaMissing = false;
  auto member = [&]() -> Result<bool> {
    WorkArea* m = t.m;
    const std::string nr = text(m, "MITGNR");
    if (o_.kind == LetterKind::Serial && o_.lMandantBeachten && severalMandants &&
        common::mandantOf(nr, place_.facts.cMDT) != o_.mandant)
      return false;
    for (WorkArea* related : {t.rs, t.bank, t.p2}) {
      auto f = common::seekMemberNumber(*related, nr);
      if (!f) return f.status();
    }
    if (cond.test) {
      auto c = cond.test();
      if (!c) return c.status();
      if (!*c) return false;
    }
    if (severalMandants) {
      const std::string code = common::mandantOf(nr, place_.facts.cMDT);
      if (!sepaKnown.count(code)) {
        auto f = (*zevsepa)->seek(xbase::SeekKey::ofText("01" + padRight(code, 1)));
        if (!f) return f.status();
        if (!*f) {
          ui().info("Abbruch", "Keinen SEPA-Eintrag für Verein >" + code + "< gefunden.");
          sepaMissing = true;
          return false;
        }
        sepaKnown.insert(code);
      }
    }
    const Date ende = dateOf(m, "ENDEM");
    if (o_.kind != LetterKind::Serial && (ende.isEmpty() || ende > o_.dAustritteBis)) return false;
    if (o_.kind == LetterKind::Serial && o_.lEndeBeachten && !ende.isEmpty() && ende < today) return false;
    ZEV_RETURN_IF_ERROR(writeControlRow(t, ctrl));
    return true;
  };
  Status err;
  auto total = t.m->lastRec();
  if (!picked.empty()) {
    const int64_t all = static_cast<int64_t>(picked.size());
    for (const std::string& nr : picked) {
      ++r.read;
      auto f = common::seekMemberNumber(*t.m, nr);
      if (!f) { err = f.status(); break; }
      if (!*f) {
        ui().info("Hinweis", "Die Mitglieds-Nr. " + nr + " wurde mittlerweile gelöscht!");
        continue;
      }
      auto w = member();
      if (!w) { err = w.status(); break; }
      if (sepaMissing) break;
      r.written += *w;
      if (!tick(r.read, all)) break;
    }
  } else {
    const int64_t all = total ? *total : 0;
    for (err = t.m->goTop(); err.isOk() && !t.m->eof() && !stop_; err = t.m->skip()) {
      ++r.read;
      auto w = member();
      if (!w) { err = w.status(); break; }
      if (sepaMissing) break;
      r.written += *w;
      if (!tick(r.read, all)) break;
    }
  }
  // A stopped run leaves no half control list behind.
  if (sepaMissing && err.isOk()) {
    err = dropRun();
    r.written = 0;
  }
  if (Status c = ctrl.commit(); err.isOk()) err = c;
  if (sepaMissing && err.isOk()) return r;
  if (!err.isOk()) {
    ui().error("Fehler", err.message());
    return r;
  }
  if (stop_) {
    r.end = LetterResult::End::Cancelled;
    ui().info("Hinweis", "Kontrollliste " + title + " abgebrochen !");
    return r;
  }
  if (r.written == 0) {
    r.end = LetterResult::End::NothingFound;
    ui().info("Hinweis", "Kein Brief für >" + title + "< erzeugt!");
    return r;
  }
  r.end = LetterResult::End::Done;
  // The condition goes with the control list.
  (void)output::setRunInRecord(place_.ctx, type_.controlList,
                               {{"RI_MEMO", o_.source == LetterSource::Selection ? o_.cCondition : std::string()}});
  ui().info("Hinweis", "Kontrollliste " + title + " fertig.");
  return r;
}

LetterResult LetterRun::controlList() {
  LetterResult r;
  const std::string title = type_.title;
  {
    Tables t(place_.session, place_.dataDir);
    auto ctrl = t.table("CTRLBRF", orderTag());
    if (!ctrl) {
      ui().error("Fehler", ctrl.status().message() + ".\r\nFolgende Datenbank kann nicht geöffnet werden: CTRLBRF.DBF");
      return r;
    }
    auto f = (*ctrl)->seek(xbase::SeekKey::ofText(utf8ToCp850(runKey())));
    if (!f || !*f) {
      ui().info("Hinweis", "Keine Briefe vom Typ >" + title + "< gefunden!");
      r.end = LetterResult::End::NothingFound;
      return r;
    }
  }
  std::string code = "D", printer = o_.cPrinter, outFile;
  if (o_.lExport) {
    auto target = output::resolveExportTarget(place_.session.platform(), place_.dataDir, o_.cFile);
    if (trim(o_.cFile).empty() || !target) {
      ui().info("Hinweis", trim(o_.cFile).empty() ? std::string("Name Exportdatei fehlt.") : target.status().message());
      return r;
    }
    auto eo = output::exportOutputOf(target->string());
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = target->string();
  }
  output::ReportRequest req;
  req.report = type_.controlList;
  const std::string key = runKey();
  req.values = {{"RI_MASTER", (place_.dataDir / "CTRLBRF.DBF").string()},
                {"RI_MINDEX", (place_.dataDir / "CTRLBRF.CDX").string() + ",," + orderTag()},
                {"RI_SCOPE", "O"},
                {"RI_LOSCOPE", key},
                {"RI_HISCOPE", key},
                {"RI_PRINTER", code},
                {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile},
                {"VEREIN", place_.facts.cVnr + padRight(o_.mandant, 1) + clerkKey(place_.login)},
                {"DRU_P1", o_.dDruck.toGerman()},
                {"PARAM1", type_.title}};
  req.archive = o_.lArchiv;
  req.archivePrinter = o_.cArchivPrinter;
  auto run = output::runReport(place_.ctx, req);
  if (!run) return r;
  r.report = *run;
  r.end = LetterResult::End::Done;
  return r;
}

LetterResult LetterRun::print() {
  LetterResult r;
  stop_ = false;
  confirmations_.clear();
  history_.reset();
  const std::string title = type_.title;
  const bool pdfs = o_.lPdfPerMember;
  // Where the letters go, checked before anything is made.
  if (pdfs || o_.lExport) {
    if (trim(o_.cFile).empty()) {
      ui().info("Hinweis", pdfs ? "Ordner für die PDF-Dateien fehlt." : "Name Exportdatei fehlt.");
      return r;
    }
    if (pdfs) {
      if (!place_.session.platform().listDirectory(o_.cFile).isOk()) {
        ui().info("Hinweis", "Der Ordner >" + o_.cFile + "< existiert nicht.");
        return r;
      }
    } else {
      auto target = output::resolveExportTarget(place_.session.platform(), place_.dataDir, o_.cFile);
      if (!target) {
        ui().info("Hinweis", target.status().message());
        return r;
      }
      o_.cFile = target->string();
    }
  }
  Tables t(place_.session, place_.dataDir);
  if (Status s = t.members(); !s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  auto textstnd = t.table("TEXTSTND", "ITXTEXTS");
  auto tabelle = t.table("TABELLE", "ITYP");
  auto mitgldf = t.table("MITGLDF");
  auto zevstam1 = t.table("ZEVSTAM1");
  auto zevstam2 = t.table("ZEVSTAM2", "IZEVNR");
  auto rechte = t.table("RECHTE");
  auto ctrl = t.table("CTRLBRF", orderTag());
  for (const auto* opened : {&textstnd, &tabelle, &mitgldf, &zevstam1, &zevstam2, &rechte, &ctrl})
    if (!*opened) {
      ui().error("Fehler", opened->status().message());
      return r;
    }
  auto zevsepa = t.table("ZEVSEPA");
  auto extraadr = t.table("EXTRAADR");
  auto mktols02 = t.table("MKTOLS02");

  TextBlockStore blocks(**textstnd);
  auto block = blocks.read(o_.cTextBlock);
  if (trim(o_.cTextBlock).empty() || !block || !*block) {
    ui().info("Hinweis", "Unbekannter Textbaustein >" + o_.cTextBlock + "<!");
    return r;
  }
  if (common::HistoryEntries::wanted(place_.session, place_.dataDir, o_.lHistorie, o_.cHistorieId))
    history_ = std::make_unique<common::HistoryEntries>(std::string(trim(o_.cHistorieId)), o_.cHistorieText);
  WorkArea& c = **ctrl;
  const std::string key = runKey();
  auto first = c.seek(xbase::SeekKey::ofText(utf8ToCp850(key)));
  if (!first || !*first) {
    ui().info("Hinweis", "Keine Briefe vom Typ >" + title + "< gefunden!");
    r.end = LetterResult::End::NothingFound;
    return r;
  }

  // The merge: the letter keywords and the data keywords of the dictionary.
  // The layouts print the address in the envelope window, so a text line
  // holding "#Adresse" is left out in every mode.
  KeywordList keywords = letterKeywords({.addressInText = false});
  auto fields = readFieldDictionary(**mitgldf);
  Status ks = fields ? addDataKeywords(keywords, *fields) : fields.status();
  if (!ks.isOk()) {
    ui().error("Fehler", ks.message());
    return r;
  }
  const TextMerge merge(std::move(keywords));
  MergeFacts facts;
  auto association =
      readAssociationFacts(**zevstam1, **zevstam2, zevsepa ? *zevsepa : nullptr, place_.facts.cVnr, o_.mandant);
  auto clerk = readClerkFacts(**rechte, place_.login, place_.facts.cSb);
  if (!association || !clerk) {
    ui().error("Fehler", (!association ? association.status() : clerk.status()).message());
    return r;
  }
  facts.association = *association;
  facts.clerk = *clerk;
  facts.printDate = o_.dDruck;
  facts.margin = static_cast<size_t>(std::max(0, o_.nMargin));
  facts.secondPersonOnly = o_.lSecondPersonOnly;
  MemberAreas areas;
  areas.mitglied = t.m;
  areas.miperson = t.p2;
  areas.rechtsch = t.rs;
  areas.mitgbank = t.bank;
  areas.mktols02 = mktols02 ? *mktols02 : nullptr;
  areas.extraadr = extraadr ? *extraadr : nullptr;
  areas.tabelle = *tabelle;
  TableMemberSource source(areas);

  // The letter table, made anew.
  auto& env = place_.session.env();
  const fs::path file = letterTablePath();
  Status why;
  int rc = data::WorkTable::createLocal(place_.session, file.string(), letterTableFields(), {}, place_.idle, &why);
  xbase::OpenOptions own;
  own.exclusive = true;
  own.openStructuralIndex = false;
  auto letterArea = rc == 0 ? env.open(file, own) : Result<WorkArea*>(why.isOk() ? Status::ioError(file.string()) : why);
  if (!letterArea) {
    ui().messageBox({"Abbruch", file.stem().string() + ".DBF kann nicht erstellt werden.", Buttons::Ok,
                     MessageIcon::Stop, 0});
    return r;
  }
  WorkArea& out = **letterArea;
  r.letterTable = file;

  bool anyNoHeader = false;
  std::vector<std::string> problems;
  Status err;
  int64_t count = 0;
  auto total = c.lastRec();
  for (; err.isOk() && !c.eof() && !stop_; err = c.skip()) {
    if (text(&c, "LAUFNR") != type_.laufnr || padRight(text(&c, "MDT"), 1) != padRight(o_.mandant, 1) ||
        padRight(text(&c, "SACHBKEY"), 15) != key.substr(3))
      break;
    ++r.read;
    const std::string nr = text(&c, "MITGNR");
    auto found = source.seekMember(nr);
    if (!found) { err = found.status(); break; }
    if (!*found) continue;
    facts.total = moneyOf(&c, "ALLSUM");
    facts.premiums = moneyOf(&c, "ALLRS");
    facts.periodEnd = dateOf(&c, "BISDAT");
    auto merged = merge.merge(block->value().text, source, facts);
    if (!merged) { err = merged.status(); break; }
    for (const std::string& p : merged->problems)
      if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
    std::string body;
    if (!pdfs)
      for (int i = 0; i < o_.nTopLines; ++i) body += "\r\n";
    body += merged->joined();
    Result<std::vector<std::string>> address =
        o_.lSecondPersonOnly ? secondPersonAddress(source, 0) : [&]() -> Result<std::vector<std::string>> {
          auto joins = secondPersonJoins(source, SecondPerson::ByFlag);
          if (!joins) return joins.status();
          return memberAddress(source, {0, *joins});
        }();
    if (!address) { err = address.status(); break; }
    anyNoHeader = anyNoHeader || merged->noHeader;
    err = out.appendBlank();
    for (auto [field, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"MITGNR", nr}, {"INFONR", "I" + std::string(type_.laufnr)}, {"TEXTBLOCK", euroEscaped(body)},
             {"ANSCHRIFT", addressText(*address)}, {"USERID", facts.clerk.code}, {"USERNAME", facts.clerk.name},
             {"USEREMAIL", facts.clerk.email}, {"NOHEADER", merged->noHeader ? "!noheader!" : ""}})
      if (err.isOk()) err = out.putText(field, value);
    if (err.isOk()) err = out.flush();
    if (!err.isOk()) break;
    ++count;
    if (o_.kind == LetterKind::Resignation) confirmations_.emplace_back(nr, dateOf(&c, "ERSTELLD"));
    if (history_) history_->add(nr, block->value().number, o_.dDruck, moneyOf(&c, "ALLSUM"));
    if (!tick(r.read, total ? *total : 0)) break;
  }
  if (Status closed = env.close(&out); err.isOk()) err = closed;
  r.written = count;
  for (const std::string& p : problems) ui().info("Hinweis", p);
  if (!err.isOk()) {
    ui().error("Fehler", err.message());
    return r;
  }
  if (stop_) {
    r.end = LetterResult::End::Cancelled;
    ui().info("Hinweis", "Drucken der Briefe abgebrochen !");
    return r;
  }
  if (count == 0) {
    r.end = LetterResult::End::NothingFound;
    ui().info("Hinweis", "Keine Briefe vom Typ >" + title + "< gefunden!");
    return r;
  }
  return handOver(std::move(r), anyNoHeader);
}

LetterResult LetterRun::handOver(LetterResult r, bool anyNoHeader) {
  const std::string title = type_.title;
  const std::string verein = place_.facts.cVnr + padRight(o_.mandant, 1) + "ST" + clerkKey(place_.login);
  if (o_.lPdfPerMember) {
    output::PdfRunRequest req;
    req.report = "BRIEFPDF.RRW";
    req.master = r.letterTable;
    req.folder = o_.cFile;
    req.title = title;
    // The batch table has room for the association and mandant only.
    req.verein = place_.facts.cVnr + padRight(o_.mandant, 1);
    req.druP1 = o_.dDruck.toGerman();
    const bool mail = o_.lPdfMail && pdfMail_;
    auto run = mail ? output::makePdfsForMail(place_.ctx, req) : output::makePdfs(place_.ctx, req);
    int made = 0;
    if (run) {
      for (const auto& pdf : run->pdfs)
        if (pdf.ready) r.pdfs.push_back(pdf.file);
      made = run->made();
    }
    if (!run || made == 0) {
      std::string why = !run ? run.status().message() : run->messages.empty() ? std::string() : run->messages.front();
      ui().info("Hinweis", "PDF konnte nicht erzeugt werden." + (why.empty() ? std::string() : "\r\n" + why));
      r.end = LetterResult::End::Stopped;
      return r;
    }
    if (made < static_cast<int>(run->pdfs.size())) {
      std::string missing;
      for (const auto& pdf : run->pdfs)
        if (!pdf.ready) missing += (missing.empty() ? "" : ", ") + pdf.memberNumber;
      ui().info("Hinweis", "PDF konnte nicht erzeugt werden für Mitgl.-Nr. " + missing + ".");
    }
    r.end = LetterResult::End::Done;
    afterSuccess(r);
    ui().info("Hinweis", std::to_string(made) + " Erzeugte PDF-Dateien in >" + o_.cFile + "<.");
    if (mail) pdfMail_(*run, o_.cFile);
    return r;
  }
  std::string report = letterReport();
  if (anyNoHeader) {
    report = "BRFBLANKO.RRW";
    if (!place_.session.platform().exists(place_.dataDir / report)) {
      ui().info("Hinweis", "Reportdatei >BRFBLANKO.RRW< fehlt.");
      return r;
    }
  }
  std::string code = "D", printer = o_.cPrinter, outFile;
  if (o_.lExport) {
    auto eo = output::exportOutputOf(o_.cFile);
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = o_.cFile;
  }
  output::ReportRequest req;
  req.report = report;
  req.values = {{"RI_MASTER", r.letterTable.string()}, {"RI_PRINTER", code}, {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile}, {"RI_MEMO", ""}, {"VEREIN", verein}, {"DRU_P1", o_.dDruck.toGerman()},
                {"RI_WTITLE", title}};
  req.archive = o_.lArchiv;
  req.archivePrinter = o_.cArchivPrinter;
  req.belegart = title.substr(0, title.find(' '));
  req.druckdatum = "@DRU " + o_.dDruck.toGerman() + " @E";
  auto run = output::runReport(place_.ctx, req);
  if (!run) {
    r.end = LetterResult::End::Stopped;
    return r;
  }
  r.report = *run;
  r.end = LetterResult::End::Done;
  afterSuccess(r);
  if (o_.lExport) ui().info("Hinweis", "Briefe auf " + o_.cFile + " gespeichert.");
  return r;
}

void LetterRun::afterSuccess(LetterResult& r) {
  // The confirmation date of each resignation, under the member's lock; a
  // member held by another workstation keeps its record as it was and is
  // named to the clerk.
  if (!confirmations_.empty()) {
    Tables t(place_.session, place_.dataDir);
    auto m = t.table("MITGLIED", "IMITGNR");
    for (const auto& [nr, date] : confirmations_) {
      if (!m) {
        r.notConfirmed.push_back(nr);
        continue;
      }
      auto f = common::seekMemberNumber(**m, nr);
      if (!f || !*f) continue;
      const uint32_t rec = (*m)->recNo();
      if (!(*m)->lockRecord(rec, true).isOk()) {
        r.notConfirmed.push_back(nr);
        continue;
      }
      Status s = (*m)->putDate("KUEDATOK", date);
      if (s.isOk()) s = (*m)->commit();
      (void)(*m)->unlockRecord(rec);
      if (s.isOk()) ++r.confirmed;
      else r.notConfirmed.push_back(nr);
    }
    if (!r.notConfirmed.empty()) {
      std::string msg;
      for (const std::string& nr : r.notConfirmed)
        msg += (msg.empty() ? "" : "\r\n") + std::string("Mitglieds-Datensatz bereits gesperrt. Keine Bestätigung für Mitgl.-Nr. ") + nr;
      ui().info("Hinweis", msg);
    }
  }
  if (history_) r.historyEntries = history_->writeTo(place_.session, place_.dataDir, place_.facts);
  // The settings of the type, for the next letters.
  Tables t(place_.session, place_.dataDir);
  auto zev = t.table("ZEVSTAM2", "IZEVNR");
  if (zev) {
    auto f = (*zev)->seek(xbase::SeekKey::ofText(utf8ToCp850(place_.facts.cVnr + o_.mandant)));
    if (f && *f) {
      const uint32_t rec = (*zev)->recNo();
      if ((*zev)->lockRecord(rec, true).isOk()) {
        Status s = (*zev)->putText(type_.settingsField, formatLetterSettings({o_.cTextBlock, o_.nTopLines, o_.nMargin}));
        if (s.isOk()) (void)(*zev)->commit();
        (void)(*zev)->unlockRecord(rec);
      }
    }
  }
}

}  // namespace zev::letters
