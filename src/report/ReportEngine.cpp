#include "report/ReportEngine.h"

#include "report/BandLayouter.h"
#include "report/FlowBuilder.h"
#include "report/ImageLoader.h"
#include "report/LabelPaginator.h"
#include "report/Paginator.h"

namespace zev::report {

Result<ReportFlow> ReportEngine::collect(ReportDataSource& source, const ReportRunOptions& options) {
  FlowBuilder builder(layout_);
  return builder.build(source, options);
}

Result<ReportDocument> ReportEngine::paginate(const ReportFlow& flow, TextMeasurer& measurer,
                                              const ReportRunOptions& options) {
  ImageLoader images(platform_, layout_.directory);
  BandLayouter layouter(layout_, measurer, images, options);
  if (layout_.labels) return LabelPaginator(flow, layouter, options).run();
  return Paginator(flow, layouter, options).run();
}

Result<ReportDocument> ReportEngine::stream(const ReportFlow& flow, TextMeasurer& measurer, const PageSink& sink,
                                            const ReportRunOptions& options) {
  ImageLoader images(platform_, layout_.directory);
  BandLayouter layouter(layout_, measurer, images, options);
  if (layout_.labels) {
    auto doc = LabelPaginator(flow, layouter, options).run();
    if (!doc.isOk()) return doc.status();
    for (ReportPage& page : doc->pages) ZEV_RETURN_IF_ERROR(sink(std::move(page)));
    doc->pages.clear();
    return doc;
  }
  std::vector<int> sections;
  {
    Paginator counting(flow, layouter, options);
    const PageSink discard = [](ReportPage&&) { return Status::ok(); };
    auto counted = counting.run(discard, {});
    if (!counted.isOk()) return counted.status();
    sections = counting.sectionPageCounts();
  }
  return Paginator(flow, layouter, options).run(sink, sections);
}

Result<ReportDocument> ReportEngine::run(ReportDataSource& source, TextMeasurer& measurer,
                                         const ReportRunOptions& options) {
  auto flow = collect(source, options);
  if (!flow.isOk()) return flow.status();
  return paginate(*flow, measurer, options);
}

}  // namespace zev::report
