// The start of zev4win up to a ready main window model on the demo data
// set with 100,000 members (every index current): the whole start-up
// sequence without the login (configuration, catalogue check, permanently
// open tables, report check, rights, years and captions). Two baselines are
// measured in the same run: opening the member table alone (with its
// structural index, the last member number read as the start does), and
// the same program without opening any table (the stores, the application
// object and its menu and tool bar).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "base/ConfigStores.h"
#include "data/AppData.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "data/SharedTable.h"
#include "demo/DemoDataSet.h"
#include "framework/MemorySettingStore.h"
#include "SilentUi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace zev;

constexpr int kMembers = 100000;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Workstation {
  fs::path root = fs::temp_directory_path() / ("zevbench-start-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  fs::path program = root / "programm";
  double demoSeconds = 0;

  Workstation() {
    fs::create_directories(program);
    bench::SilentUi ui;
    data::DataSession session(Platform::system(), ui);
    const fs::path templateDir = fs::path(ZEV_SOURCE_DIR) / "datasets";
    auto schema = data::DataSetSchema::load(Platform::system(), templateDir);
    if (!schema) throw std::runtime_error(schema.status().message());
    demo::DemoOptions o;
    o.members = kMembers;
    o.login = false;
    auto t0 = Clock::now();
    auto made = demo::DemoDataSet::create(session, *schema, templateDir, data, o);
    if (!made) throw std::runtime_error(made.status().message());
    demoSeconds = msSince(t0) / 1000.0;
  }
  ~Workstation() { fs::remove_all(root); }

  app::StartOptions options() const {
    app::StartOptions o;
    o.programDir = program;
    o.executable = program / "zev4win";
    o.dataDir = data;
    o.userIni = root / "benutzer.ini";
    return o;
  }
};

Workstation& workstation() {
  static Workstation* w = new Workstation();
  return *w;
}

// Opening the member table alone: shared, with its CDX, first order, the
// highest member number read.
double openMemberTable(const Workstation& w) {
  bench::SilentUi ui;
  auto t0 = Clock::now();
  data::DataSession session(Platform::system(), ui);
  auto t = data::SharedTable::open(session, (w.data / "MITGLIED").string());
  if (!t->lOK) throw std::runtime_error("MITGLIED.DBF");
  (void)t->setOrder("IMITGNR");
  (void)t->area()->goBottom();
  benchmark::DoNotOptimize(t->area()->getText("MITGNR"));
  t->release();
  return msSince(t0);
}

// The program without a single table opened.
double emptyMainWindow(const Workstation& w) {
  bench::SilentUi ui;
  auto t0 = Clock::now();
  ConfigStores config(Platform::system(), w.program, w.data, w.root / "benutzer.ini");
  data::AppData data(Platform::system(), config, nullptr, ui);
  fw::MemorySettingStore settings;
  app::MainWindow app(Platform::system(), ui, settings, config, data);
  data.setDirectories(w.program.string(), w.data.string());
  app.buildMainWindow();
  benchmark::DoNotOptimize(app.menu().itemIds().size());
  return msSince(t0);
}

void BM_StartupToReadyMainWindow(benchmark::State& state) {
  Workstation& w = workstation();
  double full = 0, memberTable = 0, empty = 0;
  for (auto _ : state) {
    memberTable += openMemberTable(w);
    empty += emptyMainWindow(w);
    bench::SilentUi ui;
    auto t0 = Clock::now();
    {
      app::Startup start(Platform::system(), ui, w.options());
      if (start.run() != app::Startup::Outcome::Run) state.SkipWithError("Start nicht fertig");
      benchmark::DoNotOptimize(start.app().cMitgnr);
    }
    double ms = msSince(t0);
    full += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["members"] = kMembers;
  state.counters["demo_s"] = w.demoSeconds;
  state.counters["member_table_ms"] = memberTable / n;
  state.counters["empty_window_ms"] = empty / n;
  state.counters["ratio_member_table"] = full / memberTable;
  state.counters["ratio_empty_window"] = full / empty;
}
BENCHMARK(BM_StartupToReadyMainWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
