// The reminder run over the demo data set of 100,000 members, as a ratio to
// a baseline measured in the same run:
//   - baseline: one scan of MITGLIED in member-number order, reading the
//     open dues of every member;
//   - the run: a dry run of the first reminder up to June (fees and the
//     expected transfers' references included), one control row per member
//     who owes more than 5.00. A dry run changes no member, so every
//     iteration starts from the same data.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "SilentUi.h"
#include "base/Platform.h"
#include "common/BulkRun.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "data/SharedTable.h"
#include "demo/DemoDataSet.h"
#include "payments/dunning/DunningRun.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 100000;
const Date kToday = Date::fromYmd(2026, 3, 2);

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-dunning-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  std::vector<data::SharedTable::Ptr> open;

  Office() {
    Platform& p = Platform::system();
    session = std::make_unique<data::DataSession>(p, ui);
    const fs::path templ = fs::path(ZEV_SOURCE_DIR) / "datasets";
    auto schema = data::DataSetSchema::load(p, templ);
    demo::DemoOptions o;
    o.members = kMembers;
    o.today = kToday;
    o.passwordIterations = 1000;
    (void)demo::DemoDataSet::create(*session, *schema, templ, data, o);
    // The year's dues open for every member paying by transfer.
    xbase::WorkArea& m = table("MITGLIED");
    (void)m.lockFile();
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip())
      if (!m.getLogical("LASTS").valueOr(true)) {
        (void)m.putMoney("OBTRG", m.getMoney("BTRG").valueOr(Money()));
        (void)m.flush();
      }
    (void)m.commit();
    (void)m.unlockAll();
  }
  ~Office() {
    open.clear();
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  xbase::WorkArea& table(const std::string& name) {
    auto t = data::SharedTable::open(*session, (data / (name + ".DBF")).string());
    open.push_back(t);
    return *t->area();
  }
  payments::dunning::DunningTables tables() {
    return {table("MITGLIED"), table("RECHTSCH"), table("MITGBANK"), table("CONTROL"), table("BAZ"), table("JOURNAL")};
  }
};

Office& office() {
  static Office* o = new Office();
  return *o;
}

// Baseline: MITGLIED once, in member-number order.
void BM_ScanMembers(benchmark::State& state) {
  Office& o = office();
  xbase::WorkArea& m = o.table("MITGLIED");
  for (auto _ : state) {
    int64_t open = 0;
    (void)m.setOrder("IMITGNR");
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) open += m.getMoney("OBTRG").valueOr(Money()).cents();
    benchmark::DoNotOptimize(open);
  }
}
BENCHMARK(BM_ScanMembers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reminder run (dry run): control rows of every member who owes.
void BM_ReminderRun(benchmark::State& state) {
  Office& o = office();
  int rows = 0;
  for (auto _ : state) {
    payments::dunning::DunningRequest r;
    r.runCode = "1M";
    r.settings.month = 6;
    r.settings.year = 2026;
    r.settings.accountingYear = 2026;
    r.settings.fees = true;
    r.fee = Money::fromCents(250);
    r.minimum = Money::fromEuro(5);
    r.rememberTransfers = true;
    r.dryRun = true;
    r.clerk = "DE";
    r.today = kToday;
    auto t = o.tables();
    common::AppFacts facts;
    auto result = payments::dunning::createDunningRun(o.ui, facts, t, r, common::BulkRun({.progressEvery = 1000}));
    rows = result.isOk() ? result->rows : -1;
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ReminderRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
