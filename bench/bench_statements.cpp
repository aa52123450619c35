// What reading a bank's statement file costs: 10,000 entries as MT940 and
// as camt.053 (and the camt file in a ZIP), each compared with a plain
// read of the file's bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileIo.h"
#include "payments/statements/StatementReader.h"

namespace {

namespace fs = std::filesystem;
using namespace zev::payments::statements;

constexpr int kStatements = 100;
constexpr int kEntriesPerStatement = 100;  // 10,000 entries in all

std::string cents(long c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld,%02ld", c / 100, c % 100);
  return buf;
}

// A German bank's MT940: 100 daily statements of 100 credits with SEPA
// remittance and counterparty, wrapped at 65 characters as banks do.
std::string makeMt940() {
  std::string out;
  long balance = 100000;
  for (int s = 0; s < kStatements; ++s) {
    char date[8];
    std::snprintf(date, sizeof date, "26%02d%02d", 1 + s / 28, 1 + s % 28);
    out += ":20:STARTUMS\r\n:25:DE02370501980001234567\r\n:28C:" + std::to_string(1000000 + s) + "/001\r\n";
    out += ":60F:C" + std::string(date) + "EUR" + cents(balance) + "\r\n";
    for (int e = 0; e < kEntriesPerStatement; ++e) {
      long amount = 1000 + (s * kEntriesPerStatement + e) % 9000;
      balance += amount;
      std::string member = std::to_string(4000000 + s * kEntriesPerStatement + e);
      out += ":61:" + std::string(date) + std::string(date + 2) + "CR" + cents(amount) + "NTRFNONREF//" + member + "\r\n";
      std::string field = "166?00GUTSCHRIFT?109310?20EREF+BEITRAG-2026-" + member +
                          "?21SVWZ+Mitgliedsbeitrag 2026 ?22Mitglied " + member + " Quartal 1?30COLSDE33XXX"
                          "?31DE89370400440532013000?32Mueller-Luedenscheidt, Ann?33a-Katharina";
      for (size_t i = 0; i < field.size(); i += 65) out += (i == 0 ? ":86:" : "") + field.substr(i, 65) + "\r\n";
    }
    out += ":62F:C" + std::string(date) + "EUR" + cents(balance) + "\r\n-\r\n";
  }
  return out;
}

// The same entries as one camt.053.001.08 message of 100 statements.
std::string makeCamt() {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
                    "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId>"
                    "<CreDtTm>2026-04-01T06:00:00</CreDtTm></GrpHdr>\n";
  for (int s = 0; s < kStatements; ++s) {
    out += "<Stmt><Id>S" + std::to_string(s) + "</Id><LglSeqNb>" + std::to_string(s + 1) +
           "</LglSeqNb><Acct><Id><IBAN>DE02370501980001234567</IBAN></Id></Acct>\n";
    for (int e = 0; e < kEntriesPerStatement; ++e) {
      long amount = 1000 + (s * kEntriesPerStatement + e) % 9000;
      std::string member = std::to_string(4000000 + s * kEntriesPerStatement + e);
      std::string a = cents(amount);
      a[a.find(',')] = '.';
      out += "<Ntry><Amt Ccy=\"EUR\">" + a +
             "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-01-02</Dt></BookgDt>"
             "<ValDt><Dt>2026-01-02</Dt></ValDt><AcctSvcrRef>" + member +
             "</AcctSvcrRef><BkTxCd><Prtry><Cd>NTRF+166</Cd><Issr>DK</Issr></Prtry></BkTxCd><NtryDtls><TxDtls><Refs>"
             "<EndToEndId>BEITRAG-2026-" + member + "</EndToEndId></Refs><RltdPties><Dbtr><Pty><Nm>Müller-Lüdenscheidt, "
             "Anna-Katharina</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>DE89370400440532013000</IBAN></Id></DbtrAcct>"
             "</RltdPties><RmtInf><Ustrd>Mitgliedsbeitrag 2026 Mitglied " + member +
             " Quartal 1</Ustrd></RmtInf></TxDtls></NtryDtls><AddtlNtryInf>GUTSCHRIFT</AddtlNtryInf></Ntry>\n";
    }
    out += "</Stmt>\n";
  }
  return out + "</BkToCstmrStmt></Document>\n";
}

std::string makeZip(const std::string& name, const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
  zip_close(archive);
  zip_stat_t st;
  zip_source_stat(target, &st);
  zip_source_open(target);
  std::string out(st.size, '\0');
  zip_source_read(target, out.data(), st.size);
  zip_source_close(target);
  zip_source_free(target);
  return out;
}

struct Files {
  fs::path dir = fs::temp_directory_path() / ("zevbench-statements-" + std::to_string(::getpid()));
  fs::path mt940 = dir / "auszug.sta";
  fs::path camt = dir / "auszug.xml";
  fs::path zip = dir / "auszug.zip";
  Files() {
    fs::create_directories(dir);
    std::string camtBytes = makeCamt();
    std::ofstream(mt940, std::ios::binary) << makeMt940();
    std::ofstream(camt, std::ios::binary) << camtBytes;
    std::ofstream(zip, std::ios::binary) << makeZip("auszug.xml", camtBytes);
  }
  ~Files() { fs::remove_all(dir); }
};

Files& files() {
  static Files f;
  return f;
}

void read(benchmark::State& state, const fs::path& path) {
  for (auto _ : state) benchmark::DoNotOptimize(zev::readFileBytes(zev::Platform::system(), path));
  state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void parse(benchmark::State& state, const fs::path& path) {
  size_t entries = 0;
  for (auto _ : state) {
    auto file = readStatementFile(zev::Platform::system(), path, ParseOptions{std::nullopt, 2026});
    if (!file) state.SkipWithError(file.status().message().c_str());
    else entries = file->entryCount();
  }
  state.counters["entries"] = static_cast<double>(entries);
}

void BM_ReadBytesMt940(benchmark::State& state) { read(state, files().mt940); }  // baseline
void BM_ParseMt940(benchmark::State& state) { parse(state, files().mt940); }
void BM_ReadBytesCamt(benchmark::State& state) { read(state, files().camt); }  // baseline
void BM_ParseCamt(benchmark::State& state) { parse(state, files().camt); }
void BM_ParseCamtZip(benchmark::State& state) { parse(state, files().zip); }
BENCHMARK(BM_ReadBytesMt940)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMt940)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesCamt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCamt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCamtZip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
