#include "letters/dialog/LetterRegistration.h"

#include "common/Commands.h"
#include "framework/Application.h"
#include "framework/ProgramShell.h"
#include "letters/dialog/LetterDialog.h"

namespace zev::letters {

void registerLetters(fw::ProgramShell& shell, std::function<void(output::ReportRunContext&)> configure) {
  shell.registerCommand(cmd::kLetters, [configure](fw::Application& a) -> fw::Dialog* {
    return a.open<LetterDialog>(configure);
  });
}

}  // namespace zev::letters
