// Runs a layout over a data source: collects the values (FlowBuilder), then
// lays them out on pages (Paginator, or LabelPaginator for label sheets).
//
//   auto layout = LayoutParser::parseFile(platform, dir / "MITGLIST.RRW");
//   ReportEngine engine(*layout, platform);
//   QtTextMeasurer measurer;
//   auto doc = engine.run(source, measurer, options);
//   PdfRenderer::writeFile(*doc, platform, "liste.pdf");
#pragma once

#include "base/Platform.h"
#include "report/Layout.h"
#include "report/ReportDataSource.h"
#include "report/ReportDocument.h"
#include "report/Paginator.h"
#include "report/ReportFlow.h"
#include "report/ReportRunOptions.h"
#include "report/TextMeasurer.h"

namespace zev::report {

class ReportEngine {
 public:
  ReportEngine(const Layout& layout, Platform& platform) : layout_(layout), platform_(platform) {}

  // Reads every record once and evaluates the layout's values.
  Result<ReportFlow> collect(ReportDataSource& source, const ReportRunOptions& options = {});
  // Lays collected values out on pages.
  Result<ReportDocument> paginate(const ReportFlow& flow, TextMeasurer& measurer,
                                  const ReportRunOptions& options = {});
  // Lays collected values out and hands every page to `sink` as soon as it
  // is finished, so that memory does not grow with the number of pages. A
  // first pass counts the pages for "Seite x von y" without keeping any.
  // Label sheets are laid out whole first. The document returned holds
  // title and paper only.
  Result<ReportDocument> stream(const ReportFlow& flow, TextMeasurer& measurer, const PageSink& sink,
                                const ReportRunOptions& options = {});
  // Both steps.
  Result<ReportDocument> run(ReportDataSource& source, TextMeasurer& measurer, const ReportRunOptions& options = {});

 private:
  const Layout& layout_;
  Platform& platform_;
};

}  // namespace zev::report
