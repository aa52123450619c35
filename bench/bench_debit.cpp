// The direct-debit run over the demo data set of 100,000 members, as a
// ratio to a baseline measured in the same run:
//   - baseline: one scan of MITGLIED and one of MITGBANK, reading the open
//     dues of every member and the rhythm of every bank record;
//   - the run: control rows of the slot for every debit-paying member
//     (quarter 2, the year's dues open) and the pain.008.001.08 file.
// The run is a test run, so every iteration starts from the same data.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "SilentUi.h"
#include "base/Platform.h"
#include "common/BulkRun.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "demo/DemoDataSet.h"
#include "payments/debit/DebitDataSet.h"
#include "payments/debit/DebitRun.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 100000;
const Date kToday = Date::fromYmd(2026, 3, 2);

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-debit-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  payments::debit::DebitDataSet set;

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
    set = *payments::debit::DebitDataSet::open(session->env(), data);
    // The year's dues open for every member paying by direct debit, and
    // mandates in use.
    xbase::WorkArea& m = *set.mitglied;
    (void)m.lockFile();
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip())
      if (m.getLogical("LASTS").valueOr(false)) {
        (void)m.putMoney("OBTRG", m.getMoney("BTRG").valueOr(Money()));
        (void)m.flush();
      }
    (void)m.commit();
    (void)m.unlockAll();
    xbase::WorkArea& b = *set.mitgbank;
    (void)b.lockFile();
    for (Status s = b.goTop(); s.isOk() && !b.eof(); s = b.skip()) {
      (void)b.putDate("MANDATDAT", Date::fromYmd(2025, 1, 15));
      (void)b.flush();
    }
    (void)b.commit();
    (void)b.unlockAll();
  }
  ~Office() {
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Office& office() {
  static Office* o = new Office();
  return *o;
}

// Baseline: MITGLIED and MITGBANK once each, in natural order.
void BM_ScanMembersAndBanks(benchmark::State& state) {
  Office& o = office();
  int64_t open = 0;
  for (auto _ : state) {
    open = 0;
    xbase::WorkArea& m = *o.set.mitglied;
    (void)m.setOrder(0);
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) open += m.getMoney("OBTRG").valueOr(Money()).cents();
    xbase::WorkArea& b = *o.set.mitgbank;
    (void)b.setOrder(0);
    for (Status s = b.goTop(); s.isOk() && !b.eof(); s = b.skip())
      open += b.getText("ZAHLRYMS").valueOr(" ").front() == '4';
    benchmark::DoNotOptimize(open);
  }
}
BENCHMARK(BM_ScanMembersAndBanks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run: control rows and the file.
void BM_DebitRunWithFile(benchmark::State& state) {
  Office& o = office();
  int debits = 0;
  for (auto _ : state) {
    payments::debit::DebitRunRequest r;
    r.slot = "A";
    r.settings.year = 2026;
    r.settings.quarter = 2;
    r.settings.accountingYear = 2026;
    r.dueDate = Date::fromYmd(2026, 4, 2);
    r.fileName = o.root / "Lastschrift.xml";
    r.testRun = true;
    r.clerk = "DE";
    r.today = kToday;
    r.createdUtc = DateTime{kToday, 9 * 3600, 0};
    auto t = o.set.tables();
    auto result = payments::debit::createDebitRun(Platform::system(), t, r, common::BulkRun({.progressEvery = 1000}));
    debits = result.isOk() && result->filesWritten ? result->debits : -1;
  }
  state.counters["debits"] = debits;
}
BENCHMARK(BM_DebitRunWithFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
