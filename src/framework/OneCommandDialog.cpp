#include "framework/OneCommandDialog.h"

#include "framework/Application.h"

namespace zev::fw {

OneCommandDialog::OneCommandDialog(Application& app, std::string cDlgName, Dialog* opener, char startMode,
                                   int64_t record)
    : EditDialog(app, std::move(cDlgName), opener), startMode_(startMode), startRecord_(record) {
  lDisableParent = opener != nullptr;
}

char OneCommandDialog::modeOf(int command) { return command == USR_EDIT ? 'E' : command == USR_DEL ? 'L' : 'N'; }

void OneCommandDialog::startCommand() {
  nRecord = startRecord_ > 0 ? startRecord_ : recordSource()->phantomRecord();
  EditDialog::onInitDialog();
  int code = startMode_ == 'E' ? USR_EDIT : startMode_ == 'N' ? USR_NEW : startMode_ == 'L' ? USR_DEL : 0;
  if (code) app().postMessage(hwnd(), WM_DLGACTION, code, 0);
}

void OneCommandDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == BN_CLICKED && id == IDOK) {
    app().postMessage(hwnd(), WM_DLGACTION, isEditing() ? USR_SAVE_OK : USR_SAVE, isEditing() ? 0 : 1);
    return;
  }
  if (notifyCode == BN_CLICKED && id == IDCANCEL && isEditing()) {
    app().postMessage(hwnd(), WM_DLGACTION, USR_CANCEL, 0);
    return;
  }
  EditDialog::onCommand(id, notifyCode);
}

void OneCommandDialog::afterAction(int code, int64_t) {
  if (!startMode_ || isEditing()) return;
  // Done once the command is through.
  const bool through = code == USR_SAVE_OK || code == USR_CANCEL || code == USR_DEL_OK || code == USR_DEL_NO;
  if (!through) return;
  auto call = onDone;
  int64_t record = nRecord;
  destroy();
  if (call) call(record);
}

}  // namespace zev::fw
