// Evaluating a selection condition per record against the same test written
// by hand in C++ over already decoded records, in the same run.
//
//   condition:  EMPTY(EINTRITT) .OR. (BEITRAG > 100 .AND. "MÜ" $ UPPER(NAME))
//   records:    1,000,000 member records in memory (DBF record layout)
//
// The expression reads the raw record bytes (parsing the date and the number
// each time); the baseline reads fields decoded beforehand. The counter
// "ratio" is expression time / hand-written time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/Cp850Collation.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/KeyExpression.h"
#include "xbase/expr/MemoryArea.h"

namespace {

using namespace zev::xbase::expr;
using zev::xbase::FieldDef;
using zev::utf8ToCp850;

constexpr uint32_t kRecords = 1000000;

// CPU time of this thread: other work on the machine does not count.
double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FieldDef field(const char* name, char type, uint16_t len, uint8_t dec = 0) {
  FieldDef f;
  f.name = name;
  f.type = type;
  f.len = len;
  f.dec = dec;
  return f;
}

struct Decoded {
  zev::Date eintritt;
  double beitrag;
  std::string name;     // CP850, trimmed
  std::string vorname;  // CP850, trimmed
};

struct Data {
  MemoryArea area{"MITGLIED", {field("MITGNR", 'C', 12), field("NAME", 'C', 30), field("VORNAME", 'C', 20),
                               field("EINTRITT", 'D', 8), field("BEITRAG", 'N', 9, 2), field("AKTIV", 'L', 1)}};
  std::vector<Decoded> decoded;

