// What writing a SEPA direct-debit file of 100,000 debits costs, compared
// with writing the same number of bytes to a file the same way (temporary
// file, flushed to disk, renamed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FileIo.h"
#include "payments/Iban.h"
#include "payments/sepa/DebitFileWriter.h"
#include "payments/sepa/DirectDebitXmlWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;
using namespace zev::payments::sepa;

constexpr int kDebits = 100'000;

struct Folder {
  fs::path dir;
  Folder() {
    dir = fs::temp_directory_path() / ("zevbench-sepa-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~Folder() { fs::remove_all(dir); }
};

DebitFileRequest request(const fs::path& file) {
  DebitFileRequest r;
  r.fileName = file;
  r.creditor = {"Mieterverein Musterstadt e.V.", "DE89370400440532013000", "COBADEFFXXX", "DE98ZZZ09999999999"};
  r.clerkCode = "ab";
  r.slot = "A";
  r.firstRunningNumber = 1;
  r.collectionDate = Date::fromYmd(2026, 3, 5);
  r.createdUtc = DateTime{Date::fromYmd(2026, 3, 2), 8 * 3600, 0};
  r.today = Date::fromYmd(2026, 3, 2);
  return r;
}

// A slot of members with German accounts, a few with umlauts and a changed
// account, as a quarter's run gives them.
std::vector<DebitOrder> slot() {
  std::vector<DebitOrder> out;
  for (int i = 0; i < kDebits; ++i) {
    DebitOrder o;
    o.memberNumber = std::to_string(10000 + i);
    o.mandateSequence = "001";
    o.sequenceType = i % 20 == 0 ? SequenceType::Ooff : SequenceType::Rcur;
    o.amount = Money::fromCents(3000 + i % 5000);
    o.accountHolder = i % 3 == 0 ? "Jörg Müller-Weiß" : "Anna Schmidt";
    o.iban = payments::makeIban("37040044", std::to_string(1000000 + i)).valueOr("");
    o.bic = "COBADEFFXXX";
    o.mandateSignatureDate = Date::fromYmd(2019, 4, 1);
    if (i % 50 == 0) o.oldBankData = OldBankData{false, true, false, false, o.memberNumber, "001"};
    o.remittance = o.memberNumber + ": Beitrag+RSV bis 31.03.2026, Su. Gebuehren 5,00 EUR";
    out.push_back(std::move(o));
  }
  return out;
}

void BM_WriteSameBytes(benchmark::State& state) {  // baseline
  Folder f;
  auto plan = planDebitFiles(request(f.dir / "ls.xml"), slot());
  (void)writeDebitFiles(Platform::system(), *plan);
  uint64_t size = fs::file_size(f.dir / "ls.xml");
  std::string chunk(1 << 20, 'x');
  for (auto _ : state) {
    auto file = Platform::system().open(f.dir / "bytes.tmp", OpenMode::CreateTruncate);
    for (uint64_t off = 0; off < size; off += chunk.size())
      (void)(*file)->write(off, chunk.data(), std::min<uint64_t>(chunk.size(), size - off));
    (void)(*file)->sync();
    file->reset();
    (void)Platform::system().rename(f.dir / "bytes.tmp", f.dir / "bytes.xml");
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSepaFile(benchmark::State& state) {
  Folder f;
  auto orders = slot();
  for (auto _ : state) {
    auto plan = planDebitFiles(request(f.dir / "ls.xml"), orders);
    auto written = writeDebitFiles(Platform::system(), *plan);
    benchmark::DoNotOptimize(written.isOk());
  }
}
BENCHMARK(BM_WriteSepaFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts: planning (texts converted, ids formed) and the check alone.
void BM_PlanAndCheck(benchmark::State& state) {
  Folder f;
  auto orders = slot();
  for (auto _ : state) {
    auto plan = planDebitFiles(request(f.dir / "ls.xml"), orders);
    benchmark::DoNotOptimize(checkDebitFilePlan(*plan).size());
  }
}
BENCHMARK(BM_PlanAndCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The XML alone, into memory that is thrown away.
void BM_XmlOnly(benchmark::State& state) {
  Folder f;
  auto plan = planDebitFiles(request(f.dir / "ls.xml"), slot());
  for (auto _ : state) {
    size_t bytes = 0;
    (void)writeDirectDebitXml(plan->files[0].document, [&](std::string_view b) {
      bytes += b.size();
      return Status::ok();
    });
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_XmlOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
