#include "lists/MemberListsRegistration.h"

#include "app/Commands.h"
#include "app/MainWindow.h"
#include "lists/MemberListDialog.h"

namespace zev::lists {

void registerMemberLists(app::MainWindow& app, std::function<void(output::ReportRunContext&)> configure) {
  app.registerDialog(app::cmd::kMemberLists, [configure](app::MainWindow& a) -> fw::Dialog* {
    return a.open<MemberListDialog>(configure);
  });
}

}  // namespace zev::lists
