#include "members/dialog/RegisterMemberDialog.h"

#include "app/ZEVWAPP.h"
#include "members/dialog/DIALOG_11.h"

namespace zev::members {

void RegisterMemberDialog(app::ZEVWAPP& app) {
  app.RegisterDialog(101, [](app::ZEVWAPP& a) -> fw::QD_WDIALOG* {
    if (a.oAdr && a.ISOBJWINDOW(a.oAdr)) return a.Dialog(a.oAdr);
    return a.Open<DIALOG_11>();
  });
}

}  // namespace zev::members
