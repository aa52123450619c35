// Window TAB_PROFILE (template DIALOG_PROFILE), "Definition Ereignis": one
// event kind of the history catalogue HPROFILE — id, name and whether it is
// switched on. The catalogue view "Übersicht Ereignisse" opens it to change
// ("E"), add ("N") or delete ("L") one kind; it closes after that command.
// Saving needs the right to change member data and an id.
#pragma once

#include <functional>
#include <memory>

#include "framework/EditDialog.h"
#include "framework/NetTableSource.h"

namespace zev::fw {
class DbViewRegistry;
}

namespace zev::letters {

class EventKindDialog : public fw::EditDialog {
 public:
  enum Id { kId = 1031, kName = 1032, kActive = 1033 };

  EventKindDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record);
  ~EventKindDialog() override;

  // Called with the record shown when the dialog closes after its command.
  std::function<void(int64_t record)> onDone;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  // The catalogue view (type 66) with this editor as its maintenance.
  static void registerMaintenance(fw::DbViewRegistry& registry);

 private:
  bool checkBeforeSave();

  char startMode_;
  int64_t startRecord_;
  data::SharedTable::Ptr table_;
  std::unique_ptr<fw::NetTableSource> source_;
};

}  // namespace zev::letters