  Data() {
    const char* names[] = {"Müller", "Mühlenbäck", "Schmidt", "Özdemir", "Meier", "Mückenheim", "Weiß", "Schröder",
                           "Hoffmann", "Krämer", "Lehmann", "Sommer", "Gümüş", "Brandt", "Neumann", "Zimmermann"};
    const char* first[] = {"Hans", "Jürgen", "Anna", "Sören", "Maria", "Ayşe", "Karl-Heinz", "Bärbel"};
    decoded.reserve(kRecords);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (uint32_t i = 0; i < kRecords; ++i) {
      area.append();
      Decoded d;
      d.name = utf8ToCp850(names[next() % 16]);
      d.vorname = utf8ToCp850(first[next() % 8]);
      if (next() % 20 != 0) d.eintritt = zev::Date::fromYmd(1970 + static_cast<int>(next() % 55), 1 + static_cast<int>(next() % 12), 1 + static_cast<int>(next() % 28));
      d.beitrag = static_cast<double>(next() % 40000) / 100.0;
      area.setText("MITGNR", std::to_string(10000000 + i));
      area.setText("NAME", d.name);
      area.setText("VORNAME", d.vorname);
      area.setDate("EINTRITT", d.eintritt);
      area.setNumber("BEITRAG", d.beitrag);
      area.setLogical("AKTIV", true);
      decoded.push_back(std::move(d));
    }
  }
};

Data& data() {
  static Data d;
  return d;
}

const std::string kCondition = "EMPTY(EINTRITT) .OR. (BEITRAG > 100 .AND. \"MÜ\" $ UPPER(NAME))";

// The same test by hand: upper case into a buffer, then a search.
bool handWritten(const Decoded& d, const std::string& needle) {
  if (d.eintritt.isEmpty()) return true;
  if (!(d.beitrag > 100)) return false;
  char buf[64];
  size_t n = d.name.size() < sizeof buf ? d.name.size() : sizeof buf;
  for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>(zev::Cp850Collation::upper(static_cast<uint8_t>(d.name[i])));
  return memmem(buf, n, needle.data(), needle.size()) != nullptr;
}

size_t runExpression(const Expression& e) {
  MemoryArea& a = data().area;
  size_t hits = 0;
  for (uint32_t r = 1; r <= kRecords; ++r) {
    a.goTo(r);
    auto v = e.test(a);
    hits += v.isOk() && *v;
  }
  return hits;
}

size_t runHandWritten() {
  const std::string needle = utf8ToCp850("MÜ");
  size_t hits = 0;
  for (const auto& d : data().decoded) hits += handWritten(d, needle);
  return hits;
}

Expression compiled(const std::string& text) {
  CompileOptions o;
  o.area = &data().area;
  return std::move(Expression::compile(text, o).value());
}

void BM_ConditionExpression(benchmark::State& state) {
  Expression e = compiled(kCondition);
  for (auto _ : state) benchmark::DoNotOptimize(runExpression(e));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}
BENCHMARK(BM_ConditionExpression)->Unit(benchmark::kMillisecond);

void BM_ConditionHandWritten(benchmark::State& state) {
  data();
  for (auto _ : state) benchmark::DoNotOptimize(runHandWritten());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}
BENCHMARK(BM_ConditionHandWritten)->Unit(benchmark::kMillisecond);

// Both in one benchmark, alternating and timed by this thread's CPU clock, so
// that the ratio compares like with like on a busy machine.
void BM_ConditionRatio(benchmark::State& state) {
  Expression e = compiled(kCondition);
  double exprSeconds = 0, handSeconds = 0;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    size_t a = runExpression(e);
    double t1 = cpuSeconds();
    size_t b = runHandWritten();
    double t2 = cpuSeconds();
    if (a != b) state.SkipWithError("expression and hand-written test disagree");
    exprSeconds += t1 - t0;
    handSeconds += t2 - t1;
    state.counters["matches"] = static_cast<double>(a);
  }
  double n = static_cast<double>(state.iterations()) * kRecords;
  state.counters["expr_ns_per_record"] = exprSeconds / n * 1e9;
  state.counters["hand_ns_per_record"] = handSeconds / n * 1e9;
  state.counters["ratio"] = exprSeconds / handSeconds;
}
BENCHMARK(BM_ConditionRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// Index keys: UPPER(NAME+VORNAME) for every record, as an index build makes
// them, against building the same bytes by hand from the decoded fields.
void BM_KeyRatio(benchmark::State& state) {
  CompileOptions o;
  MemoryArea& area = data().area;
  auto key = KeyExpression::compile("UPPER(NAME+VORNAME)", area, o);
  double exprSeconds = 0, handSeconds = 0;
  std::string hand(50, ' ');
  for (auto _ : state) {
    double t0 = cpuSeconds();
    KeyValue k;
    size_t sum = 0;
    for (uint32_t r = 1; r <= kRecords; ++r) {
      area.goTo(r);
      (void)key->keyFor(area, k);
      sum += static_cast<uint8_t>(k.bytes[0]);
    }
    double t1 = cpuSeconds();
    size_t sum2 = 0;
    for (const auto& d : data().decoded) {
      std::memset(hand.data(), ' ', hand.size());
      for (size_t i = 0; i < d.name.size(); ++i)
        hand[i] = static_cast<char>(zev::Cp850Collation::upper(static_cast<uint8_t>(d.name[i])));
      for (size_t i = 0; i < d.vorname.size(); ++i)
        hand[30 + i] = static_cast<char>(zev::Cp850Collation::upper(static_cast<uint8_t>(d.vorname[i])));
      sum2 += static_cast<uint8_t>(hand[0]);
      benchmark::DoNotOptimize(hand.data());
    }
    double t2 = cpuSeconds();
    if (sum != sum2) state.SkipWithError("keys disagree");
    exprSeconds += t1 - t0;
    handSeconds += t2 - t1;
  }
  double n = static_cast<double>(state.iterations()) * kRecords;
  state.counters["expr_ns_per_key"] = exprSeconds / n * 1e9;
  state.counters["hand_ns_per_key"] = handSeconds / n * 1e9;
  state.counters["ratio"] = exprSeconds / handSeconds;
}
BENCHMARK(BM_KeyRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
