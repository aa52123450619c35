// Orders of a work area over a member table of 1,000,000 records, through
// the Environment with the standard index support (keys from the expression
// language, as the program gets them): INDEX ON against std::sort of the
// same keys in memory, a full walk through an order against the walk in
// record order, a partial-key seek with 100 skips as a browse grid makes
// it, and the scroll-bar figures of a scope.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/Cp850Collation.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/KeyText.h"
#include "xbase/OrderVerifier.h"
#include "xbase/StandardIndexes.h"
#include "xbase/index/BuildMemory.h"

#include "PeakMemory.h"

namespace {

using namespace zev;
using namespace zev::xbase;
namespace fs = std::filesystem;

constexpr uint32_t kRecords = 1000000;

// A failed engine step ends the benchmark with its message.
void must(const Status& s) {
  if (!s.isOk()) throw std::runtime_error(s.message());
}
constexpr const char* kStructure = "MITGNR C 8, NAME C 30, VORNAME C 20, PLZ C 5, ORT C 25, EINTRITT D, BEITRAG N 9 2";

struct Member {
  std::string name, vorname;  // UTF-8
  int32_t eintritt;
  int64_t cents;
};

// Surname-like names with umlauts, so that the German collation has work.
std::vector<Member> members() {
  std::mt19937 rng(4711);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzäöü";
  std::vector<std::string> alphabet;
  for (size_t i = 0; i < letters.size();) {
    size_t n = static_cast<unsigned char>(letters[i]) < 0x80 ? 1 : 2;
    alphabet.push_back(letters.substr(i, n));
    i += n;
  }
  std::uniform_int_distribution<int> len(4, 12), ch(0, static_cast<int>(alphabet.size()) - 1);
  auto word = [&] {
    std::string w;
    for (int n = len(rng); n > 0; --n) w += alphabet[static_cast<size_t>(ch(rng))];
    w[0] = static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]);
    return w;
  };
  std::vector<Member> out;
  out.reserve(kRecords);
  for (uint32_t i = 0; i < kRecords; ++i)
    out.push_back({word(), word(), 2440000 + static_cast<int32_t>(rng() % 20000), static_cast<int64_t>(rng() % 50000)});
  return out;
}

struct Data {
  std::vector<Member> members;
  fs::path dir = fs::temp_directory_path() / ("zevbench-orders-" + std::to_string(::getpid()));
  fs::path table = dir / "MITGLIED.DBF";
  ~Data() { fs::remove_all(dir); }
};

Data& data() {
  static Data d = [] {
    Data x;
    x.members = members();
    fs::create_directories(x.dir);
    Environment env;
    if (!env.createTable(x.table, *FieldListParser::parse(kStructure))) throw std::runtime_error("create");
    OpenOptions ex;
    ex.exclusive = true;
    auto a = env.open(x.table, ex);
    if (!a) throw std::runtime_error(a.status().message());
    for (uint32_t i = 0; i < kRecords; ++i) {
      const Member& m = x.members[i];
      must((*a)->appendBlank());
      must((*a)->putText("MITGNR", std::to_string(10000000 + i)));
      must((*a)->putText("NAME", m.name));
      must((*a)->putText("VORNAME", m.vorname));
      must((*a)->putDate("EINTRITT", Date::fromJulian(m.eintritt)));
      must((*a)->putDecimal("BEITRAG", Decimal(m.cents, 2)));
    }
    must(env.closeAll());
    return x;
  }();
  return d;
}

// The structural CDX with the name tag, made once.
void ensureNameTag() {
  static bool done = [] {
    Environment env;
    StandardIndexes::install(env);
    OpenOptions ex;
    ex.exclusive = true;
    auto a = env.open(data().table, ex);
    IndexOnOptions o;
    o.tag = "INAME";
    o.key = "UPPER(NAME+VORNAME)";
    auto made = IndexCommands::indexOn(**a, o);
    if (!made) throw std::runtime_error(made.status().message());
    return true;
  }();
  (void)done;
}

// CPU time of this thread: the build machine is shared, so wall times of
// the two sides of a ratio would depend on what else runs.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const char* const kKeys[] = {"UPPER(NAME+VORNAME)", "BEITRAG"};

