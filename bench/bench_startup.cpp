// The start of zev4win up to a ready main window model on a large data set:
// a new data set with 200,000 members appended (with all indexes built),
// the whole start-up sequence without the login (configuration, catalogue
// check, permanently open tables, report check, rights, years and
// captions). The baseline, measured in the same run, is the same program
// without opening any table: the stores, the application object and its
// menu and tool bar.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "app/ZEVWAPP.h"
#include "base/ConfigStores.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "data/QD_INDEX.h"
#include "framework/MemorySettingStore.h"
#include "xbase/Environment.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace zev;

constexpr uint32_t kMembers = 200000;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double cpuMs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A person who answers every question with its first button and reads nothing.
class SilentUi : public Ui {
 public:
  Answer messageBox(const MessageRequest& r) override {
    ++messages;
    return r.buttons == Buttons::YesNo || r.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
  }
  void notice(const std::string&, int) override {}
  std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&, bool) override {
    return std::nullopt;
  }
  std::optional<fs::path> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<fs::path> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
  std::unique_ptr<ProgressSink> beginProgress(const std::string&, int, bool) override {
    struct None : ProgressSink {
      void setText(const std::string&) override {}
      void setBar(int, int64_t, int64_t) override {}
      bool cancelled() override { return false; }
    };
    return std::make_unique<None>();
  }
  void setWaitCursor(bool) override {}
  void openLink(const SafeLink&) override {}
  void beep() override {}
  int messages = 0;
};

struct Workstation {
  fs::path root = fs::temp_directory_path() / ("zevbench-start-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  fs::path program = root / "programm";

  Workstation() {
    fs::create_directories(program);
    SilentUi ui;
    data::DataSession session(Platform::system(), ui);
    auto schema = data::DataSetSchema::load(Platform::system(), fs::path(ZEV_SOURCE_DIR) / "datasets");
    if (!schema) throw std::runtime_error(schema.status().message());
    data::DataSetCreator creator(session, *schema);
    data::NewDataSetOptions o;
    o.verein = "01";
    o.name = "Mieterverein Musterstadt e.V.";
    auto made = creator.Create(data, o);
    if (!made) throw std::runtime_error(made.status().message());
    appendMembers();
    // The member table's indexes are built anew over all members.
    fs::remove(Platform::system().resolveCase(data / "MITGLIED.CDX"));
    data::QD_INDEX builder(session);
    data::QD_INDEX::Options io;
    io.lEndOnCancel = false;
    (void)builder.Init("INDEX", data, io);
    setNoLogin();
    // Every report layout is there, so the report check reads all rows.
    xbase::Environment env;
    auto runin = env.open(data / "RRWRUNIN.DBF");
    for ((*runin)->goTop(); !(*runin)->eof(); (void)(*runin)->skip()) {
      std::string name(trim((*runin)->getText("RI_REPORT").valueOr("")));
      if (!name.empty()) std::fclose(std::fopen((data / name).c_str(), "w"));
    }
  }
  ~Workstation() { fs::remove_all(root); }

  void appendMembers() {
    xbase::Environment env;
    xbase::OpenOptions ex;
    ex.exclusive = true;
    ex.openStructuralIndex = false;
    auto a = env.open(Platform::system().resolveCase(data / "MITGLIED.DBF"), ex);
    if (!a) throw std::runtime_error(a.status().message());
    static const char* names[] = {"Müller", "Schmidt", "Öztürk", "Weiß", "Becker", "Hoffmann", "Schäfer", "Koch"};
    for (uint32_t i = 1; i <= kMembers; ++i) {
      (void)(*a)->appendBlank();
      char nr[16];
      std::snprintf(nr, sizeof nr, "%07u", 1000000 + i);
      (void)(*a)->putText("MITGNR", nr);
      (void)(*a)->putText("NAME", names[i % 8]);
      (void)(*a)->putText("VNAME", "Vorname " + std::to_string(i % 977));
      (void)(*a)->putText("STRASSE", "Hauptstraße " + std::to_string(i % 300));
      (void)(*a)->putText("PLZ", std::to_string(10000 + i % 89999));
      (void)(*a)->putText("ORT", "Musterstadt");
      (void)(*a)->putText("KEYNAME", std::string(names[i % 8]) + " VORNAME");
    }
    (void)(*a)->commit();
  }

  void setNoLogin() {
    xbase::Environment env;
    auto a = env.open(data / "ZEVSTAM1.DBF");
    (void)(*a)->goTop();
    (void)(*a)->putText("UPD12", "N");
    (void)(*a)->commit();
  }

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

void BM_StartupToReadyMainWindow(benchmark::State& state) {
  Workstation& w = workstation();
  double full = 0, baseline = 0, fullCpu = 0, baselineCpu = 0;
  for (auto _ : state) {
    SilentUi ui;
    // Baseline: the same program without a single table opened.
    double c0 = cpuMs();
    auto t0 = Clock::now();
    {
      ConfigStores config(Platform::system(), w.program, w.data, w.root / "benutzer.ini");
      data::AppData data(Platform::system(), config, nullptr, ui);
      fw::MemorySettingStore settings;
      app::ZEVWAPP app(Platform::system(), ui, settings, config, data);
      data.SetDirectories(w.program.string(), w.data.string());
      app.BuildMainWindow();
      benchmark::DoNotOptimize(app.Menu().ItemIds().size());
    }
    baseline += msSince(t0);
    baselineCpu += cpuMs() - c0;

    c0 = cpuMs();
    t0 = Clock::now();
    {
      app::Startup start(Platform::system(), ui, w.options());
      if (start.Run() != app::Startup::Outcome::Run) state.SkipWithError("Start nicht fertig");
      benchmark::DoNotOptimize(start.App().cMitgnr);
    }
    double ms = msSince(t0);
    full += ms;
    fullCpu += cpuMs() - c0;
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["members"] = kMembers;
  state.counters["baseline_ms"] = baseline / state.iterations();
  state.counters["ratio"] = full / baseline;
  state.counters["cpu_ms"] = fullCpu / state.iterations();
  state.counters["baseline_cpu_ms"] = baselineCpu / state.iterations();
  state.counters["cpu_ratio"] = fullCpu / baselineCpu;
}
BENCHMARK(BM_StartupToReadyMainWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
