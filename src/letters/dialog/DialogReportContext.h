// Where the runs of the letters' dialogs take place.
#pragma once

#include <functional>
#include <memory>

#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "letters/dialog/LetterRun.h"
#include "output/ReportRunContext.h"

namespace zev::letters {

// Where the dialog's runs take place: its session, folders and clerk.
std::unique_ptr<LetterRunPlace> dialogRunPlace(fw::ProgramShell& shell, fw::Dialog& dialog,
                                               output::ReportRunContext& ctx);

}  // namespace zev::letters
