#include "members/dialog/RegisterMemberDialog.h"

#include "app/MainWindow.h"
#include "common/Commands.h"
#include "members/dialog/MemberMasterDialog.h"

namespace zev::members {

void registerMemberDialog(app::MainWindow& app) {
  app.registerDialog(app::cmd::kMemberMaster, [](app::MainWindow& a) -> fw::Dialog* {
    if (a.oAdr && a.hasWindow(a.oAdr)) return a.dialog(a.oAdr);
    return a.open<MemberMasterDialog>();
  });
}

}  // namespace zev::members
