#include "letters/dialog/DialogReportContext.h"

#include "common/ProgramContext.h"
#include "data/AppData.h"
#include "framework/Application.h"

namespace zev::letters {

namespace fs = std::filesystem;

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
