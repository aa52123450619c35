// A member list over 100,000 members with a condition, from the start of
// the run to the finished PDF: the member loop with its rules and the
// condition, the work table, the control record and the report runtime
// zevreport rendering the list. The baseline, measured in the same run, is
// one scan of MITGLIED evaluating the same condition alone.
//
// zevreport is looked for beside the benchmark's build folder
// (apps/zevreport/zevreport) or taken from $ZEV_REPORT_PROGRAM; without it
// the run ends at the filled work table (the control record is written, the
// start fails) and the label says so.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/Platform.h"
#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "data/ReportLayoutCopy.h"
#include "lists/MemberListRun.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "SilentUi.h"
#include "xbase/Environment.h"
#include "xbase/expr/Expression.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 100000;
const char* kCondition = "ORT = \"Köln\" .AND. OBTRG > 50";

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-lists-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  fs::path work = root / "temp";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  std::unique_ptr<output::ReportRunContext> ctx;
  bool withRuntime = false;
  int64_t listed = 0;

  Office() {
    fs::create_directories(work);
    Platform& p = Platform::system();
    session = std::make_unique<data::DataSession>(p, ui);
    auto schema = data::DataSetSchema::load(p, fs::path(ZEV_SOURCE_DIR) / "datasets");
    data::DataSetCreator creator(*session, *schema);
    data::NewDataSetOptions o;
    o.verein = "12";
    o.name = "Mieterverein Musterstadt e.V.";
    o.today = p.now().date;
    (void)creator.create(data, o);
    (void)data::copyReportLayouts(p, fs::path(ZEV_SOURCE_DIR) / "datasets", data);
    fillMembers();
    ctx = std::make_unique<output::ReportRunContext>(*session);
    ctx->dataDir = data;
    ctx->workDir = work;
    ctx->windowFolder = root / "fenster";
    fs::path self = fs::read_symlink("/proc/self/exe");
    ctx->runtime = output::findReportRuntime(p, self.parent_path().parent_path() / "apps" / "zevreport").program;
    withRuntime = !ctx->runtime.empty() && fs::exists(ctx->runtime);
    ctx->runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"},
                               {"ZEV_REPORT_WINDOWS", (root / "fenster").string()}};
  }
  ~Office() {
    ctx.reset();
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void fillMembers() {
    static const char* places[] = {"Köln", "München", "Düsseldorf", "Görlitz", "Lübeck", "Bonn", "Essen",
                                   "Hamburg", "Bremen", "Kiel"};
    static const char* names[] = {"Müller", "Schäfer", "Groß", "Öztürk", "Weiß", "Krämer", "Böhm"};
    xbase::OpenOptions exclusive;
    exclusive.exclusive = true;
    auto a = session->env().open(data / "MITGLIED.DBF", exclusive);
    xbase::WorkArea& m = **a;
    for (int i = 0; i < kMembers; ++i) {
      char nr[16];
      std::snprintf(nr, sizeof nr, "1%06d", i);
      (void)m.appendBlank();
      (void)m.putText("MITGNR", nr);
      (void)m.putText("ANREDKZ", i % 2 ? "2" : "1");
      (void)m.putText("NAME", names[i % 7]);
      (void)m.putText("VNAME", "Jürgen");
      (void)m.putText("STRASSE", "Hauptstraße " + std::to_string(1 + i % 200));
      (void)m.putText("PLZ", std::to_string(10000 + i % 89999));
      (void)m.putText("ORT", places[i % 10]);
      (void)m.putDate("GEBDAT", Date::fromYmd(1940 + i % 60, 1 + i % 12, 1 + i % 28));
      (void)m.putDate("AUFNDAT", Date::fromYmd(2000 + i % 25, 1, 1));
      (void)m.putMoney("OBTRG", Money::fromCents((i * 733) % 20000));
    }
    (void)session->env().close(&m);
  }
};

Office& office() {
  static Office* o = new Office();
  return *o;
}

// One scan of MITGLIED evaluating the condition alone.
void BM_ScanWithCondition(benchmark::State& state) {
  Office& o = office();
  xbase::OpenOptions scan;
  scan.readOnly = true;
  scan.alias = "SCAN";
  auto a = o.session->env().open(o.data / "MITGLIED.DBF", scan);
  xbase::WorkArea& m = **a;
  xbase::expr::CompileOptions opt;
  opt.area = &m;
  opt.resolver = &o.session->env();
  auto e = xbase::expr::Expression::compile(kCondition, opt);
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip())
      if (auto t = e->test(m); t.isOk() && *t) ++hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["members"] = kMembers;
  state.counters["selected"] = static_cast<double>(hits);
  (void)o.session->env().close(&m);
}
BENCHMARK(BM_ScanWithCondition)->Unit(benchmark::kMillisecond)->UseRealTime();

lists::ListOptions listOptions(const fs::path& pdf) {
  lists::ListOptions lo;
  lo.kind = lists::ListKind::Members;
  lo.cCondition = kCondition;
  lo.lOffen = true;
  lo.dDruck = Platform::system().now().date;
  lo.lExport = true;
  lo.cExportFile = pdf.string();
  return lo;
}

lists::ListRunPlace place(Office& o) {
  common::AppFacts facts;
  facts.cVnr = "12";
  facts.cSb = "MU";
  facts.sMitpic = "9999999";
  return lists::ListRunPlace{*o.session, *o.ctx, facts, o.data, o.work, "01", {}, {}};
}

// "Zählen": the member loop with the rules and the condition.
void BM_MemberListCount(benchmark::State& state) {
  Office& o = office();
  auto p = place(o);
  for (auto _ : state) {
    lists::MemberListRun run(p, listOptions(o.work / "liste.pdf"));
    auto r = run.count();
    o.listed = r.counters.found;
    benchmark::DoNotOptimize(r);
  }
  state.counters["listed"] = static_cast<double>(o.listed);
}
BENCHMARK(BM_MemberListCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Start" to the finished PDF.
void BM_MemberListToPdf(benchmark::State& state) {
  Office& o = office();
  auto p = place(o);
  fs::path pdf = o.work / "liste.pdf";
  for (auto _ : state) {
    std::error_code ec;
    fs::remove(pdf, ec);
    lists::MemberListRun run(p, listOptions(pdf));
    auto r = run.start();
    if (r.report.pid > 0) (void)Platform::system().waitProcess(r.report.pid);
    o.listed = r.counters.found;
  }
  state.counters["listed"] = static_cast<double>(o.listed);
  state.counters["pdf_kb"] = fs::exists(pdf) ? static_cast<double>(fs::file_size(pdf)) / 1024 : 0;
  state.SetLabel(o.withRuntime && fs::exists(pdf) ? "bis zur fertigen PDF" : "bis zur gefüllten Arbeitstabelle");
}
BENCHMARK(BM_MemberListToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
