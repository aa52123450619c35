// A record dialog that a table view opens for one command on one row:
// change ("E"), new ("N") or delete ("L"). OK saves (or, when not editing,
// asks the save), Cancel leaves the edit; once the command is through the
// dialog closes and tells `onDone` the record it showed, so the view can
// show its rows again there.
//
//   registry.registerMaintenance(15, [](TableViewDialog& view, int command, int64_t record) {
//     auto* d = view.app().open<TextBlockDialog>(&view, OneCommandDialog::modeOf(command), record);
//     if (d) d->onDone = [&view](int64_t rec) { view.refresh(rec); };
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/EditDialog.h"

namespace zev::fw {

class OneCommandDialog : public EditDialog {
 public:
  OneCommandDialog(Application& app, std::string cDlgName, Dialog* opener, char startMode, int64_t record);

  // Called with the record shown when the dialog closes after its command.
  std::function<void(int64_t record)> onDone;

  // The start mode of a view's maintenance command (USR_EDIT, USR_DEL, else new).
  static char modeOf(int command);

  void onCommand(int id, int notifyCode) override;
  void afterAction(int code, int64_t param) override;

 protected:
  // Shows the start record and starts the command; called by onInitDialog
  // of the dialog once its controls are bound.
  void startCommand();

  char startMode_;
  int64_t startRecord_;
};

}  // namespace zev::fw
