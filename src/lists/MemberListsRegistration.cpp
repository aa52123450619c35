#include "lists/MemberListsRegistration.h"

#include "common/Commands.h"
#include "framework/Application.h"
#include "framework/ProgramShell.h"
#include "lists/MemberDataExportDialog.h"
#include "lists/MemberListDialog.h"
#include "lists/MemberStatisticDialog.h"

namespace zev::lists {

void registerMemberLists(fw::ProgramShell& shell, std::function<void(output::ReportRunContext&)> configure) {
  shell.registerCommand(cmd::kMemberLists, [configure](fw::Application& a) -> fw::Dialog* {
    return a.open<MemberListDialog>(configure);
  });
  shell.registerCommand(cmd::kStatistics, [configure](fw::Application& a) -> fw::Dialog* {
    return a.open<MemberStatisticDialog>(configure);
  });
  shell.registerCommand(cmd::kDataExport,
                        [](fw::Application& a) -> fw::Dialog* { return a.open<MemberDataExportDialog>(); });
}

}  // namespace zev::lists
