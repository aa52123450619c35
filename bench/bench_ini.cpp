// What a poll of a shared settings file costs (the change notice is read every
// 12 seconds, the stop flag every 5), compared with a plain read of its bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/FileIo.h"
#include "base/IniDocument.h"
#include "base/IniFile.h"

namespace {

namespace fs = std::filesystem;

// A data-directory ZEV4W.INI of usual size: four sections, about 60 keys.
std::string sampleIni() {
  std::string s = "; Einstellungen des Vereins\r\n[System]\r\nProgrammStop=0\r\nPollzeit=10\r\n";
  for (int i = 0; i < 20; ++i) s += "Schluessel" + std::to_string(i) + "=Wert " + std::to_string(i) + "\r\n";
  s += "\r\n[Einstellungen]\r\n";
  for (int i = 0; i < 30; ++i) s += "Ausgabe" + std::to_string(i) + "=C:\\ZEVWIN\\AUSGABE" + std::to_string(i) + "\r\n";
  s += "\r\n[DBF_Rec_Change]\r\nChange=32400\\32412\\MITGLIED\\17\\1000\r\n";
  return s;
}

struct SampleFile {
  fs::path dir, path;
  SampleFile() {
    dir = fs::temp_directory_path() / ("zevbench-ini-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    path = dir / "ZEV4W.INI";
    std::string bytes = sampleIni();
    zev::replaceFile(zev::Platform::system(), path, dir / "x.tmp", bytes);
  }
  ~SampleFile() { fs::remove_all(dir); }
};

void BM_ReadFileBytes(benchmark::State& state) {  // baseline
  SampleFile f;
  for (auto _ : state) benchmark::DoNotOptimize(zev::readFileBytes(zev::Platform::system(), f.path));
}
BENCHMARK(BM_ReadFileBytes);

void BM_PollUnchangedIni(benchmark::State& state) {
  SampleFile f;
  zev::IniFile ini(zev::Platform::system(), f.path);
  for (auto _ : state) benchmark::DoNotOptimize(ini.getString("DBF_Rec_Change", "Change"));
}
BENCHMARK(BM_PollUnchangedIni);

void BM_ReadAndParseIni(benchmark::State& state) {
  SampleFile f;
  for (auto _ : state) {
    auto bytes = zev::readFileBytes(zev::Platform::system(), f.path);
    benchmark::DoNotOptimize(zev::IniDocument::parse(*bytes).get("DBF_Rec_Change", "Change"));
  }
}
BENCHMARK(BM_ReadAndParseIni);

void BM_WriteIniKey(benchmark::State& state) {
  SampleFile f;
  zev::IniFile ini(zev::Platform::system(), f.path);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ini.writeString("System", "ProgrammStop", std::to_string(i++ & 1)));
}
BENCHMARK(BM_WriteIniKey);

}  // namespace

BENCHMARK_MAIN();
