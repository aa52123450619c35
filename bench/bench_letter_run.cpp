// A serial letter to the members of a selection, from "Start" to the
// finished PDF: the control rows, the merge of a one-page text block for
// every member into the letter table and the report runtime zevreport
// rendering one page per letter. The baseline, measured in the same run,
// is the member list of the same selection to its PDF (one line per
// member). $ZEV_BENCH_MEMBERS sets the member count (default 10,000).
//
// zevreport is looked for beside the benchmark's build folder
// (apps/zevreport/zevreport) or taken from $ZEV_REPORT_PROGRAM.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SilentUi.h"
#include "base/Platform.h"
#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "data/ReportLayoutCopy.h"
#include "letters/dialog/LetterRun.h"
#include "lists/MemberListRun.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "xbase/Environment.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

const char* kCondition = "OBTRG > 0";

const char* kLetter =
    "#Anrede\r\n\r\n"
    "zu unserer Mitgliederversammlung am 20. März laden wir Sie herzlich ein.\r\n"
    "Auf der Tagesordnung stehen der Bericht des Vorstands, die Wahl der\r\n"
    "Kassenprüfer und die Anpassung der Beiträge.\r\n\r\n"
    "#?Für Ihr Mitgliedskonto sind noch #Betrag€ offen; bitte überweisen Sie\r\n"
    "#?den Betrag bis zum Monatsende.\r\n\r\n"
    "Ihre Mitgliedsnummer: #M-Nr.\r\n"
    "Ihre Anschrift bei uns: #STRASSE, #PLZ #ORT\r\n\r\n"
    "Mit freundlichen Grüßen\r\n\r\n"
    "Ihr Mieterverein\r\n";

int members() {
  const char* n = std::getenv("ZEV_BENCH_MEMBERS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 10000;
}

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-letters-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  fs::path work = root / "temp";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  std::unique_ptr<output::ReportRunContext> ctx;
  common::AppFacts facts;
  int64_t selected = 0;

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
    fill();
    ctx = std::make_unique<output::ReportRunContext>(*session);
    ctx->dataDir = data;
    ctx->workDir = work;
    ctx->windowFolder = root / "fenster";
    fs::path self = fs::read_symlink("/proc/self/exe");
    ctx->runtime = output::findReportRuntime(p, self.parent_path().parent_path() / "apps" / "zevreport").program;
    ctx->runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", (root / "fenster").string()}};
    ctx->cSb = "MU";
    ctx->cTabNr = "01";
    facts.cVnr = "12";
    facts.cSb = "MU";
    facts.cUserid = "mueller";
    facts.cMDT = {""};
    facts.sMitpic = "9999999";
  }
  ~Office() {
    ctx.reset();
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void fill() {
    static const char* places[] = {"Köln", "München", "Düsseldorf", "Görlitz", "Lübeck"};
    static const char* names[] = {"Müller", "Schäfer", "Groß", "Öztürk", "Weiß", "Krämer", "Böhm"};
    auto a = session->env().open(data / "MITGLIED.DBF");
    xbase::WorkArea& m = **a;
    for (int i = 0; i < members(); ++i) {
      char nr[16];
      std::snprintf(nr, sizeof nr, "1%06d", i);
      (void)m.appendBlank();
      (void)m.putText("MITGNR", nr);
      (void)m.putText("ANREDKZ", i % 2 ? "2" : "1");
      (void)m.putText("NAME", names[i % 7]);
      (void)m.putText("VNAME", "Jürgen");
      (void)m.putText("STRASSE", "Hauptstraße " + std::to_string(1 + i % 200));
      (void)m.putText("PLZ", std::to_string(10000 + i % 89999));
      (void)m.putText("ORT", places[i % 5]);
      (void)m.putMoney("OBTRG", Money::fromCents((i * 733) % 20000));
      (void)m.commit();
      (void)m.unlockAll();
    }
    auto t = session->env().open(data / "TEXTSTND.DBF");
    (void)(*t)->appendBlank();
    (void)(*t)->putText("TXTNR", "SE1");
    (void)(*t)->putText("TEXT", kLetter);
    (void)(*t)->commit();
    (void)session->env().closeAll();
  }
};

Office& office() {
  static Office* o = new Office();
  return *o;
}

void BM_MemberListToPdf(benchmark::State& state) {
  Office& o = office();
  lists::ListRunPlace place{*o.session, *o.ctx, o.facts, o.data, o.work, "01", {}, {}};
  const fs::path pdf = o.work / "liste.pdf";
  for (auto _ : state) {
    lists::ListOptions lo;
    lo.cCondition = kCondition;
    lo.dDruck = Platform::system().now().date;
    lo.lExport = true;
    lo.cExportFile = pdf.string();
    lists::MemberListRun run(place, lo);
    auto r = run.start();
    if (r.report.pid > 0) (void)Platform::system().waitProcess(r.report.pid);
    o.selected = r.counters.found;
  }
  state.counters["members"] = static_cast<double>(o.selected);
  state.counters["pdf_kb"] = fs::exists(pdf) ? static_cast<double>(fs::file_size(pdf)) / 1024 : 0;
}
BENCHMARK(BM_MemberListToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LetterRunToPdf(benchmark::State& state) {
  Office& o = office();
  letters::LetterRunPlace place{*o.session, *o.ctx, o.facts, o.data, o.work, "01", "mueller", {}};
  const fs::path pdf = o.work / "briefe.pdf";
  int64_t letters = 0;
  for (auto _ : state) {
    letters::LetterOptions lo;
    lo.kind = letters::LetterKind::Serial;
    lo.cCondition = kCondition;
    lo.cTextBlock = "SE1";
    lo.dDruck = Platform::system().now().date;
    lo.lExport = true;
    lo.cFile = pdf.string();
    letters::LetterRun run(place, lo);
    auto built = run.build();
    auto r = run.print();
    if (r.report.pid > 0) (void)Platform::system().waitProcess(r.report.pid);
    letters = r.written;
    benchmark::DoNotOptimize(built);
  }
  state.counters["letters"] = static_cast<double>(letters);
  state.counters["pdf_kb"] = fs::exists(pdf) ? static_cast<double>(fs::file_size(pdf)) / 1024 : 0;
}
BENCHMARK(BM_LetterRunToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
