#include "output/ReportRuns.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/SharedTable.h"
#include "output/ReportWindowRegistry.h"
#include "output/RunAnswer.h"
#include "xbase/Environment.h"

#include "output/OpenModes.h"

namespace zev::output {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunIn = "RRWRUNIN";

std::string dirArgument(const fs::path& dir) {
  std::string d = dir.string();
  if (!d.empty() && d.back() != '/') d += '/';
  return "/R" + d;
}

Result<int> startRuntime(ReportRunContext& ctx, std::vector<std::string> args) {
  ProcessOptions po;
  po.args = std::move(args);
  po.workingDirectory = ctx.dataDir;
  po.environment = ctx.runtimeEnvironment;
  Result<int> pid = ctx.runtime.empty() ? Result<int>(Status::notFound("kein Reportprogramm"))
                                        : ctx.platform().startProcess(ctx.runtime, po);
  if (!pid) {
    // The clerk's message names the program and where it was looked for,
    // so that the administrator sees at once what is missing.
    std::string text = "RRWRUN.EXE kann nicht gestartet werden !\r\nReportprogramm: " +
                       (ctx.runtime.empty() ? std::string("zevreport") : ctx.runtime.string()) + "\r\n" +
                       pid.status().message();
    if (!ctx.runtimeTried.empty()) {
      text += "\r\nGesucht in:";
      for (const auto& t : ctx.runtimeTried) text += "\r\n  " + t.string();
    }
    ctx.session.log("RRWRUN.EXE kann nicht gestartet werden !", text);
    ctx.ui().error("Fehler", text);
    return Status(pid.status().code(), text);
  }
  return pid;
}

// Waits about `ms` milliseconds in small steps, running the idle routine.
void idleWait(ReportRunContext& ctx, int ms) {
  int64_t end = ctx.platform().monotonicMillis() + ms;
  while (ctx.platform().monotonicMillis() < end) {
    if (ctx.idle) ctx.idle();
    ctx.platform().sleepMillis(50);
  }
}

// Positions the table on the row of a report; false when there is none.
Result<bool> seekReport(xbase::WorkArea& a, const std::string& report) {
  std::string want(trim(report));
  ZEV_RETURN_IF_ERROR(a.setOrder(0));
  for (Status s = a.goTop(); !a.eof(); s = a.skip(1)) {
    if (!s.isOk()) return s;
    auto name = a.getText("RI_REPORT");
    if (!name) return name.status();
    if (!want.empty() && equalsIgnoreCase(trim(*name), want)) return true;
  }
  return false;
}

Result<RunInRecord> withReportRow(ReportRunContext& ctx, const std::string& cReport,
                                  const std::function<bool(data::SharedTable&)>& change) {
  auto t = data::SharedTable::open(ctx.session, runInTable(ctx).string());
  if (!t->lOK) return Status::notFound(t->cError.empty() ? "RRWRUNIN.DBF kann nicht geöffnet werden." : t->cError);
  xbase::WorkArea& a = *t->area();
  auto found = seekReport(a, cReport);
  if (!found || !*found) {
    std::string text = "Der Report " + std::string(trim(cReport)) + " ist in der Datenbank " + kRunIn +
                       ".DBF nicht vorhanden!";
    if (!found) text += "\r\n" + found.status().message();
    t->release();
    ctx.ui().error("Fehler", text);
    return Status::notFound(text);
  }
  if (change && !change(*t)) {
    t->release();
    return Status::locked(std::string(kRunIn) + "-Datensatz bereits gesperrt. ");
  }
  RunInRecord r;
  r.nRecord = a.recNo();
  auto title = a.getText("RI_WTITLE");
  r.cTitle = title ? std::string(trim(*title)) : std::string();
  t->release();
  return r;
}

}  // namespace

fs::path runInTable(const ReportRunContext& ctx) { return ctx.dataDir / "RRWRUNIN.DBF"; }
fs::path batchTable(const ReportRunContext& ctx) { return ctx.jobDir() / "RRWRALL.DBF"; }

ReportProgram findReportRuntime(Platform& platform, const fs::path& programDir) {
  constexpr const char* kName = "zevreport";
  ReportProgram r;
  if (std::string env = platform.environmentVariable("ZEV_REPORT_PROGRAM"); !env.empty()) {
    r.program = env;
    r.tried = {r.program};
    return r;
  }
  if (!programDir.empty()) {
    r.tried.push_back(programDir / kName);
    r.tried.push_back(programDir.parent_path() / kName / kName);
  }
  for (const std::string& dir : split(platform.environmentVariable("PATH"), ':'))
    if (!dir.empty()) r.tried.push_back(fs::path(dir) / kName);
  for (const auto& c : r.tried) {
    if (platform.exists(c)) {
      r.program = c;
      return r;
    }
  }
  r.program = r.tried.empty() ? fs::path(kName) : r.tried.front();
  return r;
}

