// Layout files are edited by hand. Whatever their bytes: reading gives a
// layout or a message naming file and line, and a layout that reads runs
// over a few records to pages, to CSV and to the statistic export without
// crashing or hanging.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "report/CsvExporter.h"
#include "report/LayoutParser.h"
#include "report/MemoryDataSource.h"
#include "report/ReportEngine.h"
#include "report/TextMeasurer.h"

namespace {

// Metrics without a font engine: every character as wide as half its size.
class FixedMeasurer : public zev::report::TextMeasurer {
 public:
  double width(const zev::report::FontSpec& f, std::string_view s) override { return s.size() * f.size * 0.05; }
  double lineHeight(const zev::report::FontSpec& f) override { return f.size * 0.4; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zev::report;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto layout = LayoutParser::parse(text, "FUZZ.RRW", "/nonexistent-zev-fuzz");
  if (!layout.isOk()) {
    if (layout.status().message().rfind("Fehler im Layout >FUZZ.RRW<", 0) != 0) std::abort();
    return 0;
  }
  MemoryDataSource src({"A", "B", "C"});
  for (int i = 0; i < 30; ++i)
    src.addRow({ReportValue::ofText(std::string(static_cast<size_t>(i % 7) * 9, 'x') + " Straße " + std::to_string(i)),
                ReportValue::ofNumber(zev::Decimal(i * 1234 - 5000, 2)),
                ReportValue::ofText(std::to_string(i / 10))});
  ReportRunOptions options;
  options.maxPages = 60;
  FixedMeasurer measurer;
  zev::report::ReportEngine engine(*layout, zev::Platform::system());
  auto flow = engine.collect(src, options);
  if (!flow.isOk()) return 0;
  auto doc = engine.paginate(*flow, measurer, options);
  if (doc.isOk() && static_cast<int>(doc->pages.size()) > options.maxPages) std::abort();
  (void)CsvExporter::render(*flow);
  (void)CsvExporter::renderAllBands(*flow);
  return 0;
}
