// Printing the member list of 2000 members: where the time goes between
// evaluating the values, laying them out on pages, writing the PDF and
// drawing a preview page. Baseline: evaluating the values alone (what any
// output needs), in the same run. And the memory a long list needs: 2680
// pages against 100, streamed and kept.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Platform.h"
#include "report/CsvExporter.h"
#include "report/LayoutParser.h"
#include "report/MemoryDataSource.h"
#include "report/PageImageRenderer.h"
#include "report/PdfRenderer.h"
#include "report/PdfStream.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"

namespace {

using namespace zev::report;

constexpr int kMembers = 2000;  // 44 pages

const Layout& memberList() {
  static Layout layout = [] {
    // The layout of the tests, found from this file's place in the source tree.
    auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/report/layouts/MITGLIST.RRW";
    auto l = LayoutParser::parseFile(zev::Platform::system(), path);
    if (!l.isOk()) {
      std::fprintf(stderr, "%s\n", l.status().message().c_str());
      std::abort();
    }
    return std::move(*l);
  }();
  return layout;
}

MemoryDataSource members(int count = kMembers) {
  MemoryDataSource src({"MITGNR", "NAME", "VNAME", "STRASSE", "PLZ", "ORT", "VEREIN", "OSUBTRG", "BEMERK"});
  static const char* names[] = {"Müller", "Schäfer", "Groß", "Özdemir", "Weiß", "Bäcker", "Krüger"};
  for (int i = 0; i < count; ++i) {
    char nr[16];
    std::snprintf(nr, sizeof nr, "%d%06d", 1 + i * 3 / count, i + 1);
    src.addRow({ReportValue::ofText(nr), ReportValue::ofText(names[i % 7]), ReportValue::ofText("Jürgen"),
                ReportValue::ofText("Hauptstraße " + std::to_string(i % 90 + 1)),
                ReportValue::ofText(std::to_string(10000 + i * 37 % 89999)), ReportValue::ofText("Köln"),
                ReportValue::ofText(std::to_string(1 + i * 3 / count)),
                ReportValue::ofNumber(zev::Decimal(i * 1237 % 20000 - 5000, 2)),
                ReportValue::ofText(i % 10 == 3 ? "Zahlt in Raten, Rückfragen bitte über die Geschäftsstelle. "
                                                  "Unterlagen liegen vor und sind geprüft."
                                                : "")});
  }
  src.define("TRIM(NAME)+\", \"+VNAME", [](const MemoryDataSource& s) {
    return ReportValue::ofText(s.field("NAME").text + ", " + s.field("VNAME").text);
  });
  src.define("TRIM(PLZ)+\" \"+ORT",
             [](const MemoryDataSource& s) { return ReportValue::ofText(s.field("PLZ").text + " " + s.field("ORT").text); });
  return src;
}

void BM_CollectValues(benchmark::State& state) {
  MemoryDataSource src = members();
  ReportEngine engine(memberList(), zev::Platform::system());
  for (auto _ : state) {
    src.rewind();
    auto flow = engine.collect(src);
    benchmark::DoNotOptimize(flow);
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_CollectValues)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
  MemoryDataSource src = members();
  ReportEngine engine(memberList(), zev::Platform::system());
  for (auto _ : state) {
    src.rewind();
    auto flow = engine.collect(src);
    auto bytes = CsvExporter::render(*flow);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_LayOutPages(benchmark::State& state) {
  MemoryDataSource src = members();
  ReportEngine engine(memberList(), zev::Platform::system());
  QtTextMeasurer measurer;
  size_t pages = 0;
  for (auto _ : state) {
    src.rewind();
    auto doc = engine.run(src, measurer);
    pages = doc->pages.size();
    benchmark::DoNotOptimize(doc);
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_LayOutPages)->Unit(benchmark::kMillisecond);

void BM_PdfOfTheList(benchmark::State& state) {
  MemoryDataSource src = members();
  ReportEngine engine(memberList(), zev::Platform::system());
  QtTextMeasurer measurer;
  size_t bytes = 0;
  for (auto _ : state) {
    src.rewind();
    auto doc = engine.run(src, measurer);
    auto pdf = PdfRenderer::render(*doc);
    bytes = pdf->size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_PdfOfTheList)->Unit(benchmark::kMillisecond);

// The PDF as the report runtime writes it: pages laid out and written one
// by one into the file (a first pass counts the pages for "von y").
void BM_PdfStreamed(benchmark::State& state) {
  MemoryDataSource src = members();
  ReportEngine engine(memberList(), zev::Platform::system());
  QtTextMeasurer measurer;
  const auto file = std::filesystem::temp_directory_path() / "bench_report_streamed.pdf";
  for (auto _ : state) {
    src.rewind();
    auto flow = engine.collect(src);
    PdfStream pdf(zev::Platform::system(), file);
    (void)pdf.begin(memberList().title, memberList().page);
    auto laid = engine.stream(*flow, measurer, [&](ReportPage&& page) { return pdf.addPage(page); });
    if (!laid.isOk() || !pdf.finish().isOk()) state.SkipWithError("PDF nicht geschrieben");
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_PdfStreamed)->Unit(benchmark::kMillisecond);

// The process's memory in kB from /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// The memory a PDF of `pages` pages needs beyond its input rows: the peak
// resident size while the values are collected and the pages laid out and
// written, less the size before. Argument 0: streamed (as the runtime
// writes it), 1: every page kept first (as the preview does).
void BM_PeakMemory(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const bool kept = state.range(1) == 1;
  const int count = pages * kMembers / 44;
  MemoryDataSource src = members(count);
  ReportEngine engine(memberList(), zev::Platform::system());
  QtTextMeasurer measurer;
  const auto file = std::filesystem::temp_directory_path() / "bench_report_memory.pdf";
  long extraKb = 0;
  int made = 0;
  for (auto _ : state) {
    src.rewind();
    malloc_trim(0);
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
    const long before = statusKb("VmRSS:");
    auto flow = engine.collect(src);
    if (kept) {
      auto doc = engine.paginate(*flow, measurer);
      made = static_cast<int>(doc->pages.size());
      (void)PdfRenderer::writeFile(*doc, zev::Platform::system(), file);
    } else {
      PdfStream pdf(zev::Platform::system(), file);
      (void)pdf.begin(memberList().title, memberList().page);
      (void)engine.stream(*flow, measurer, [&](ReportPage&& page) { return pdf.addPage(page); });
      made = pdf.pages();
      (void)pdf.finish();
    }
    extraKb = statusKb("VmHWM:") - before;
  }
  std::filesystem::remove(file);
  state.counters["pages"] = made;
  state.counters["peak_extra_MB"] = static_cast<double>(extraKb) / 1024;
}
BENCHMARK(BM_PeakMemory)
    ->Args({100, 0})
    ->Args({2680, 0})
    ->Args({100, 1})
    ->Args({2680, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PreviewPage(benchmark::State& state) {
  MemoryDataSource src = members();
  QtTextMeasurer measurer;
  auto doc = ReportEngine(memberList(), zev::Platform::system()).run(src, measurer);
  for (auto _ : state) {
    auto img = PageImageRenderer::render(*doc, 1, 1.0);
    benchmark::DoNotOptimize(img);
  }
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
