// Printing the member list of 2000 members: where the time goes between
// evaluating the values, laying them out on pages, writing the PDF and
// drawing a preview page. Baseline: evaluating the values alone (what any
// output needs), in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "base/Platform.h"
#include "report/CsvExporter.h"
#include "report/LayoutParser.h"
#include "report/MemoryDataSource.h"
#include "report/PageImageRenderer.h"
#include "report/PdfRenderer.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"

namespace {

using namespace zev::report;

constexpr int kMembers = 2000;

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

MemoryDataSource members() {
  MemoryDataSource src({"MITGNR", "NAME", "VNAME", "STRASSE", "PLZ", "ORT", "VEREIN", "OSUBTRG", "BEMERK"});
  static const char* names[] = {"Müller", "Schäfer", "Groß", "Özdemir", "Weiß", "Bäcker", "Krüger"};
  for (int i = 0; i < kMembers; ++i) {
    char nr[16];
    std::snprintf(nr, sizeof nr, "%d%06d", 1 + i * 3 / kMembers, i + 1);
    src.addRow({ReportValue::ofText(nr), ReportValue::ofText(names[i % 7]), ReportValue::ofText("Jürgen"),
                ReportValue::ofText("Hauptstraße " + std::to_string(i % 90 + 1)),
                ReportValue::ofText(std::to_string(10000 + i * 37 % 89999)), ReportValue::ofText("Köln"),
                ReportValue::ofText(std::to_string(1 + i * 3 / kMembers)),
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