// The keys INDEX ON computes, made in memory and sorted with std::sort.
double sortSeconds(int variant) {
  const Data& d = data();
  std::vector<std::pair<std::string, uint32_t>> text;
  std::vector<std::pair<double, uint32_t>> numbers;
  if (variant == 0) {
    text.reserve(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i) {
      std::string k = utf8ToCp850(d.members[i].name);
      k.resize(30, ' ');
      k += utf8ToCp850(d.members[i].vorname);
      k.resize(50, ' ');
      text.emplace_back(Cp850Collation::toUpper(k), i + 1);
    }
  } else {
    numbers.reserve(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i) numbers.emplace_back(d.members[i].cents / 100.0, i + 1);
  }
  const double t0 = cpuSeconds();
  if (variant == 0) {
    std::sort(text.begin(), text.end(), [](const auto& a, const auto& b) {
      int c = Cp850Collation::compare(a.first, b.first);
      return c != 0 ? c < 0 : a.second < b.second;
    });
  } else {
    std::sort(numbers.begin(), numbers.end());
  }
  const double t1 = cpuSeconds();
  benchmark::DoNotOptimize(text.data());
  benchmark::DoNotOptimize(numbers.data());
  return t1 - t0;
}

// std::sort of the keys (by the collation for text), in memory.
void BM_SortKeysBaseline(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    double s = sortSeconds(static_cast<int>(state.range(0)));
    state.SetIterationTime(s);
    total += s;
  }
  state.SetLabel(kKeys[state.range(0)]);
}