Result<RunInRecord> findRunInRecord(ReportRunContext& ctx, const std::string& cReport) {
  return withReportRow(ctx, cReport, {});
}

Result<RunInRecord> setRunInRecord(ReportRunContext& ctx, const std::string& cReport, const FieldValues& values) {
  LongValues longValues;
  auto row = withReportRow(ctx, cReport, [&](data::SharedTable& t) {
    return t.changeCurrent(kRunIn, [&](xbase::WorkArea& a) {
      longValues.clear();  // a change that is tried again starts afresh
      for (const auto& [name, value] : values) {
        const xbase::FieldDef* def = a.field(name);
        if (!def) continue;  // a missing or mistyped field is passed over
        if (def->type == 'C' && value.isText() && utf8ToCp850(value.text()).size() > def->len)
          longValues.emplace_back(toUpperAscii(name), value.text());
        Status s = a.put(name, value);
        if (!s.isOk() && value.isText()) {
          // A number or logical given as text.
          const xbase::FieldDef* f = a.field(name);
          if (f->type == 'N') {
            if (auto d = Decimal::parse(value.text())) s = a.put(name, *d);
          } else if (f->type == 'L') {
            std::string v = toUpperAscii(trim(value.text()));
            s = a.put(name, v == "T" || v == "J" || v == "Y" || v == ".T.");
          }
        }
        if (!s.isOk()) ctx.session.log("SETRRWRUNIN: Feld " + name + " nicht geschrieben", s.message());
      }
      return Status::ok();
    });
  });
  if (row) row->longValues = std::move(longValues);
  return row;
}

Result<int> startReportRuntime(ReportRunContext& ctx, uint32_t nRecord, const LongValues& longValues) {
  return startReportRuntime(ctx, runInTable(ctx), nRecord, longValues);
}

std::vector<std::string> runtimeArguments(const ReportRunContext& ctx, const fs::path& controlTable, uint32_t nRecord,
                                          const LongValues& longValues) {
  std::vector<std::string> args{controlTable.string(), std::to_string(nRecord), dirArgument(ctx.dataDir)};
  for (const auto& [name, text] : longValues) args.push_back("/V" + name + "=" + text);
  return args;
}

Result<int> startReportRuntime(ReportRunContext& ctx, const fs::path& controlTable, uint32_t nRecord,
                               const LongValues& longValues) {
  return startRuntime(ctx, runtimeArguments(ctx, controlTable, nRecord, longValues));
}

Status createBatchTable(ReportRunContext& ctx, const std::vector<ControlRecord>& jobs) {
  Platform& p = ctx.platform();
  fs::path table = batchTable(ctx);
  ZEV_RETURN_IF_ERROR(p.createDirectories(table.parent_path()));
  if (p.exists(table)) ZEV_RETURN_IF_ERROR(p.remove(table));
  ZEV_RETURN_IF_ERROR(xbase::Table::create(p, table, ControlRecord::batchFields()));
  xbase::Environment env(p);
  auto area = env.open(table, exclusiveTable());
  if (!area) return area.status();
  for (const auto& job : jobs) {
    // A batch names many jobs: a text that does not fit is refused, not cut.
    auto longer = job.tooLongFor(**area);
    if (!longer.empty()) {
      (void)env.closeAll();
      return Status::invalid("Der Name >" + longer.front().second + "< ist zu lang für den Sammelauftrag (" +
                             longer.front().first + ").");
    }
    ZEV_RETURN_IF_ERROR((*area)->appendBlank());
    ZEV_RETURN_IF_ERROR(job.write(**area));
  }
  return env.closeAll();
}

Result<int> startBatchRun(ReportRunContext& ctx) {
  return startRuntime(ctx, {batchTable(ctx).string(), dirArgument(ctx.dataDir)});
}

bool closeReportWindows(ReportRunContext& ctx, const std::string& cTitle) {
  ReportWindowRegistry reg(ctx.platform(), ctx.windowFolder.empty()
                                               ? ReportWindowRegistry::defaultFolder(ctx.platform())
                                               : ctx.windowFolder);
  auto open = reg.openWindows(cTitle);
  if (open.empty()) return true;
  for (const auto& w : open) (void)reg.requestClose(w.id);
  int64_t end = ctx.platform().monotonicMillis() + 10000;
  while (ctx.platform().monotonicMillis() < end) {
    idleWait(ctx, 100);
    if (reg.openWindows(cTitle).empty()) return true;
  }
  return false;
}

