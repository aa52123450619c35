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

Result<ReportDocument> ReportEngine::run(ReportDataSource& source, TextMeasurer& measurer,
                                         const ReportRunOptions& options) {
  auto flow = collect(source, options);
  if (!flow.isOk()) return flow.status();
  return paginate(*flow, measurer, options);
}

}  // namespace zev::report
