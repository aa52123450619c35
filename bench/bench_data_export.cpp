// The member data export over 100,000 members: the same field list written
// as a text file (CSV) and as an Excel workbook (.xlsx). The baseline,
// measured in the same run, is one scan of MITGLIED reading the same
// fields; docs/benchmarks.md records the ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/Platform.h"
#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "lists/MemberDataExport.h"
#include "output/ReportRunContext.h"
#include "SilentUi.h"
#include "xbase/WorkArea.h"
#include "xbase/Environment.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 100000;
const char* kFields = "MITGNR;NAME;VNAME;STRASSE;PLZ;ORT;GEBDAT;AUFNDAT;OBTRG";

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-export-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  fs::path work = root / "temp";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  std::unique_ptr<output::ReportRunContext> ctx;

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
    fillMembers();
    ctx = std::make_unique<output::ReportRunContext>(*session);
    ctx->dataDir = data;
    ctx->workDir = work;
  }
  ~Office() {
    ctx.reset();
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void fillMembers() {
    static const char* places[] = {"Köln", "München", "Düsseldorf", "Görlitz", "Lübeck"};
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
      (void)m.putText("NAME", names[i % 7]);
      (void)m.putText("VNAME", "Jürgen");
      (void)m.putText("STRASSE", "Hauptstraße " + std::to_string(1 + i % 200));
      (void)m.putText("PLZ", std::to_string(10000 + i % 89999));
      (void)m.putText("ORT", places[i % 5]);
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

// One scan of MITGLIED reading the exported fields.
void BM_ScanReadingFields(benchmark::State& state) {
  Office& o = office();
  xbase::OpenOptions scan;
  scan.readOnly = true;
  scan.alias = "SCAN";
  auto a = o.session->env().open(o.data / "MITGLIED.DBF", scan);
  xbase::WorkArea& m = **a;
  for (auto _ : state) {
    size_t bytes = 0;
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) {
      for (const char* f : {"MITGNR", "NAME", "VNAME", "STRASSE", "PLZ", "ORT"}) bytes += m.getText(f)->size();
      bytes += m.getDate("GEBDAT")->toGerman().size() + m.getDate("AUFNDAT")->toGerman().size();
      bytes += m.getDecimal("OBTRG")->toString().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["members"] = kMembers;
  (void)o.session->env().close(&m);
}
BENCHMARK(BM_ScanReadingFields)->Unit(benchmark::kMillisecond)->UseRealTime();

void exportTo(benchmark::State& state, const char* file) {
  Office& o = office();
  common::AppFacts facts;
  facts.cVnr = "12";
  facts.cSb = "MU";
  lists::ListRunPlace place{*o.session, *o.ctx, facts, o.data, o.work, "01", {}, {}};
  int64_t lines = 0;
  for (auto _ : state) {
    lists::DataExportOptions opt;
    opt.fieldList = kFields;
    opt.padded = false;
    opt.cFile = (o.work / file).string();
    lists::MemberDataExport run(place, opt);
    lines = run.start().lines;
  }
  state.counters["lines"] = static_cast<double>(lines);
  std::error_code ec;
  state.counters["file_kb"] = static_cast<double>(fs::file_size(o.work / file, ec)) / 1024;
}

void BM_ExportToCsv(benchmark::State& state) { exportTo(state, "export.csv"); }
BENCHMARK(BM_ExportToCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ExportToXlsx(benchmark::State& state) { exportTo(state, "export.xlsx"); }
BENCHMARK(BM_ExportToXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
