#include "letters/dialog/DialogReportContext.h"

#include "common/ProgramContext.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "output/OutputChoice.h"

namespace zev::letters {

namespace fs = std::filesystem;

std::unique_ptr<output::ReportRunContext> dialogReportContext(
    fw::ProgramShell& shell, fw::Dialog& dialog, const std::function<void(output::ReportRunContext&)>& configure) {
  data::AppData& data = shell.data();
  const auto& program = dynamic_cast<const common::ProgramContext&>(dialog.app());
  auto ctx = std::make_unique<output::ReportRunContext>(data.session());
  ctx->dataDir = data.DPFAD;
  ctx->workDir = data.cDirTemp.empty() ? fs::path(data.DPFAD) : fs::path(data.cDirTemp);
  output::ReportProgram runtime = output::findReportRuntime(data.platform(), fs::path(data.CSYSDIR).parent_path());
  ctx->runtime = runtime.program;
  ctx->runtimeTried = runtime.tried;
  ctx->cSb = data.cSb;
  ctx->cTabNr = program.userNumber();
  ctx->serverMode = data.lDBFNTXAX;
  ctx->idle = [&dialog] { dialog.app().localExec(); };
  if (configure) configure(*ctx);
  ctx->flags = output::readOutputFlags(*ctx);
  return ctx;
}

std::unique_ptr<LetterRunPlace> dialogRunPlace(fw::ProgramShell& shell, fw::Dialog& dialog,
                                               output::ReportRunContext& ctx) {
  data::AppData& data = shell.data();
  const auto& program = dynamic_cast<const common::ProgramContext&>(dialog.app());
  const std::string tabNr = program.userNumber().empty() ? "01" : program.userNumber();
  return std::make_unique<LetterRunPlace>(LetterRunPlace{data.session(), ctx, program.tableFacts(),
                                                         fs::path(data.DPFAD), ctx.workDir, tabNr, data.cUserid,
                                                         [&dialog] { dialog.app().localExec(); }});
}

}  // namespace zev::letters
