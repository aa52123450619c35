// The report-run settings of an output dialog of this library: the data
// and work folders, the report runtime found beside the program, the clerk,
// the user's running number, server mode, the idle routine and the
// association's output flags. `configure` may adjust them (tests: the
// runtime) before the flags are read.
#pragma once

#include <functional>
#include <memory>

#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "letters/dialog/LetterRun.h"
#include "output/ReportRunContext.h"

namespace zev::letters {

std::unique_ptr<output::ReportRunContext> dialogReportContext(
    fw::ProgramShell& shell, fw::Dialog& dialog, const std::function<void(output::ReportRunContext&)>& configure);

// Where the dialog's runs take place: its session, folders and clerk.
std::unique_ptr<LetterRunPlace> dialogRunPlace(fw::ProgramShell& shell, fw::Dialog& dialog,
                                               output::ReportRunContext& ctx);

}  // namespace zev::letters