// INDEX ON over the table into a new CDX file: read every record, evaluate
// the key expression, sort, write the pages. vs_sort = this / std::sort of
// the same keys in memory, measured in the same run (CPU time of both). Argument 2: the
// memory limit of the keys in MB (0: none, all keys in memory); peak_MB is
// the peak resident memory the build added.
void BM_IndexOn(benchmark::State& state) {
  const Data& d = data();
  const int variant = static_cast<int>(state.range(0));
  const size_t limitMb = static_cast<size_t>(state.range(1));
  zev::xbase::idx::BuildMemory::setLimit(limitMb ? limitMb << 20 : SIZE_MAX / 2);
  double sortTime = sortSeconds(variant);
  double total = 0, peak = 0;
  int runs = 0;
  for (auto _ : state) {
    Environment env;
    StandardIndexes::install(env);
    OpenOptions ex;
    ex.exclusive = true;
    ex.openStructuralIndex = false;
    auto a = env.open(d.table, ex);
    IndexOnOptions o;
    o.tag = "IBENCH";
    o.key = kKeys[variant];
    o.file = "BENCH.CDX";
    fs::remove(d.dir / "BENCH.CDX");
    PeakMemory memory;
    memory.start();
    const double t0 = cpuSeconds();
    auto made = IndexCommands::indexOn(**a, o);
    const double t1 = cpuSeconds();
    peak = std::max(peak, memory.extraMb());
    if (!made) state.SkipWithError(made.status().message().c_str());
    total += t1 - t0;
    ++runs;
  }
  zev::xbase::idx::BuildMemory::setLimit(zev::xbase::idx::BuildMemory::kDefaultLimit);
  state.counters["vs_sort"] = total / runs / sortTime;
  state.counters["peak_MB"] = peak;
  state.SetLabel(kKeys[variant]);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

const char* const kFourTags[][2] = {
    {"INR", "MITGNR"}, {"INAME", "UPPER(NAME+VORNAME)"}, {"IEINTR", "DTOS(EINTRITT)"}, {"IBEITR", "BEITRAG"}};

// The table opened exclusively with FOUR.CDX (four tags) only, made once.
WorkArea* openWithFourTags(Environment& env) {
  StandardIndexes::install(env);
  const fs::path file = data().dir / "FOUR.CDX";
  OpenOptions ex;
  ex.exclusive = true;
  ex.openStructuralIndex = false;
  if (fs::exists(file)) ex.indexFiles = {file};
  auto a = env.open(data().table, ex);
  if (!a) throw std::runtime_error(a.status().message());
  if (!fs::exists(file)) {
    for (const auto& t : kFourTags) {
      IndexOnOptions o;
      o.tag = t[0];
      o.key = t[1];
      o.file = "FOUR.CDX";
      auto made = IndexCommands::indexOn(**a, o);
      if (!made) throw std::runtime_error(made.status().message());
    }
  }
  return *a;
}

// REINDEX of the four tags (argument: memory limit in MB, 0: none) against
// building the same four into a new file. size_ratio: the CDX after the
// reindex / the new file; peak_MB: memory the reindex added.
void BM_Reindex(benchmark::State& state) {
  const size_t limitMb = static_cast<size_t>(state.range(0));
  Environment env;
  WorkArea* a = openWithFourTags(env);
  const fs::path file = data().dir / "FOUR.CDX";
  const double fresh = static_cast<double>(fs::file_size(file));
  zev::xbase::idx::BuildMemory::setLimit(limitMb ? limitMb << 20 : SIZE_MAX / 2);
  double peak = 0;
  for (auto _ : state) {
    PeakMemory memory;
    memory.start();
    must(IndexCommands::reindex(*a));
    peak = std::max(peak, memory.extraMb());
  }
  zev::xbase::idx::BuildMemory::setLimit(zev::xbase::idx::BuildMemory::kDefaultLimit);
  state.counters["size_ratio"] = static_cast<double>(fs::file_size(file)) / fresh;
  state.counters["peak_MB"] = peak;
}

// Verify of the four tags against the records (argument: memory limit in
// MB, 0: none); peak_MB: memory the check added.
void BM_Verify(benchmark::State& state) {
  const size_t limitMb = static_cast<size_t>(state.range(0));
  Environment env;
  WorkArea* a = openWithFourTags(env);
  zev::xbase::idx::BuildMemory::setLimit(limitMb ? limitMb << 20 : SIZE_MAX / 2);
  double peak = 0;
  for (auto _ : state) {
    PeakMemory memory;
    memory.start();
    auto check = OrderVerifier::verify(*a);
    peak = std::max(peak, memory.extraMb());
    if (!check || !check->ok()) state.SkipWithError("verify found faults");
  }
  zev::xbase::idx::BuildMemory::setLimit(zev::xbase::idx::BuildMemory::kDefaultLimit);
  state.counters["peak_MB"] = peak;
}

WorkArea* openMembers(Environment& env, bool shared) {
  ensureNameTag();
  StandardIndexes::install(env);
  OpenOptions o;
  o.exclusive = !shared;
  o.readOnly = shared;
  auto a = env.open(data().table, o);
  if (!a) throw std::runtime_error(a.status().message());
  return *a;
}

// GoTop and Skip(1) to the end; order 0 = record order (the baseline),
// 1 = the name order. Argument 2: 0 exclusive, 1 shared.
void BM_WalkTable(benchmark::State& state) {
  Environment env;
  WorkArea* a = openMembers(env, state.range(1) != 0);
  must(a->setOrder(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    uint32_t n = 0;
    for (must(a->goTop()); !a->eof(); must(a->skip())) ++n;
    if (n != kRecords) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

// What a browse grid does when the clerk types three letters of a name: a
// soft seek of the prefix in the name order, then a hundred rows.
void BM_PartialSeekAnd100Skips(benchmark::State& state) {
  Environment env;
  WorkArea* a = openMembers(env, state.range(0) != 0);
  must(a->setOrder("INAME"));
  std::mt19937 rng(2);
  const Data& d = data();
  for (auto _ : state) {
    const std::string& name = d.members[rng() % kRecords].name;
    auto found = a->seek(KeyText().upper(name.substr(0, 3)).key(), {true, false});
    benchmark::DoNotOptimize(found);
    for (int i = 0; i < 100 && !a->eof(); ++i) must(a->skip());
  }
}

// Scroll bar of a grid scoped to the names beginning with a random prefix:
// the key count of the scope and the key position of its top record.
void BM_ScopeCountAndPosition(benchmark::State& state) {
  Environment env;
  WorkArea* a = openMembers(env, state.range(0) != 0);
  must(a->setOrder("INAME"));
  std::mt19937 rng(3);
  const Data& d = data();
  for (auto _ : state) {
    SeekKey prefix = KeyText().upper(d.members[rng() % kRecords].name.substr(0, 2)).key();
    must(a->setScope(prefix, prefix));
    must(a->goTop());
    benchmark::DoNotOptimize(a->keyCount());
    benchmark::DoNotOptimize(a->keyNo());
  }
}

BENCHMARK(BM_SortKeysBaseline)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IndexOn)
    ->Args({0, 0})
    ->Args({0, 64})
    ->Args({0, 8})
    ->Args({1, 0})
    ->Args({1, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_Reindex)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Verify)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WalkTable)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PartialSeekAnd100Skips)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScopeCountAndPosition)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
