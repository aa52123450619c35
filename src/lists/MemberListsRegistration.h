// Makes the member lists reachable: the "Listen" dialog for its menu
// command 603, "Export Daten" for 604 and "Statistik Mitglieder" for 605.
#pragma once

#include <functional>

#include "output/ReportRunContext.h"

namespace zev::fw {
class ProgramShell;
}

namespace zev::lists {

// `configure` may adjust the report runs' settings of every dialog opened
// (the tests point it at the report runtime they built).
void registerMemberLists(fw::ProgramShell& shell, std::function<void(output::ReportRunContext&)> configure = {});

}  // namespace zev::lists
