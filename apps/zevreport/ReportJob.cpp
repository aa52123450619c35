#include "ReportJob.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "output/DbfExportWriter.h"
#include "output/ExportFormat.h"
#include "output/ExportTarget.h"
#include "output/SpreadsheetExportWriter.h"
#include "payments/PaymentPrintFunctions.h"
#include "report/CsvExporter.h"
#include "report/LayoutParser.h"
#include "report/PdfRenderer.h"
#include "report/PdfStream.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "report/TableDataSource.h"
#include "xbase/Environment.h"
#include "xbase/StandardIndexes.h"

namespace zev::reportapp {
namespace {

namespace fs = std::filesystem;

// A path as the program writes it into a control record: Windows
// separators are taken as "/".
fs::path localPath(std::string_view text) {
  std::string s(trim(text));
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

ReportJob::ReportJob(Platform& platform, fs::path layoutDir, output::ControlRecord record)
    : platform_(platform), layoutDir_(std::move(layoutDir)), record_(std::move(record)) {}

std::string ReportJob::title() const {
  std::string t(trim(record_.RI_WTITLE));
  if (t.empty() && layout_) t = layout_->title;
  if (t.empty()) t = std::string(trim(record_.RI_REPORT));
  return t;
}

fs::path ReportJob::outputFile() const { return localPath(record_.RI_OUTFILE); }

zev::Date ReportJob::printDate() const {
  auto d = Date::parseGerman(trim(record_.DRU_P1), platform_.today().year());
  return d && !d->isEmpty() ? *d : platform_.today();
}

Status ReportJob::prepare(bool paginate) {
  std::string name(trim(record_.RI_REPORT));
  fs::path file = platform_.resolveCase(layoutDir_ / name);
  if (name.empty() || !platform_.exists(file)) return Status::notFound("Reportdatei >" + name + "< fehlt.");
  auto layout = report::LayoutParser::parseFile(platform_, file);
  if (!layout) return layout.status();
  layout_ = std::move(*layout);

  xbase::Environment env(platform_);
  xbase::StandardIndexes::install(env);
  report::TableSourceOptions o;
  fs::path master = localPath(record_.RI_MASTER);
  if (master.empty()) return Status::invalid("Keine Datenbank für den Report " + name + " angegeben (RI_MASTER).");
  o.master = master.is_relative() ? layoutDir_ / master : master;
  o.indexFile = record_.indexFile();
  o.order = record_.indexTag();
  if (equalsIgnoreCase(trim(record_.RI_SCOPE), "O")) {
    o.scopeLow = utf8ToCp850(record_.RI_LOSCOPE);
    o.scopeHigh = utf8ToCp850(record_.RI_HISCOPE);
  }
  o.relatedTable = localPath(record_.RI_ALIAS1);
  if (!o.relatedTable.empty() && o.relatedTable.is_relative()) o.relatedTable = layoutDir_ / o.relatedTable;
  o.layoutDir = layoutDir_;
  for (const auto& [k, v] : record_.parameters()) o.parameters.emplace_back(k, utf8ToCp850(v));
  // OUTPUTIBAN prints IBANs masked when the association says so (UPD24 "J"
  // of ZEVSTAM1 in the data folder the layouts live in).
  bool maskIban = false;
  if (fs::path stam = platform_.resolveCase(layoutDir_ / "ZEVSTAM1.DBF"); platform_.exists(stam)) {
    auto z = env.open(stam);
    if (z.isOk() && (*z)->goTop().isOk() && !(*z)->eof())
      maskIban = equalsIgnoreCase(trim((*z)->getText("UPD24").valueOr("")), "J");
  }
  o.functions = [maskIban](xbase::expr::FunctionRegistry& r) {
    return payments::PaymentPrintFunctions::registerWith(r, maskIban);
  };
  auto source = report::TableDataSource::open(env, *layout_, o);
  if (!source) return source.status();

  report::ReportEngine engine(*layout_, platform_);
  report::ReportRunOptions ro;
  ro.printDate = printDate();
  auto flow = engine.collect(**source, ro);
  if (!flow) return flow.status();
  flow_ = std::move(*flow);
  if (paginate) {
    report::QtTextMeasurer measurer;
    auto doc = engine.paginate(*flow_, measurer, ro);
    if (!doc) return doc.status();
    doc_ = std::move(*doc);
    doc_->title = title();
    addArchiveMarkers();
  }
  return Status::ok();
}

// The markers a document archive reads from the printed pages ("@BELEGART
// Mahnung @E", "@DRU 05.03.2024 @E"): tiny white text at the top of every
// page, invisible on paper, present in the print data and in PDFs.
void ReportJob::addArchiveMarkers() {
  for (auto& page : doc_->pages) markPage(page, doc_->page.width);
}

void ReportJob::markPage(report::ReportPage& page, double width) const {
  std::string markers;
  for (const std::string* m : {&record_.BELEGART, &record_.DRUCKDATUM}) {
    std::string t(trim(*m));
    if (t.empty()) continue;
    if (!markers.empty()) markers += ' ';
    markers += t;
  }
  if (markers.empty()) return;
  report::TextRun run;
  run.x = 1;
  run.y = 1;
  run.w = width - 2;
  run.h = 2;
  run.text = markers;
  run.font.size = 2;
  run.color = 0xffffff;
  page.items.push_back(run);
}

Status ReportJob::writePdf(const fs::path& name) {
  if (!flow_) return Status::invalid("Report nicht vorbereitet");
  // A relative name lies in the data folder; a missing folder is refused.
  auto file = output::resolveExportTarget(platform_, layoutDir_, name.string());
  if (!file) return file.status();
  if (!doc_) {
    // Each page is written as soon as it is laid out.
    report::PdfStream pdf(platform_, *file);
    ZEV_RETURN_IF_ERROR(pdf.begin(title(), layout_->page));
    report::ReportEngine engine(*layout_, platform_);
    report::ReportRunOptions ro;
    ro.printDate = printDate();
    report::QtTextMeasurer measurer;
    const double width = layout_->page.width;
    auto laid = engine.stream(*flow_, measurer, [&](report::ReportPage&& page) -> Status {
      if (record_.RI_ENDPAGE > 0 && pdf.pages() >= record_.RI_ENDPAGE) return Status::ok();
      markPage(page, width);
      return pdf.addPage(page);
    }, ro);
    if (!laid.isOk()) return laid.status();
    return pdf.finish();
  }
  report::ReportDocument limited = *doc_;
  if (record_.RI_ENDPAGE > 0 && static_cast<size_t>(record_.RI_ENDPAGE) < limited.pages.size())
    limited.pages.resize(record_.RI_ENDPAGE);
  return report::PdfRenderer::writeFile(limited, platform_, *file);
}

Status ReportJob::writeExport(const fs::path& name, bool statistic) {
  auto target = output::resolveExportTarget(platform_, layoutDir_, name.string());
  if (!target) return target.status();
  const fs::path& file = *target;
  const output::ExportFormat format = output::exportFormatOf(file.string());
  if (format == output::ExportFormat::Pdf) return writePdf(file);
  if (!flow_) return Status::invalid("Report nicht vorbereitet");
  report::CsvOptions co;
  co.printDate = printDate();
  if (format == output::ExportFormat::Text) {
    if (statistic) return report::CsvExporter::writeAllBandsFile(*flow_, co, platform_, file);
    return report::CsvExporter::writeFile(*flow_, co, platform_, file);
  }
  output::ExportTable table =
      statistic ? report::CsvExporter::statisticTable(*flow_, co) : report::CsvExporter::table(*flow_);
  table.title = title();
  if (format == output::ExportFormat::Dbf) return output::DbfExportWriter::write(table, platform_, file);
  return output::SpreadsheetExportWriter::write(table, platform_, file);
}

}  // namespace zev::reportapp
