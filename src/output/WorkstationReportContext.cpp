#include "output/WorkstationReportContext.h"

#include "output/OutputChoice.h"
#include "output/ReportRuns.h"

namespace zev::output {

namespace fs = std::filesystem;

std::unique_ptr<ReportRunContext> workstationReportContext(data::AppData& data, const std::string& userNumber,
                                                           std::function<void()> idle,
                                                           const std::function<void(ReportRunContext&)>& configure) {
  auto ctx = std::make_unique<ReportRunContext>(data.session());
  ctx->dataDir = data.DPFAD;
  ctx->workDir = data.cDirTemp.empty() ? fs::path(data.DPFAD) : fs::path(data.cDirTemp);
  ReportProgram runtime = findReportRuntime(data.platform(), fs::path(data.CSYSDIR).parent_path());
  ctx->runtime = runtime.program;
  ctx->runtimeTried = runtime.tried;
  ctx->cSb = data.cSb;
  ctx->cTabNr = userNumber;
  ctx->serverMode = data.lDBFNTXAX;
  ctx->idle = std::move(idle);
  if (configure) configure(*ctx);
  ctx->flags = readOutputFlags(*ctx);
  return ctx;
}

}  // namespace zev::output
