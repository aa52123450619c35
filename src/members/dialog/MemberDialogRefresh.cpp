#include "members/dialog/MemberDialogRefresh.h"

#include "framework/EditDialog.h"

namespace zev::members {

void refreshMemberDialog(app::MainWindow& app) {
  if (!app.oAdr) return;
  auto* d = dynamic_cast<fw::EditDialog*>(app.dialog(app.oAdr));
  if (!d || d->isEditing() || d->nRecord <= 0) return;
  app.postMessage(d->hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, fw::EditDialog::gotoParam(d->nRecord));
}

}  // namespace zev::members
