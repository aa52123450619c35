// Index benchmarks: building a tag over a million keys (against std::sort of
// the same keys, measured in the same run), a million random exact seeks
// (against std::lower_bound on the sorted keys in memory), a full skip
// through the order (against reading the file's bytes), a partial-key seek
// with 100 skips, and counting a scope for a scroll bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/OrderCursor.h"

namespace {

using namespace zev::xbase::idx;
namespace fs = std::filesystem;

constexpr size_t kKeys = 1000000;
constexpr uint16_t kKeyLen = 20;

struct Data {
  std::vector<std::string> keys;  // CP850, padded to kKeyLen; key i belongs to record i+1
  fs::path dir;
  fs::path built;  // a CDX with the tag built over all keys
};

// Surname-like keys with umlauts, so that the German collation has work.
const Data& data() {
  static Data d = [] {
    Data x;
    std::mt19937 rng(4711);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8E\x99\x9A";
    std::uniform_int_distribution<int> len(4, 14), ch(0, static_cast<int>(letters.size()) - 1);
    x.keys.reserve(kKeys);
    for (size_t i = 0; i < kKeys; ++i) {
      std::string k;
      for (int n = len(rng); n > 0; --n) k += letters[ch(rng)];
      k.resize(kKeyLen, ' ');
      x.keys.push_back(std::move(k));
    }
    x.dir = fs::temp_directory_path() / "zev-bench-index";
    fs::create_directories(x.dir);
    x.built = x.dir / "BUILT.CDX";
    return x;
  }();
  return d;
}

KeyBatch batchOf(const Data& d) {
  KeyBatch b(kKeyLen);
  b.reserve(d.keys.size());
  for (size_t i = 0; i < d.keys.size(); ++i) b.add(d.keys[i], static_cast<uint32_t>(i + 1));
  return b;
}

std::unique_ptr<CdxFile> buildInto(const fs::path& p, const KeyBatch& batch) {
  CdxOpenOptions o;
  o.shared = false;
  auto f = CdxFile::create(zev::Platform::system(), p, o);
  auto tag = (*f)->addTag({"INAME", "UPPER(NAME)", "", KeyType::Character, kKeyLen, 0, false, false});
  zev::Status s = (*tag)->build(batch, {});
  if (!s) throw std::runtime_error(s.message());
  return std::move(f.value());
}

std::unique_ptr<CdxFile> openBuilt(bool shared) {
  const Data& d = data();
  if (!fs::exists(d.built)) buildInto(d.built, batchOf(d));
  CdxOpenOptions o;
  o.shared = shared;
  auto f = CdxFile::open(zev::Platform::system(), d.built, o);
  if (!f) throw std::runtime_error(f.status().message());
  return std::move(f.value());
}

double sortSeconds(const Data& d) {
  std::vector<std::pair<std::string, uint32_t>> v;
  v.reserve(d.keys.size());
  for (size_t i = 0; i < d.keys.size(); ++i) v.emplace_back(d.keys[i], static_cast<uint32_t>(i + 1));
  auto t0 = std::chrono::steady_clock::now();
  std::sort(v.begin(), v.end());
  auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(v.data());
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_SortBaseline(benchmark::State& state) {
  const Data& d = data();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::pair<std::string, uint32_t>> v;
    v.reserve(d.keys.size());
    for (size_t i = 0; i < d.keys.size(); ++i) v.emplace_back(d.keys[i], static_cast<uint32_t>(i + 1));
    state.ResumeTiming();
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}

// Sort by the German collation and write all pages; the file is created
// anew each time. vs_sort: this time / std::sort of the same keys.
void BM_BuildTag(benchmark::State& state) {
  const Data& d = data();
  KeyBatch batch = batchOf(d);
  double sortTime = sortSeconds(d);
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto f = buildInto(d.dir / "BUILD.CDX", batch);
    auto t1 = std::chrono::steady_clock::now();
    total += std::chrono::duration<double>(t1 - t0).count();
    ++runs;
  }
  state.counters["vs_sort"] = total / runs / sortTime;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

void BM_LowerBoundBaseline(benchmark::State& state) {
  const Data& d = data();
  std::vector<std::string> sorted = d.keys;
  std::sort(sorted.begin(), sorted.end());
  std::mt19937 rng(1);
  std::uniform_int_distribution<size_t> pick(0, kKeys - 1);
  for (auto _ : state) {
    for (size_t i = 0; i < kKeys; ++i)
      benchmark::DoNotOptimize(std::lower_bound(sorted.begin(), sorted.end(), d.keys[pick(rng)]));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

// A million exact seeks of keys that are there; shared = with the index
// read lock and change check around every seek, as several workstations do.
void BM_RandomSeeks(benchmark::State& state) {
  const Data& d = data();
  auto f = openBuilt(state.range(0) != 0);
  OrderCursor c(*f->tag("INAME"));
  std::mt19937 rng(1);
  std::uniform_int_distribution<size_t> pick(0, kKeys - 1);
  for (auto _ : state) {
    for (size_t i = 0; i < kKeys; ++i) {
      if (!c.seek(d.keys[pick(rng)], {}) || !c.found()) state.SkipWithError("seek failed");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

void BM_ReadFileBaseline(benchmark::State& state) {
  auto f = openBuilt(false);
  std::vector<char> buf(1 << 20);
  for (auto _ : state) {
    std::ifstream in(data().built, std::ios::binary);
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
      benchmark::DoNotOptimize(buf.data());
  }
}

void BM_FullSkip(benchmark::State& state) {
  auto f = openBuilt(state.range(0) != 0);
  OrderCursor c(*f->tag("INAME"));
  for (auto _ : state) {
    size_t n = 0;
    c.goTop();
    while (!c.eof()) {
      c.skip(1);
      ++n;
    }
    if (n != kKeys) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

// What a browse grid does when the clerk types "MÜL": a soft seek of the
// prefix, then a hundred rows.
void BM_PartialSeekAnd100Skips(benchmark::State& state) {
  auto f = openBuilt(state.range(0) != 0);
  OrderCursor c(*f->tag("INAME"));
  std::mt19937 rng(2);
  const Data& d = data();
  std::uniform_int_distribution<size_t> pick(0, kKeys - 1);
  for (auto _ : state) {
    std::string prefix = d.keys[pick(rng)].substr(0, 3);
    c.seek(prefix, {true, false});
    for (int i = 0; i < 100 && !c.eof(); ++i) c.skip(1);
  }
}

// Scroll-bar figures of a scope: key count and the position of a record.
void BM_ScopeCountAndPosition(benchmark::State& state) {
  auto f = openBuilt(state.range(0) != 0);
  OrderCursor c(*f->tag("INAME"));
  std::mt19937 rng(3);
  const Data& d = data();
  std::uniform_int_distribution<size_t> pick(0, kKeys - 1);
  for (auto _ : state) {
    std::string a = d.keys[pick(rng)].substr(0, 2), b = d.keys[pick(rng)].substr(0, 2);
    if (b < a) std::swap(a, b);
    c.setScope(a, b);
    auto n = c.keyCount();
    c.goTop();
    auto pos = c.keyNo();
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(pos);
  }
}

}  // namespace

BENCHMARK(BM_SortBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildTag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LowerBoundBaseline)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RandomSeeks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadFileBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullSkip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PartialSeekAnd100Skips)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScopeCountAndPosition)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
