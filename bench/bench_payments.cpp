// The payment runs over a large data set, each as a ratio to a baseline
// measured in the same run:
//   - the contribution adjustment (menu 517) over 100,000 members, a third
//     of them in the raised class, against one scan of MITGLIED reading the
//     class of every member;
//   - loading the Bundesbank's bank-code file into ZEVBLZ with its two
//     indexes, against reading the file's bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "SilentUi.h"
#include "base/FileIo.h"
#include "base/Platform.h"
#include "common/AppFacts.h"
#include "common/BulkRun.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "payments/BankCodeTable.h"
#include "payments/ContributionAdjustment.h"
#include "xbase/Environment.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 100000;
const fs::path kBlzFile = fs::path(ZEV_SOURCE_DIR) / "tests/fixtures/blz/blz_20250915.txt";

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-payments-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  int adjustments = 0;

  Office() {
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
  }
  ~Office() {
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void fillMembers() {
    xbase::OpenOptions exclusive;
    exclusive.exclusive = true;
    auto a = session->env().open(data / "MITGLIED.DBF", exclusive);
    xbase::WorkArea& m = **a;
    for (int i = 0; i < kMembers; ++i) {
      char nr[16];
      std::snprintf(nr, sizeof nr, "1%06d", i);
      (void)m.appendBlank();
      (void)m.putText("MITGNR", nr);
      (void)m.putText("NAME", "Müller");
      (void)m.putText("BEITART", i % 3 == 0 ? "A" : "B");
      (void)m.putMoney("BTRG", Money::fromEuro(120));
      (void)m.putMoney("OBTRG", Money::fromEuro(120));
      (void)m.putDecimal("ZAHLMODUS", Decimal::fromInt(i % 4));
    }
    (void)session->env().close(&m);
  }
};

Office& office() {
  static Office* o = new Office();
  return *o;
}

// Baseline: one scan of MITGLIED reading every member's class.
void BM_ScanMitglied(benchmark::State& state) {
  Office& o = office();
  auto a = o.session->env().open(o.data / "MITGLIED.DBF");
  xbase::WorkArea& m = **a;
  int64_t inClass = 0;
  for (auto _ : state) {
    inClass = 0;
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip())
      if (m.getText("BEITART").valueOr("") == "A") ++inClass;
    benchmark::DoNotOptimize(inClass);
  }
  state.counters["members"] = kMembers;
  state.counters["in_class"] = static_cast<double>(inClass);
  (void)o.session->env().close(&m);
}
BENCHMARK(BM_ScanMitglied)->Unit(benchmark::kMillisecond)->UseRealTime();

// The adjustment: lock, journal row, raise, instalment, mark, per member of
// the class; a new booking date each time, so every run raises them all.
void BM_ContributionAdjustment(benchmark::State& state) {
  Office& o = office();
  auto& env = o.session->env();
  auto open = [&](const char* name) { return *env.open(o.data / name); };
  payments::DuesTables t{*open("MITGLIED.DBF"), *open("JOURNAL.DBF"), *open("MITGBANK.DBF"), *open("RECHTSCH.DBF"),
                         *open("BEITRAG.DBF")};
  common::AppFacts facts;
  facts.cVnr = "12";
  facts.cSb = "MU";
  facts.cMDT = {""};
  uint64_t raised = 0;
  for (auto _ : state) {
    payments::AdjustmentRequest r{"A", Money::fromEuro(6), Date::fromYmd(2026, 1, 1).addDays(o.adjustments++)};
    common::BulkRun run({.progressEvery = 20, .keyField = "MITGNR"});
    auto result = payments::ContributionAdjustment::run(t, r, run, o.ui, facts);
    raised = result.raised;
  }
  state.counters["raised"] = static_cast<double>(raised);
  for (xbase::WorkArea* a : {&t.mitglied, &t.journal, &t.mitgbank, &t.rechtsch, &t.beitrag}) (void)env.close(a);
}
BENCHMARK(BM_ContributionAdjustment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Baseline: reading the bytes of the bank-code file.
void BM_ReadBlzFile(benchmark::State& state) {
  size_t size = 0;
  for (auto _ : state) {
    auto bytes = readFileBytes(Platform::system(), kBlzFile);
    size = bytes.isOk() ? bytes->size() : 0;
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ReadBlzFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read, parse, write the 14,101 records into a new ZEVBLZ, build IBLZ and
// IORTBLZ, swap it in.
void BM_LoadBlzFile(benchmark::State& state) {
  Office& o = office();
  uint64_t banks = 0;
  for (auto _ : state) {
    auto dir = payments::BankCodeDirectory::read(Platform::system(), kBlzFile);
    auto loaded = payments::BankCodeTable::load(o.session->env(), o.data / "ZEVBLZ.DBF", *dir);
    banks = loaded.isOk() ? loaded->banks : 0;
  }
  state.counters["banks"] = static_cast<double>(banks);
}
BENCHMARK(BM_LoadBlzFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
