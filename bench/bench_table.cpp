// The table engine's two mass operations on a table of 1,000,000 members
// (the 166-byte member records of the fixtures): a full scan that reads
// three fields of every record, and appending the records. Each is compared
// with moving the same bytes without the engine, measured in the same run:
// reading the table file once, and writing that many bytes in large chunks.
// The files live in a temporary folder that is removed afterwards.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace zev;
using namespace zev::xbase;

constexpr uint32_t kRecords = 1000000;
constexpr const char* kStructure =
    "MITGNR C 12, NAME C 30, VORNAME C 20, STRASSE C 30, PLZ C 5, ORT C 25, GEBDAT D, EINTRITT D, BEITRAG N 9 2, "
    "KLASSE C 2, AKTIV L, ANZAHL N 5, NOTIZ M";

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CPU time of the process in ms: on a shared build machine the wall time
// depends on what else runs, the CPU time much less.
double cpuMs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct BenchDir {
  fs::path path = fs::temp_directory_path() / ("zevbench-table-" + std::to_string(::getpid()));
  BenchDir() { fs::create_directories(path); }
  ~BenchDir() { fs::remove_all(path); }
};

// Appends n members the way a takeover run does: exclusive use, append,
// put six fields, next.
Status appendMembers(Environment& env, const fs::path& table, uint32_t n) {
  ZEV_RETURN_IF_ERROR(env.createTable(table, *FieldListParser::parse(kStructure)));
  OpenOptions ex;
  ex.exclusive = true;
  auto opened = env.open(table, ex);
  if (!opened) return opened.status();
  WorkArea& a = **opened;
  const int mitgnr = a.fieldIndex("MITGNR"), name = a.fieldIndex("NAME"), ort = a.fieldIndex("ORT"),
            eintritt = a.fieldIndex("EINTRITT"), beitrag = a.fieldIndex("BEITRAG"), aktiv = a.fieldIndex("AKTIV");
  const std::string names[] = {"Müller", "Schmidt", "Schröder", "Weiß", "Öztürk", "Becker"};
  for (uint32_t i = 0; i < n; ++i) {
    ZEV_RETURN_IF_ERROR(a.appendBlank());
    ZEV_RETURN_IF_ERROR(a.put(mitgnr, FieldValue(std::to_string(10000000 + i))));
    ZEV_RETURN_IF_ERROR(a.put(name, FieldValue(names[i % 6])));
    ZEV_RETURN_IF_ERROR(a.put(ort, FieldValue(std::string("Görlitz"))));
    ZEV_RETURN_IF_ERROR(a.put(eintritt, FieldValue(Date::fromJulian(2450000 + static_cast<int32_t>(i % 9000)))));
    ZEV_RETURN_IF_ERROR(a.put(beitrag, FieldValue(Decimal(static_cast<int64_t>(i % 50000), 2))));
    ZEV_RETURN_IF_ERROR(a.put(aktiv, FieldValue(i % 7 != 0)));
  }
  return env.close(&a);
}

// Baseline for appending: the same number of bytes written in 1 MB chunks.
Status writeBytes(const fs::path& p, uint64_t total) {
  auto f = Platform::system().open(p, OpenMode::CreateTruncate);
  if (!f) return f.status();
  std::vector<char> chunk(1 << 20, ' ');
  for (uint64_t off = 0; off < total; off += chunk.size())
    ZEV_RETURN_IF_ERROR((*f)->write(off, chunk.data(), std::min<uint64_t>(chunk.size(), total - off)));
  return Status::ok();
}

// Baseline for the scan: the table file's bytes read once in 1 MB chunks.
uint64_t readBytes(const fs::path& p) {
  auto f = Platform::system().open(p, OpenMode::ReadOnly);
  if (!f) return 0;
  std::vector<char> chunk(1 << 20);
  uint64_t total = 0;
  size_t got = 0;
  while ((*f)->read(total, chunk.data(), chunk.size(), &got).isOk() && got > 0) total += got;
  return total;
}

void BM_AppendMillionRecords(benchmark::State& state) {
  BenchDir dir;
  double baseline = 0, engine = 0, baselineCpu = 0, engineCpu = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    double c0 = cpuMs();
    Environment env;
    Status s = appendMembers(env, dir.path / "MITGLIED.DBF", kRecords);
    double ms = msSince(t0);
    engineCpu += cpuMs() - c0;
    if (!s.isOk()) {
      state.SkipWithError(s.message().c_str());
      return;
    }
    uint64_t bytes = fs::file_size(dir.path / "MITGLIED.DBF");
    t0 = Clock::now();
    c0 = cpuMs();
    s = writeBytes(dir.path / "RAW.BIN", bytes);
    baseline += msSince(t0);
    baselineCpu += cpuMs() - c0;
    engine += ms;
    state.SetIterationTime(ms / 1000.0);
    fs::remove(dir.path / "MITGLIED.DBF");
    fs::remove(dir.path / "MITGLIED.FPT");
    fs::remove(dir.path / "RAW.BIN");
  }
  state.counters["baseline_ms"] = baseline / state.iterations();
  state.counters["ratio"] = engine / baseline;
  state.counters["cpu_ms"] = engineCpu / state.iterations();
  state.counters["baseline_cpu_ms"] = baselineCpu / state.iterations();
  state.counters["cpu_ratio"] = engineCpu / baselineCpu;
}
BENCHMARK(BM_AppendMillionRecords)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FullScanThreeFields(benchmark::State& state) {
  BenchDir dir;
  const fs::path table = dir.path / "MITGLIED.DBF";
  {
    Environment env;
    Status s = appendMembers(env, table, kRecords);
    if (!s.isOk()) {
      state.SkipWithError(s.message().c_str());
      return;
    }
  }
  double baseline = 0, engine = 0, baselineCpu = 0, engineCpu = 0;
  int64_t sink = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    double c0 = cpuMs();
    sink += static_cast<int64_t>(readBytes(table));
    baseline += msSince(t0);
    baselineCpu += cpuMs() - c0;

    t0 = Clock::now();
    c0 = cpuMs();
    Environment env;
    auto opened = env.open(table);  // shared, as the program opens tables
    if (!opened) {
      state.SkipWithError(opened.status().message().c_str());
      return;
    }
    WorkArea& a = **opened;
    const int name = a.fieldIndex("NAME"), beitrag = a.fieldIndex("BEITRAG"), eintritt = a.fieldIndex("EINTRITT");
    uint32_t visited = 0;
    for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip()) {
      auto n = a.getText(name);
      auto b = a.getDecimal(beitrag);
      auto e = a.getDate(eintritt);
      sink += static_cast<int64_t>(n->size()) + b->units() + e->julian();
      ++visited;
    }
    double ms = msSince(t0);
    engineCpu += cpuMs() - c0;
    engine += ms;
    state.SetIterationTime(ms / 1000.0);
    if (visited != kRecords) state.SkipWithError("the scan missed records");
  }
  benchmark::DoNotOptimize(sink);
  state.counters["baseline_ms"] = baseline / state.iterations();
  state.counters["ratio"] = engine / baseline;
  state.counters["cpu_ms"] = engineCpu / state.iterations();
  state.counters["baseline_cpu_ms"] = baselineCpu / state.iterations();
  state.counters["cpu_ratio"] = engineCpu / baselineCpu;
}
BENCHMARK(BM_FullScanThreeFields)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
