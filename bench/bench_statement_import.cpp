// Importing a bank statement of 10,000 credits (and a day's statement of
// 500) into MT940 and matching each to one of the 100,000 members of the
// demo data set, as a ratio to reading the same file alone (baseline,
// measured in the same run):
//   - baseline: the statement file parsed (MT940, statements of 100 entries);
//   - the import: parsing, the members looked up (or all read first, for
//     comparison), the assignment rules for every credit and the rows
//     written into MT940.
// The credits carry what members write: the member number at the start,
// the member number inside the text, a reference, or only their name.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SilentUi.h"
#include "base/Platform.h"
#include "base/StringUtil.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"
#include "demo/DemoDataSet.h"
#include "payments/booking/MemberIndex.h"
#include "payments/booking/PayerAccounts.h"
#include "payments/booking/PaymentRoutes.h"
#include "payments/booking/StatementImport.h"
#include "payments/debit/DebitDataSet.h"
#include "payments/statements/StatementReader.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 100000;
constexpr int kStatements = 100;
constexpr int kEntriesPerStatement = 100;
constexpr int kSmallStatements = 5;
const Date kToday = Date::fromYmd(2026, 3, 2);

std::string cents(long c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld,%02ld", c / 100, c % 100);
  return buf;
}

struct Payer {
  std::string number, name, first;
};

std::string makeStatement(const std::vector<Payer>& payers, int statements) {
  std::string out;
  size_t next = 0;
  for (int s = 0; s < statements; ++s) {
    out += ":20:STARTUMS\r\n:25:37040044/0532013000\r\n:28C:" + std::to_string(100000 + s) +
           "/001\r\n:60F:C260301EUR0,00\r\n";
    for (int e = 0; e < kEntriesPerStatement; ++e) {
      const Payer& p = payers[next++ % payers.size()];
      std::string purpose;
      switch (e % 4) {
        case 0: purpose = p.number + " Beitrag 2026"; break;
        case 1: purpose = "Beitrag 2026 Mitglied " + p.number; break;
        case 2: purpose = "Jahresbeitrag 2026"; break;
        default: purpose = "Beitrag Ref 10000" + p.number + "7"; break;
      }
      out += ":61:2603020302C" + cents(6000 + e) + "NTRFNONREF\r\n";
      std::string field = "166?00GUTSCHRIFT?20SVWZ+" + purpose + "?30COBADEFFXXX?31DE89370400440532013000?32" +
                          p.first + " " + p.name;
      for (size_t i = 0; i < field.size(); i += 65) out += (i == 0 ? ":86:" : "") + field.substr(i, 65) + "\r\n";
    }
    out += ":62F:C260302EUR0,00\r\n-\r\n";
  }
  return out;
}

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-stmt-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  fs::path file = root / "auszug.sta";
  fs::path small = root / "tagesauszug.sta";  // a day's statement: 5 x 100 entries
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  payments::debit::DebitDataSet set;
  xbase::WorkArea *mt940 = nullptr, *ktoausz = nullptr, *zahlerkt = nullptr, *tabelle = nullptr;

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
    xbase::OpenOptions exclusive;
    exclusive.exclusive = true;
    mt940 = *session->env().open(data / "MT940.DBF", exclusive);
    ktoausz = *session->env().open(data / "KTOAUSZ.DBF", exclusive);
    zahlerkt = *session->env().open(data / "ZAHLERKT.DBF");
    tabelle = *session->env().open(data / "TABELLE.DBF");
    // The association's account in payment route "G".
    for (Status s = tabelle->goTop(); s.isOk() && !tabelle->eof(); s = tabelle->skip())
      if (trim(tabelle->getText("TYP").valueOr("")) == "ZWEG" && trim(tabelle->getText("TABNR").valueOr("")) == "G") {
        (void)tabelle->lockCurrent();
        (void)tabelle->putText("TABZUSATZ", "0532013000");
        (void)tabelle->commit();
        (void)tabelle->unlockAll();
      }
    // Every tenth member pays.
    std::vector<Payer> payers;
    xbase::WorkArea& m = *set.mitglied;
    int i = 0;
    for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip(), ++i)
      if (i % 10 == 0)
        payers.push_back({std::string(trim(m.getText("MITGNR").valueOr(""))),
                          std::string(trim(m.getText("NAME").valueOr(""))),
                          std::string(trim(m.getText("VNAME").valueOr("")))});
    std::ofstream(file, std::ios::binary) << makeStatement(payers, kStatements);
    std::ofstream(small, std::ios::binary) << makeStatement(payers, kSmallStatements);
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

payments::statements::ParseOptions options() {
  payments::statements::ParseOptions o;
  o.currentYear = 2026;
  return o;
}

// state.range(0): 1 the big statement, 0 the day's statement.
const fs::path& statementFile(const benchmark::State& state) {
  Office& o = office();
  return state.range(0) ? o.file : o.small;
}

void BM_ParseStatement(benchmark::State& state) {  // baseline
  (void)office();  // the data set is made before the first measurement
  size_t entries = 0;
  for (auto _ : state) {
    auto file = payments::statements::readStatementFile(Platform::system(), statementFile(state), options());
    entries = file ? file->entryCount() : 0;
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ParseStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(0);

// Reading the members (MITGLIED and MITGBANK) into memory, whatever the
// size of the statement.
void BM_LoadMemberIndex(benchmark::State& state) {
  Office& o = office();
  size_t members = 0;
  for (auto _ : state) {
    auto index = payments::booking::MemberIndex::load(*o.set.mitglied, o.set.mitgbank);
    members = index ? index->size() : 0;
  }
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_LoadMemberIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The import as the dialog runs it: members looked up through the orders of
// MITGLIED as the rules ask (state.range(1) 0), or, for comparison, all of
// them read into memory first (1).
void BM_ImportAndMatch(benchmark::State& state) {
  Office& o = office();
  int imported = 0, matched = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (void)o.mt940->zap();
    (void)o.ktoausz->zap();
    state.ResumeTiming();
    auto file = payments::statements::readStatementFile(Platform::system(), statementFile(state), options());
    auto members = state.range(1) ? payments::booking::MemberIndex::load(*o.set.mitglied, o.set.mitgbank)
                                  : payments::booking::MemberIndex::lookingUp(*o.set.mitglied, o.set.mitgbank);
    auto payers = payments::booking::PayerAccounts::load(*o.zahlerkt);
    auto routes = payments::booking::PaymentRoutes::load(*o.tabelle);
    payments::booking::StatementTables t{*o.mt940, *o.ktoausz, *o.zahlerkt, *o.tabelle, o.set.tables()};
    payments::booking::ImportRequest r;
    r.today = kToday;
    auto result = payments::booking::importStatements(t, *file, *members, *payers, *routes, r);
    imported = result ? result->imported : -1;
    matched = result ? result->matched : -1;
  }
  state.counters["imported"] = imported;
  state.counters["matched"] = matched;
}
BENCHMARK(BM_ImportAndMatch)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1});

}  // namespace

BENCHMARK_MAIN();
