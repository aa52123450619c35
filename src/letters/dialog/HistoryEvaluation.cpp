#include "letters/dialog/HistoryEvaluation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"
#include "xbase/expr/Expression.h"

namespace zev::letters {
namespace {

namespace fs = std::filesystem;
using xbase::WorkArea;

std::string text(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getText(field);
  return r.isOk() ? std::string(trimRight(*r)) : std::string();
}

std::vector<xbase::FieldDef> workTableFields() {
  return {{"MITGNR", 'C', 12, 0, 0},   {"ID", 'C', 4, 0, 0},       {"TYP", 'C', 3, 0, 0},
          {"VEREIN", 'C', 1, 0, 0},    {"EDATUM", 'D', 8, 0, 0},   {"EREIGNIS", 'C', 40, 0, 0},
          {"BEMERKUNG", 'C', 40, 0, 0}, {"SB", 'C', 2, 0, 0},      {"WERT", 'N', 9, 2, 0},
          {"ANREDE", 'C', 10, 0, 0},   {"NAME", 'C', 30, 0, 0},    {"VNAME", 'C', 25, 0, 0},
          {"AUFNDAT", 'D', 8, 0, 0},   {"GEBDAT", 'D', 8, 0, 0},   {"ENDEM", 'D', 8, 0, 0},
          {"LANDKZ", 'C', 3, 0, 0},    {"PLZ", 'C', 5, 0, 0},      {"ORT", 'C', 30, 0, 0},
          {"BEITART", 'C', 2, 0, 0},   {"STRASSE", 'C', 30, 0, 0}, {"TELEF", 'C', 36, 0, 0}};
}

// The tables a history run reads: the entries, the member of each entry
// and the event catalogue, opened shared; orders and records come back.
struct Tables {
  data::DataSession& session;
  std::vector<data::SharedTable::Ptr> open;
  std::vector<data::KeptPosition> kept;
  WorkArea *historie = nullptr, *mitglied = nullptr, *hprofile = nullptr, *tabelle = nullptr;

