// Makes the letters to members reachable: the dialog "Brief an Mitglieder"
// for its menu command 601.
#pragma once

#include <functional>

#include "output/ReportRunContext.h"

namespace zev::fw {
class ProgramShell;
}

namespace zev::letters {

// `configure` may adjust the report runs' settings of every dialog opened
// (the tests point it at the report runtime they built).
void registerLetters(fw::ProgramShell& shell, std::function<void(output::ReportRunContext&)> configure = {});

}  // namespace zev::letters