Result<int> archiveCopy(ReportRunContext& ctx, uint32_t nRecord, const std::string& cArchivePrinter,
                        const std::string& cBelegart, const std::string& cDruckdatum, const LongValues& longValues) {
  Platform& p = ctx.platform();
  xbase::Environment env(p);
  auto src = env.open(runInTable(ctx), readOnlyTable());
  if (!src) return src.status();
  ZEV_RETURN_IF_ERROR((*src)->goTo(nRecord));
  if ((*src)->eof()) return Status::notFound("Satz " + std::to_string(nRecord) + " fehlt in RRWRUNIN.DBF");
  auto rec = ControlRecord::read(**src);
  if (!rec) return rec.status();
  std::vector<xbase::FieldDef> fields = (*src)->fieldDefs();
  char num[8];
  std::snprintf(num, sizeof num, "%03u", nRecord % 1000);
  fs::path copy = ctx.jobDir() / ("RUNIN" + std::string(num) + ".DBF");
  ZEV_RETURN_IF_ERROR(p.createDirectories(copy.parent_path()));
  for (fs::path old : {copy, xbase::Table::memoPathFor(copy, xbase::MemoKind::Fpt)})
    if (p.exists(old)) ZEV_RETURN_IF_ERROR(p.remove(old));
  ZEV_RETURN_IF_ERROR(xbase::Table::create(p, copy, fields));
  rec->RI_PRINTER = "P";
  rec->RI_WPTR = cArchivePrinter;
  rec->RI_OUTFILE.clear();
  rec->BELEGART = "@BELEGART " + cBelegart + " @E";
  if (!cDruckdatum.empty()) rec->DRUCKDATUM = cDruckdatum;
  {
    auto dst = env.open(copy, exclusiveTable());
    if (!dst) return dst.status();
    ZEV_RETURN_IF_ERROR((*dst)->appendBlank());
    ZEV_RETURN_IF_ERROR(rec->write(**dst));
    ZEV_RETURN_IF_ERROR(env.close(*dst));
  }
  (void)env.closeAll();
  // The copy prints: it has no output file.
  LongValues copyValues;
  for (const auto& v : longValues)
    if (v.first != "RI_OUTFILE") copyValues.push_back(v);
  return startReportRuntime(ctx, copy, 1, copyValues);
}

bool awaitRunAnswer(ReportRunContext& ctx, int pid, const std::function<Result<int>()>& restart) {
  fs::path dir = ctx.dataDir;
  for (int round = 0; round < 3; ++round) {
    idleWait(ctx, 1000);
    auto answer = RunAnswer::read(ctx.platform(), dir, pid);
    if (!answer) continue;
    std::string text;
    for (const auto& m : *answer) {
      if (m.empty()) continue;
      if (!text.empty()) text += "\r\n";
      text += m;
    }
    if (text.empty()) return true;
    if (!ctx.ui().question("Fehler", "Der Reportgenerator meldet:\r\n" + text + "\r\n" + "Wiederholen?")) return false;
    auto again = restart();
    if (!again) return false;
    pid = *again;
    round = -1;
  }
  return true;
}

Result<ReportRun> runReport(ReportRunContext& ctx, const ReportRequest& request) {
  auto row = findRunInRecord(ctx, request.report);
  if (!row) return row.status();
  std::string title = row->cTitle;
  for (const auto& [name, value] : request.values)
    if (equalsIgnoreCase(name, "RI_WTITLE") && value.isText()) title = std::string(trim(value.text()));
  if (!closeReportWindows(ctx, title)) {
    std::string text = "Alter Ausdruck " + title + " noch nicht beendet.";
    ctx.ui().info("Hinweis", text);
    return Status::cancelled(text);
  }
  FieldValues values = request.values;
  values.emplace_back("RI_DISPERR", !ctx.serverMode);
  auto set = setRunInRecord(ctx, request.report, values);
  if (!set) return set.status();
  ReportRun run;
  run.title = set->cTitle;
  auto pid = startReportRuntime(ctx, set->nRecord, set->longValues);
  if (!pid) return pid.status();
  run.pid = *pid;
  if (ctx.serverMode) {
    uint32_t n = set->nRecord;
    if (!awaitRunAnswer(ctx, run.pid, [&] { return startReportRuntime(ctx, n, set->longValues); }))
      return Status::cancelled("Der Reportgenerator meldet einen Fehler.");
  }
  run.started = true;
  if (request.archive && trim(ctx.flags.UPD16) == "J") {
    std::string type = request.belegart.empty() ? run.title : request.belegart;
    auto a = archiveCopy(ctx, set->nRecord, request.archivePrinter, type, request.druckdatum, set->longValues);
    if (a) run.archivePid = *a;
  }
  return run;
}

}  // namespace zev::output