  explicit Tables(data::DataSession& s) : session(s) {}
  ~Tables() {
    kept.clear();
    for (auto& t : open) t->release();
  }
  Status openAll(const fs::path& dir) {
    for (auto [area, name, tag] : std::initializer_list<std::tuple<WorkArea**, const char*, const char*>>{
             {&historie, "HISTORIE", "IMIHIST"}, {&mitglied, "MITGLIED", "IMITGNR"},
             {&hprofile, "HPROFILE", "IIDHPROF"}, {&tabelle, "TABELLE", "ITYP"}}) {
      auto p = data::SharedTable::open(session, (dir / name).string());
      if (!p || !p->lOK || !p->area()) return Status::notFound(std::string(name) + ".DBF");
      open.push_back(p);
      kept.emplace_back(*p->area());
      ZEV_RETURN_IF_ERROR(p->area()->setOrder(tag));
      *area = p->area();
    }
    return Status::ok();
  }
};

// The condition over HISTORIE; the member of the entry is positioned
// before each test so that MITGLIED->... reads the entry's member.
struct HistoryCondition {
  std::unique_ptr<xbase::expr::Expression> expression;
  Result<bool> test(Tables& t) const {
    ZEV_RETURN_IF_ERROR(common::seekMemberNumber(*t.mitglied, text(t.historie, "MITGNR")).status());
    if (!expression) return true;
    return expression->test(*t.historie);
  }
};

Result<HistoryCondition> compileCondition(const std::string& condition, Tables& t, data::DataSession& session) {
  HistoryCondition c;
  if (trim(condition).empty()) return c;
  xbase::expr::CompileOptions opt;
  opt.area = t.historie;
  opt.resolver = &session.env();
  opt.platform = &session.platform();
  auto e = xbase::expr::Expression::compile(trim(condition), opt);
  if (!e) return e.status();
  c.expression = std::make_unique<xbase::expr::Expression>(std::move(*e));
  return c;
}

std::string faulty(const std::string& why) {
  return "Fehlerhafte Selektion, bitte Schreibweise überprüfen !" + (why.empty() ? std::string() : "\r\n" + why);
}

}  // namespace

Ui& HistoryEvaluation::ui() { return place_.session.ui(); }

fs::path HistoryEvaluation::workTablePath() const { return place_.workDir / ("LIHIST" + place_.facts.cSb + ".DBF"); }

bool HistoryEvaluation::tick(int64_t done, int64_t total) {
  if (done % 50 != 0) return !stop_;
  if (place_.idle) place_.idle();
  if (progress_ && !progress_(done, total)) stop_ = true;
  return !stop_;
}

std::string HistoryEvaluation::checkCondition() {
  Tables t(place_.session);
  if (Status s = t.openAll(place_.dataDir); !s.isOk()) return s.message();
  auto c = compileCondition(o_.cCondition, t, place_.session);
  if (!c) return faulty(c.status().message());
  if (Status s = t.historie->goTop(); !s.isOk()) return s.message();
  if (t.historie->eof()) return {};
  auto r = c->test(t);
  return r ? std::string() : faulty(r.status().message());
}

HistoryResult HistoryEvaluation::report() {
  HistoryResult r;
  stop_ = false;
  if (o_.report == HistoryReport::History && trim(o_.cCondition).empty()) {
    ui().messageBox({"Abbruch", "Keine Selektion gewählt !", Buttons::Ok, MessageIcon::Stop, 0});
    return r;
  }
  if (o_.nThreshold <= 0) {
    ui().info("Hinweis", "Wert muss größer Null sein");
    return r;
  }
  if (std::string fault = checkCondition(); !fault.empty()) {
    ui().info("Hinweis", fault);
    return r;
  }
  Tables t(place_.session);
  if (Status s = t.openAll(place_.dataDir); !s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  auto cond = compileCondition(o_.cCondition, t, place_.session);
  if (!cond) return r;
  auto& env = place_.session.env();
  const fs::path file = workTablePath();
  Status why;
  int rc = data::WorkTable::createLocal(place_.session, file.string(), workTableFields(), {}, place_.idle, &why);
  xbase::OpenOptions own;
  own.exclusive = true;
  own.openStructuralIndex = false;
  auto opened = rc == 0 ? env.open(file, own) : Result<WorkArea*>(why.isOk() ? Status::ioError(file.string()) : why);
  if (!opened) {
    ui().messageBox({"Abbruch", (file.parent_path() / file.stem()).string() + ".DBF kann nicht erstellt werden.",
                     Buttons::Ok, MessageIcon::Stop, 0});
    return r;
  }
  WorkArea& out = **opened;
  r.workTable = file;
  std::map<std::string, int64_t> perMember;
  std::map<std::string, std::string> kinds;
  WorkArea* h = t.historie;
  WorkArea* m = t.mitglied;
  auto total = h->lastRec();
  Status err;
  for (err = h->goTop(); err.isOk() && !h->eof() && !stop_; err = h->skip()) {
    ++r.read;
    const std::string typ = text(h, "TYP");
    if (o_.report == HistoryReport::Recommendations && typ != "EMP") continue;
    if (o_.report == HistoryReport::Cancellations && typ != "KUE") continue;
    auto keep = cond->test(t);
    if (!keep) { err = keep.status(); break; }
    if (!*keep) {
      if (!tick(r.read, total ? *total : 0)) break;
      continue;
    }
    const std::string nr = text(h, "MITGNR");
    const std::string id = text(h, "ID");
    if (!kinds.count(id)) {
      auto f = t.hprofile->seek(xbase::SeekKey::ofText(utf8ToCp850(id)));
      kinds[id] = f && *f ? text(t.hprofile, "FUNKTION") : std::string();
    }
    std::string anrede;
    if (!m->eof()) {
      auto f = t.tabelle->seek(xbase::SeekKey::ofText(utf8ToCp850("ANRD" + padRight(text(m, "ANREDKZ"), 5))));
      if (f && *f) anrede = text(t.tabelle, "TABTEXT");
    }
    err = out.appendBlank();
    for (auto [field, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"MITGNR", nr}, {"ID", id}, {"TYP", typ}, {"EREIGNIS", kinds[id]}, {"BEMERKUNG", text(h, "BEMERKUNG")},
             {"SB", text(h, "SB").substr(0, 2)}, {"ANREDE", anrede.substr(0, 10)}, {"NAME", text(m, "NAME")},
             {"VNAME", text(m, "VNAME")}, {"LANDKZ", text(m, "LAND")}, {"PLZ", text(m, "PLZ")},
             {"ORT", text(m, "ORT")}, {"BEITART", text(m, "BEITART")}, {"STRASSE", text(m, "STRASSE")},
             {"TELEF", (text(m, "TELEF") + text(m, "TELDI")).substr(0, 36)}})
      if (err.isOk()) err = out.putText(field, value);
    for (auto [field, source, area] : std::initializer_list<std::tuple<const char*, const char*, WorkArea*>>{
             {"EDATUM", "EREIGNIS", h}, {"AUFNDAT", "AUFNDAT", m}, {"GEBDAT", "GEBDAT", m}, {"ENDEM", "ENDEM", m}})
      if (err.isOk()) err = out.putDate(field, area->eof() ? Date() : area->getDate(source).valueOr(Date()));
    if (err.isOk()) err = out.putMoney("WERT", h->getMoney("WERT").valueOr(Money()));
    if (err.isOk()) err = out.flush();
    if (!err.isOk()) break;
    ++r.rows;
    ++perMember[nr];
    if (!tick(r.read, total ? *total : 0)) break;
  }
  if (Status closed = env.close(&out); err.isOk()) err = closed;
  if (!err.isOk()) {
    ui().info("Hinweis", faulty(err.message()));
    return r;
  }
  if (stop_) {
    r.end = HistoryResult::End::Cancelled;
    ui().info("Hinweis", "Auswertung Historiedaten abgebrochen !");
    return r;
  }
  if (r.rows == 0) {
    r.end = HistoryResult::End::NothingFound;
    ui().info("Hinweis", "Keine Daten gefunden !!!");
    return r;
  }
  if (o_.report == HistoryReport::History &&
      ui().messageBox({"Frage",
                       "Mitgl.Nr. mit " + std::to_string(o_.nThreshold) +
                           " Vorkommniss(en) werden in die Mitgliedsdatenbank\r\nim Feld >EXTRA1< eingetragen.",
                       Buttons::YesNo, MessageIcon::Question, 0}) == Answer::Yes) {
    // Marks of an earlier run go; members held elsewhere keep theirs.
    for (Status s = m->goTop(); s.isOk() && !m->eof(); s = m->skip()) {
      if (text(m, "EXTRA1").empty()) continue;
      const uint32_t rec = m->recNo();
      if (!m->lockRecord(rec, true).isOk()) continue;
      if (m->putText("EXTRA1", "").isOk()) (void)m->commit();
      (void)m->unlockRecord(rec);
    }
    for (const auto& [nr, n] : perMember) {
      if (n < o_.nThreshold) continue;
      auto f = common::seekMemberNumber(*m, nr);
      if (!f || !*f) continue;
      const uint32_t rec = m->recNo();
      if (!m->lockRecord(rec, true).isOk()) continue;
      if (m->putText("EXTRA1", nr).isOk() && m->commit().isOk()) ++r.marked;
      (void)m->unlockRecord(rec);
    }
    ui().info("Hinweis", r.marked > 0 ? "Auswertung fertig.\r\n" + std::to_string(r.marked) +
                                            " Einträge in Mitgliedsdatenbank vorgenommen."
                                      : std::string("Auswertung fertig."));
  }
  const bool history = o_.report == HistoryReport::History;
  char n[8];
  std::snprintf(n, sizeof n, "%2d", std::clamp(o_.nThreshold, 0, 99));
  output::ReportRequest req;
  req.report = history ? "HISTLIST.RRW" : "HISTSPEZI.RRW";
  req.values = {{"RI_MASTER", file.string()},
                {"RI_PRINTER", "D"},
                {"RI_WPTR", o_.cPrinter},
                {"RI_OUTFILE", ""},
                {"VEREIN", place_.facts.cVnr + " "},
                {"DRU_P1", o_.dDruck.toGerman()},
                {"DRU_P2", std::string(n)},
                {"RI_MEMO", o_.cCondition},
                {"PARAM1", history ? "Historie" : o_.report == HistoryReport::Recommendations ? "Empfehlungen"
                                                                                               : "Kündigungen"},
                {"PARAM2", o_.lSummary ? "J" : "N"}};
  // A file named by the clerk: the report as PDF or export instead of the preview.
  if (!trim(o_.cExportFile).empty()) {
    auto target = output::resolveExportTarget(place_.session.platform(), place_.dataDir, std::string(trim(o_.cExportFile)));
    if (!target) {
      ui().info("Hinweis", target.status().message());
      return r;
    }
    auto eo = output::exportOutputOf(target->string());
    req.values[1].second = eo.cOutput;
    req.values[2].second = eo.cPrinter;
    req.values[3].second = target->string();
  }
  auto run = output::runReport(place_.ctx, req);
  if (!run) return r;
  r.report = *run;
  r.end = HistoryResult::End::Done;
  return r;
}

HistoryResult HistoryEvaluation::remove() {
  HistoryResult r;
  stop_ = false;
  if (trim(o_.cCondition).empty() &&
      ui().messageBox({"Frage", "Keine Selektion gewählt !\r\nAlle Historie-Einträge löschen ?", Buttons::YesNo,
                       MessageIcon::Question, 0}) != Answer::Yes)
    return r;
  if (std::string fault = checkCondition(); !fault.empty()) {
    ui().info("Hinweis", fault);
    return r;
  }
  if (ui().messageBox({"Bestätigung", "Daten werden lt. Selektion gelöscht ?", Buttons::YesNo, MessageIcon::Question,
                       0}) != Answer::Yes)
    return r;
  Tables t(place_.session);
  if (Status s = t.openAll(place_.dataDir); !s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  auto cond = compileCondition(o_.cCondition, t, place_.session);
  if (!cond) return r;
  WorkArea* h = t.historie;
  auto total = h->lastRec();
  Status err;
  for (err = h->goTop(); err.isOk() && !h->eof() && !stop_; err = h->skip()) {
    ++r.read;
    auto keep = cond->test(t);
    if (!keep) { err = keep.status(); break; }
    if (*keep) {
      const uint32_t rec = h->recNo();
      if (!h->lockRecord(rec, true).isOk()) {
        ui().messageBox({"Abbruch", "Kann >HISTORIE.DBF< nicht sperren.", Buttons::Ok, MessageIcon::Stop, 0});
        r.end = HistoryResult::End::Stopped;
        return r;
      }
      err = h->deleteRecord();
      if (err.isOk()) err = h->commit();
      (void)h->unlockRecord(rec);
      if (!err.isOk()) break;
      ++r.rows;
    }
    if (!tick(r.read, total ? *total : 0)) break;
  }
  if (!err.isOk()) {
    ui().error("Fehler", err.message());
    return r;
  }
  if (stop_) {
    r.end = HistoryResult::End::Cancelled;
    return r;
  }
  char k[8];
  std::snprintf(k, sizeof k, "%6lld", static_cast<long long>(r.rows));
  ui().info("Hinweis", std::string(trim(k)) + " Daten gelöscht.");
  r.end = HistoryResult::End::Done;
  return r;
}

}  // namespace zev::letters
